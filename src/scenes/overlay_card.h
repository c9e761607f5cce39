#pragma once
// The card of a large panel over the game screen, as the shop and the level map have it.

#include <string>

#include <glm/glm.hpp>

namespace gt {

class Button;
class Node;
class UiBuilder;

/// Fits every screen shape the game supports, with the gold counter clear of its ribbon.
inline constexpr glm::vec2 kOverlayCardSize{980.f, 1560.f};
/// From the top of the screen to the card's top edge, in interface units.
inline constexpr float kOverlayCardTop = 200.f;

/// Node names and colours of one overlay card.
struct OverlayCardLook {
  const char* card;
  const char* ribbon;
  const char* title;
  const char* close;
  std::string title_text;
  glm::vec4 card_color;
  glm::vec4 ribbon_color;
};

struct OverlayCard {
  Node& card;
  Button& close;
};

/// The card centred on `root`, a little low, with its title on a ribbon across the top edge
/// and a close button in the top right corner. The caller says what the close does.
OverlayCard overlay_card(UiBuilder& ui, Node& root, const OverlayCardLook& look);

/// Keeps a control of the game screen under the overlay that covers it while a panel is open.
void under_panel_overlay(Node& canvas, Node& control);

}  // namespace gt
