#pragma once
// A perspective camera on a node. Screen coordinates are pixels, origin at the top left.

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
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

  /// The screen this camera renders to, in pixels (the app sets it on every size change).
  static glm::ivec2 screen_size() { return screen_; }
  static void set_screen_size(glm::ivec2 size) { screen_ = glm::max(size, glm::ivec2(1)); }
  /// True, once, after the screen size differs from `seen`, which it then updates. Lets a
  /// component refit whenever the screen changes.
  static bool screen_changed(glm::ivec2& seen) {
    if (seen == screen_) return false;
    seen = screen_;
    return true;
  }
  float aspect() const { return static_cast<float>(screen_.x) / static_cast<float>(screen_.y); }

  glm::mat4 view_matrix() const;
  glm::mat4 projection_matrix() const;
  /// A ray from the camera through a screen pixel (x right, y down).
  Ray screen_point_to_ray(glm::vec2 screen_point) const;
  /// A world point to screen pixels; z is the distance along the view direction.
  glm::vec3 world_to_screen_point(const glm::vec3& world) const;

 protected:
  void on_create() override;
  void on_destroy() override;

 private:
  float fov_deg_ = 60.f;
  float near_ = 0.1f;
  float far_ = 100.f;
  glm::vec4 clear_{0.f, 0.f, 0.f, 1.f};
  static inline glm::ivec2 screen_{1080, 1920};
};

}  // namespace gt
