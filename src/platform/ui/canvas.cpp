#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/ui/canvas_scaler.h"

namespace gt {
namespace {
std::vector<Canvas*>& registry() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

Canvas::Canvas() {
  registry().push_back(this);
  resort();
}

Canvas::~Canvas() {
  auto& list = registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::set_sort_order(int order) {
  sort_order_ = order;
  resort();
}

void Canvas::resort() {
  // Kept sorted so that routing a press never sorts or allocates.
  std::stable_sort(registry().begin(), registry().end(), [](Canvas* a, Canvas* b) {
    if (a->sort_order_ != b->sort_order_) return a->sort_order_ < b->sort_order_;
    return a->creation_seq() < b->creation_seq();
  });
}

const std::vector<Canvas*>& Canvas::all_bottom_to_top() { return registry(); }

CanvasScaler* Canvas::scaler() const { return node().get<CanvasScaler>(); }

float Canvas::scale_factor() const {
  CanvasScaler* s = scaler();
  return s ? s->scale_factor(screen_size()) : 1.f;
}

glm::vec2 Canvas::screen_size() { return glm::vec2(Camera::screen_size()); }

}  // namespace gt
