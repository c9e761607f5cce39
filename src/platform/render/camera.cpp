/*
 * Converts between world space and viewport pixels, and tracks cameras in creation order so that
 * main() can pick one. Both conversions build on the same view and projection matrices, so picking
 * and drawing agree if given the same viewport. The matrices are computed afresh on each call.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

namespace gt {
namespace {
std::vector<Ref<Camera>>& cameras() {
  static std::vector<Ref<Camera>> list;
  return list;
}
}  // namespace

Camera* Camera::main() {
  // Entries whose reference yields null are skipped, so the next oldest camera takes over.
  for (auto& ref : cameras())
    if (Camera* c = ref.get()) return c;
  return nullptr;
}

void Camera::on_create() { cameras().push_back(this); }

void Camera::on_destroy() {
  auto& list = cameras();
  list.erase(std::remove(list.begin(), list.end(), Ref<Camera>(this)), list.end());
}

glm::mat4 Camera::view_matrix() const {
  // The camera looks down its local -z axis with +y up, so +x is screen right.
  const Transform& t = transform();
  glm::vec3 eye = t.position();
  glm::quat r = t.rotation();
  glm::vec3 forward = r * glm::vec3(0.f, 0.f, -1.f);
  glm::vec3 up = r * glm::vec3(0.f, 1.f, 0.f);
  return glm::lookAt(eye, eye + forward, up);
}

glm::mat4 Camera::projection_matrix(glm::ivec2 viewport) const {
  return glm::perspective(glm::radians(fov_deg_), aspect(viewport), near_, far_);
}

Ray Camera::screen_point_to_ray(glm::vec2 p, glm::ivec2 viewport) const {
  viewport = glm::max(viewport, glm::ivec2(1));
  // Pixel y runs down but NDC y runs up, hence the flip: in 800x600, pixel (400, 150) becomes (0,
  // 0.5).
  glm::vec2 ndc{2.f * p.x / static_cast<float>(viewport.x) - 1.f,
                1.f - 2.f * p.y / static_cast<float>(viewport.y)};
  glm::mat4 inv = glm::inverse(projection_matrix(viewport) * view_matrix());
  // Unprojects the pixel at NDC depths -1 and 1; the division by w undoes the perspective.
  glm::vec4 near_h = inv * glm::vec4(ndc, -1.f, 1.f);
  glm::vec4 far_h = inv * glm::vec4(ndc, 1.f, 1.f);
  glm::vec3 a = glm::vec3(near_h) / near_h.w;
  glm::vec3 b = glm::vec3(far_h) / far_h.w;
  Ray ray;
  // Starts at the eye, not on the near plane, so hits closer than near_ are possible.
  ray.origin = transform().position();
  ray.direction = glm::normalize(b - a);
  return ray;
}

glm::vec3 Camera::world_to_screen_point(const glm::vec3& world, glm::ivec2 viewport) const {
  viewport = glm::max(viewport, glm::ivec2(1));
  glm::vec4 view = view_matrix() * glm::vec4(world, 1.f);
  glm::vec4 clip = projection_matrix(viewport) * view;
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // View space looks down -z, so negating gives a positive distance in front; behind the eye z is
  // negative and x and y come out mirrored.
  return {(ndc.x + 1.f) * 0.5f * static_cast<float>(viewport.x),
          (1.f - ndc.y) * 0.5f * static_cast<float>(viewport.y), -view.z};
}

}  // namespace gt
