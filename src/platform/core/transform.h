#pragma once
// Position, rotation and scale of a node, local to its parent, with world values through the
// parent chain.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gt {

class Node;

class Transform {
 public:
  explicit Transform(Node& node) : node_(node) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Node& node() const { return node_; }
  /// The parent's transform, or null at a root.
  Transform* parent() const;

  const glm::vec3& local_position() const { return position_; }
  const glm::quat& local_rotation() const { return rotation_; }
  const glm::vec3& local_scale() const { return scale_; }
  void set_local_position(const glm::vec3& p);
  void set_local_rotation(const glm::quat& r);
  void set_local_scale(const glm::vec3& s);

  /// Local-to-parent matrix (translation x rotation x scale).
  glm::mat4 local_matrix() const;
  /// Local-to-world matrix.
  glm::mat4 world_matrix() const;

  glm::vec3 position() const;
  glm::quat rotation() const;
  /// World scale along the local axes (exact without shear).
  glm::vec3 lossy_scale() const;
  void set_position(const glm::vec3& world);
  void set_rotation(const glm::quat& world);

  /// A point from this node's local space to world space and back.
  glm::vec3 transform_point(const glm::vec3& local) const;
  glm::vec3 inverse_transform_point(const glm::vec3& world) const;

 private:
  Node& node_;
  glm::vec3 position_{0.f};
  glm::quat rotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 scale_{1.f};
};

}  // namespace gt
