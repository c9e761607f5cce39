#include "look/camera_scaler.h"

#include "platform/render/camera.h"

namespace gt {

float CameraScaler::field_of_view_for(glm::ivec2 size) {
  // In 32-bit floats and in this order, as the quotient of the pixel counts comes first.
  float ratio = static_cast<float>(size.y) / static_cast<float>(size.x);
  return ratio * 45.f / 1.7777778f;
}

void CameraScaler::on_start() { on_frame(); }

void CameraScaler::on_frame() {
  if (!Camera::screen_changed(fitted_)) return;
  if (Camera* camera = node().get<Camera>()) camera->set_field_of_view(field_of_view_for(fitted_));
}

}  // namespace gt
