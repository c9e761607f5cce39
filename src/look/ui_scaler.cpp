/*
 * Compares the screen size with the last fitted one each frame, and sets the canvas scaler's match
 * again only after a change.
 */
#include "look/ui_scaler.h"

#include "platform/render/camera.h"
#include "platform/ui/canvas_scaler.h"

namespace gt {

float UIscaler::match_for(glm::ivec2 size) {
  float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  // 1080 x 1920 is exactly 0.5625 and gives 1; 1080 x 2400 is 0.45 and gives 0.
  return aspect < 0.5625f ? 0.f : 1.f;
}

void UIscaler::on_start() {
  if (BlackPanel) BlackPanel->hide();
  on_frame();
}

void UIscaler::on_frame() {
  if (!Screen::changed(fitted_)) return;
  if (CanvasScaler* scaler = node().get<CanvasScaler>()) scaler->set_match(match_for(fitted_));
}

}  // namespace gt
