#include "scenes/overlay_card.h"

#include "platform/core/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/ui_builder.h"

namespace gt {

OverlayCard overlay_card(UiBuilder& ui, Node& root, const OverlayCardLook& look) {
  // Hung from the top at the place it has on the reference screen: a taller screen (whose
  // interface keeps its width) must not slide the ribbon under the gold counter of the top bar.
  Node& card = ui.panel(look.card, &root, {0.5f, 1.f}, {0.f, -(kOverlayCardTop + kOverlayCardSize.y * 0.5f)},
                        kOverlayCardSize, look.card_color);
  Node& ribbon = ui.panel(look.ribbon, &card, {0.5f, 1.f}, {0.f, 0.f}, {620.f, 140.f}, look.ribbon_color);
  ribbon.get<Image>()->set_sprite("pill");
  ui.label(look.title, &ribbon, look.title_text, 84, {0.f, 4.f}, {600.f, 130.f});
  Node& close = ui.button(look.close, &card, {1.f, 1.f}, {-40.f, -40.f}, {130.f, 130.f}, glm::vec4(1.f));
  close.get<Image>()->set_sprite("close");
  return {card, *close.get<Button>()};
}

void under_panel_overlay(Node& canvas, Node& control) {
  if (Node* black = canvas.find_child("BlackPanel")) control.set_sibling_index(black->sibling_index());
}

}  // namespace gt
