/*
 * Caches the colours of a button's graphics at the start and repaints them when its interactable
 * state differs from the one last drawn. Dimming works from the cached colours, so repeated
 * locking does not fade them further.
 */
#include "look/button_dimmer.h"

#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

namespace gt {

void ButtonDimmer::on_start() {
  if (!button) button = node().get<Button>();
  graphics_.clear();
  node().collect_in_children(graphics_);
  colours_.clear();
  for (Graphic* g : graphics_) colours_.push_back(g->color());
  // The cached colours count as lit, so the call below dims a button that starts locked.
  lit_ = true;
  on_frame();
}

void ButtonDimmer::on_frame() {
  if (!button) return;
  if (usable) button->set_interactable(usable());
  if (button->interactable() != lit_) apply(button->interactable());
}

void ButtonDimmer::apply(bool lit) {
  lit_ = lit;
  for (std::size_t i = 0; i < graphics_.size(); ++i) {
    glm::vec4 c = colours_[i];
    if (!lit) {
      // Opaque red (1, 0, 0) has grey 0.3 and becomes (0.475, 0.225, 0.225) with alpha 0.55.
      const float grey = glm::dot(glm::vec3(c), glm::vec3(0.3f, 0.59f, 0.11f));
      c = glm::vec4(glm::mix(glm::vec3(c), glm::vec3(grey), 0.75f), c.a * 0.55f);
    }
    graphics_[i]->set_color(c);
  }
}

}  // namespace gt
