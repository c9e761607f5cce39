#include "platform/render/mesh_renderer.h"

#include <vector>

namespace gt {
namespace {
std::vector<MeshRenderer*>& registry() {
  static std::vector<MeshRenderer*> list;
  return list;
}
}  // namespace

MeshRenderer::MeshRenderer() : registry_index_(registry().size()) { registry().push_back(this); }

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : MeshRenderer() {
  mesh_ = std::move(mesh);
  material_ = std::move(material);
}

MeshRenderer::~MeshRenderer() {
  auto& list = registry();
  // Swap-remove: the last entry takes this one's place.
  list[registry_index_] = list.back();
  list[registry_index_]->registry_index_ = registry_index_;
  list.pop_back();
}

std::span<MeshRenderer* const> MeshRenderer::all() { return registry(); }

Bounds MeshRenderer::world_bounds() const {
  if (!mesh_) {
    glm::vec3 p = transform().position();
    return {p, p};
  }
  return mesh_->bounds().transformed(transform().world_matrix());
}

}  // namespace gt
