#include "board/hint_arc.h"

#include <memory>
#include <vector>

#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"

namespace gt {
namespace {

// Warm and unlit, so it reads on every backdrop and through no lighting.
constexpr glm::vec4 kInk{1.f, 0.82f, 0.18f, 1.f};
// In front of the tubes' glass, which would otherwise draw over it.
constexpr float kDepth = 0.3f;
// How far the arc's middle rises above the higher of its two ends.
constexpr float kRise = 0.4f;

// A flat arrowhead facing +z, pointing down, its tip at the origin.
constexpr float kHeadHeight = 0.2f;
std::shared_ptr<Mesh> make_head() {
  const glm::vec3 n{0.f, 0.f, 1.f};
  std::vector<Vertex> v = {{{0.f, 0.f, 0.f}, n, {0.5f, 0.f}},
                           {{0.12f, kHeadHeight, 0.f}, n, {1.f, 1.f}},
                           {{-0.12f, kHeadHeight, 0.f}, n, {0.f, 1.f}}};
  return std::make_shared<Mesh>("HintHead", std::move(v), std::vector<std::uint32_t>{0, 1, 2});
}

glm::vec3 bezier(glm::vec3 a, glm::vec3 c, glm::vec3 b, float t) {
  const float u = 1.f - t;
  return u * u * a + 2.f * u * t * c + t * t * b;
}

}  // namespace

void HintArc::build(Scene& scene) {
  static const std::shared_ptr<Mesh> dot = make_sphere(0.04f, 10, 6);
  static const std::shared_ptr<Mesh> head = make_head();
  static const std::shared_ptr<Material> ink = Material::create({"HintArc", MaterialKind::Unlit, kInk, 0.f});
  Node& root = scene.create_node("HintArc");
  root_ = root.id();
  for (int i = 0; i < kDots; ++i) {
    Node& d = scene.create_node("HintDot", &root);
    d.add<MeshRenderer>(dot, ink);
    dots_[i] = d.id();
  }
  Node& h = scene.create_node("HintHead", &root);
  h.add<MeshRenderer>(head, ink);
  head_ = h.id();
  root.set_active(false);
}

void HintArc::show(glm::vec3 from, glm::vec3 to) {
  Node* root = this->root();
  if (!root) return;
  from.z += kDepth;
  to.z += kDepth;
  // The arc rises over the two tubes and comes down onto the head, which points straight down
  // into the target.
  const glm::vec3 end = to + glm::vec3(0.f, kHeadHeight, 0.f);
  glm::vec3 control = (from + end) * 0.5f;
  control.y = std::max(from.y, end.y) + kRise;
  // The dots grow smaller towards the head, so the arc reads as moving that way.
  for (int i = 0; i < kDots; ++i)
    if (Node* d = Node::resolve(dots_[i])) {
      const float k = static_cast<float>(i) / static_cast<float>(kDots - 1);
      d->transform().set_position(bezier(from, control, end, 0.04f + 0.86f * k));
      d->transform().set_local_scale(glm::vec3(1.15f - 0.35f * k));
    }
  if (Node* h = Node::resolve(head_)) h->transform().set_position(to);
  root->set_active(true);
}

void HintArc::hide() {
  if (Node* root = this->root()) root->set_active(false);
}

bool HintArc::shown() const {
  Node* root = this->root();
  return root && root->active_self();
}

}  // namespace gt
