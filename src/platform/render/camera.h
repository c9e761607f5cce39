#pragma once
// A perspective camera on a node. Screen coordinates are pixels, origin at the top left.

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/screen.h"
#include "platform/physics/ray.h"

namespace gt {

class Camera : public Behaviour {
 public:
  /// The camera used for rendering and taps: the first one created and alive.
  static Camera* main();

  /// Vertical field of view in degrees.
  float field_of_view() const { return fov_deg_; }
  void set_field_of_view(float degrees) { fov_deg_ = degrees; }
  float near_clip() const { return near_; }
  float far_clip() const { return far_; }
  void set_clip(float near_plane, float far_plane) {
    near_ = near_plane;
    far_ = far_plane;
  }
  const glm::vec4& clear_color() const { return clear_; }
  void set_clear_color(const glm::vec4& c) { clear_ = c; }

  // Every projection takes the viewport it is for, in pixels (the renderer's, or the app's
  // `Screen::size()`); the camera keeps no screen of its own.
  static float aspect(glm::ivec2 viewport) {
    viewport = glm::max(viewport, glm::ivec2(1));
    return static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
  }

  glm::mat4 view_matrix() const;
  glm::mat4 projection_matrix(glm::ivec2 viewport) const;
  /// A ray from the camera through a pixel of `viewport` (x right, y down).
  Ray screen_point_to_ray(glm::vec2 screen_point, glm::ivec2 viewport) const;
  /// A world point to pixels of `viewport`; z is the distance along the view direction.
  glm::vec3 world_to_screen_point(const glm::vec3& world, glm::ivec2 viewport) const;

 protected:
  void on_create() override;
  void on_destroy() override;

 private:
  float fov_deg_ = 60.f;
  float near_ = 0.1f;
  float far_ = 100.f;
  glm::vec4 clear_{0.f, 0.f, 0.f, 1.f};
};

}  // namespace gt
