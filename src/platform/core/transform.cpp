/*
 * Computes world values on demand by walking up the parent chain. Nothing is cached, so a moved
 * ancestor shows in the next read and each read costs the node's depth. The world setters convert
 * into the parent's space and then go through the local setters, where a change is counted for the
 * layout.
 */
#include "platform/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/node.h"

namespace gt {

// A board node's move is no change to the interface: only those the layout reads count.
void Transform::set_local_position(const glm::vec3& p) { SceneRevision::set(position_, p, node_.read_by_interface()); }
void Transform::set_local_rotation(const glm::quat& r) { SceneRevision::set(rotation_, r, node_.read_by_interface()); }
void Transform::set_local_scale(const glm::vec3& s) { SceneRevision::set(scale_, s, node_.read_by_interface()); }

Transform* Transform::parent() const {
  Node* p = node_.parent();
  return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::local_matrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.f), position_);
  m *= glm::mat4_cast(rotation_);
  return glm::scale(m, scale_);
}

glm::mat4 Transform::world_matrix() const {
  glm::mat4 m = local_matrix();
  // Ancestors multiply from the left, so the nearest parent applies first and the root last.
  for (Transform* p = parent(); p; p = p->parent()) m = p->local_matrix() * m;
  return m;
}

glm::vec3 Transform::position() const {
  Transform* p = parent();
  // A node's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return p ? glm::vec3(p->world_matrix() * glm::vec4(position_, 1.f)) : position_;
}

glm::quat Transform::rotation() const {
  glm::quat q = rotation_;
  for (Transform* p = parent(); p; p = p->parent()) q = p->rotation_ * q;
  return q;
}

glm::vec3 Transform::lossy_scale() const {
  glm::vec3 s = scale_;
  for (Transform* p = parent(); p; p = p->parent()) s *= p->scale_;
  return s;
}

void Transform::set_position(const glm::vec3& world) {
  Transform* p = parent();
  // Needs a parent matrix that can be inverted, so no ancestor may have a zero scale.
  set_local_position(p ? glm::vec3(glm::inverse(p->world_matrix()) * glm::vec4(world, 1.f)) : world);
}

void Transform::set_rotation(const glm::quat& world) {
  Transform* p = parent();
  // Normalized so that rounding in the product does not stay in the stored quaternion.
  set_local_rotation(p ? glm::normalize(glm::inverse(p->rotation()) * world) : world);
}

glm::vec3 Transform::transform_point(const glm::vec3& local) const {
  return glm::vec3(world_matrix() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::inverse_transform_point(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(world_matrix()) * glm::vec4(world, 1.f));
}

}  // namespace gt
