/*
 * Measures whichever mesh is drawn, so a deformed working copy gives its own world box in place of
 * the shared mesh's.
 */
#include "platform/render/mesh_renderer.h"


namespace gt {
MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)), material_(std::move(material)) {}

Bounds MeshRenderer::world_bounds() const {
  const std::shared_ptr<Mesh>& mesh = drawn_mesh();
  if (!mesh) {
    glm::vec3 p = transform().position();
    return {p, p};
  }
  return mesh->bounds().transformed(transform().world_matrix());
}

}  // namespace gt
