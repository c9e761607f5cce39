/*
 * Works out a canvas's scale from the scaler on its own node, looked up at each call and not
 * cached.
 */
#include "platform/ui/canvas.h"

#include "platform/render/camera.h"
#include "platform/ui/canvas_scaler.h"

namespace gt {
CanvasScaler* Canvas::scaler() const { return node().get<CanvasScaler>(); }

float Canvas::scale_factor() const {
  CanvasScaler* s = scaler();
  return s ? s->scale_factor(screen_size()) : 1.f;
}

glm::vec2 Canvas::screen_size() { return glm::vec2(Screen::size()); }

}  // namespace gt
