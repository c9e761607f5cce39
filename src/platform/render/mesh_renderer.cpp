#include "platform/render/mesh_renderer.h"


namespace gt {
MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)), material_(std::move(material)) {}

Bounds MeshRenderer::world_bounds() const {
  if (!mesh_) {
    glm::vec3 p = transform().position();
    return {p, p};
  }
  return mesh_->bounds().transformed(transform().world_matrix());
}

}  // namespace gt
