#pragma once
// The direction of a hint: an arc of dots from above the tube to take from to an arrowhead
// over the tube to drop on. Two tubes pulsing alike do not say which is which.

#include <glm/glm.hpp>

#include "platform/core/node.h"

namespace gt {

class Scene;

class HintArc {
 public:
  static constexpr int kDots = 7;

  /// Makes the arc's nodes (hidden) at the top of `scene`.
  void build(Scene& scene);
  /// Shows the arc from `from` to `to` (world points above the two tubes).
  void show(glm::vec3 from, glm::vec3 to);
  void hide();
  bool shown() const;
  /// The arc's root node, or null before build().
  Node* root() const { return Node::resolve(root_); }

 private:
  Node::Id root_{};
  Node::Id dots_[kDots]{};
  Node::Id head_{};
};

}  // namespace gt
