#include "look/camera_scaler.h"

#include <array>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.h"

namespace gt {
namespace {
// Never wider than this: past it the board would be a speck anyway.
constexpr float kMaxFieldOfView = 150.f;
// Air between the board and the screen's edges, in pixels.
constexpr float kEdgeMargin = 4.f;

bool same_box(const Bounds& a, const Bounds& b) {
  return glm::all(glm::equal(a.min, b.min)) && glm::all(glm::equal(a.max, b.max));
}
}  // namespace

float CameraScaler::field_of_view_for(glm::ivec2 size) {
  // In 32-bit floats and in this order, as the quotient of the pixel counts comes first.
  float ratio = static_cast<float>(size.y) / static_cast<float>(size.x);
  return ratio * 45.f / 1.7777778f;
}

bool CameraScaler::fits(const Camera& camera, glm::ivec2 screen, const Bounds& box, glm::vec2 bars,
                        float fov) {
  const glm::vec2 s(glm::max(screen, glm::ivec2(1)));
  const glm::mat4 clip = glm::perspective(glm::radians(fov), s.x / s.y, camera.near_clip(), camera.far_clip()) *
                         camera.view_matrix();
  for (int i = 0; i < 8; ++i) {
    glm::vec3 corner{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                     (i & 4) ? box.max.z : box.min.z};
    glm::vec4 c = clip * glm::vec4(corner, 1.f);
    if (c.w <= 0.f) return false;
    glm::vec2 ndc = glm::vec2(c) / c.w;
    glm::vec2 px{(ndc.x + 1.f) * 0.5f * s.x, (1.f - ndc.y) * 0.5f * s.y};
    if (px.x < kEdgeMargin || px.x > s.x - kEdgeMargin) return false;
    if (px.y < bars.x + kEdgeMargin || px.y > s.y - bars.y - kEdgeMargin) return false;
  }
  return true;
}

float CameraScaler::fitted_field_of_view(const Camera& camera, glm::ivec2 screen, const Bounds& box,
                                         glm::vec2 bars) {
  const float rule = field_of_view_for(screen);
  if (rule >= kMaxFieldOfView || fits(camera, screen, box, bars, rule)) return rule;
  if (!fits(camera, screen, box, bars, kMaxFieldOfView)) return kMaxFieldOfView;
  // A wider view only draws every point nearer the middle, so the fit is monotonic in the angle.
  float lo = rule, hi = kMaxFieldOfView;
  for (int i = 0; i < 24; ++i) {
    float mid = 0.5f * (lo + hi);
    (fits(camera, screen, box, bars, mid) ? hi : lo) = mid;
  }
  return hi;
}

void CameraScaler::on_start() { on_frame(); }

void CameraScaler::on_frame() {
  Bounds box;
  const bool has_box = board_bounds && board_bounds(box);
  const bool board_moved = has_box != has_box_ || (has_box && !same_box(box, fitted_box_));
  if (!Screen::changed(fitted_) && !board_moved) return;
  fitted_box_ = box;
  has_box_ = has_box;
  Camera* camera = node().get<Camera>();
  if (!camera) return;
  if (!has_box) {
    camera->set_field_of_view(field_of_view_for(fitted_));
    return;
  }
  camera->set_field_of_view(fitted_field_of_view(*camera, fitted_, box, bars ? bars(fitted_) : glm::vec2(0.f)));
}

}  // namespace gt
