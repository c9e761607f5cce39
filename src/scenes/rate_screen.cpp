/*
 * Builds the rating prompt: a root stretched over the canvas, a card with a badge and two lines of
 * text, five star buttons and the Later and Submit buttons. A RatePanel on the root gets the
 * transforms, colours and star buttons it works with, and the clicks go straight to its methods.
 * The prompt is left hidden for other code to open.
 */
#include "scenes/rate_screen.h"

#include <string>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "scenes/ui_builder.h"
#include "panels/rate_panel.h"

namespace gt {

void add_rate_screen(Scene& scene, Node& canvas) {
  UiBuilder ui(scene);
  Node& root = ui.panel("RatePanel", &canvas, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  Rect* root_rect = root.get<Rect>();
  // Anchors in opposite corners with a zero size delta make the root exactly as large as the
  // canvas, replacing the zero size it was created with.
  root_rect->set_anchors({0.f, 0.f}, {1.f, 1.f});
  root_rect->set_size_delta({0.f, 0.f});
  RatePanel& panel = root.add<RatePanel>();
  panel._RatePanel = &root.transform();
  panel.ratecolor = {1.f, 0.78f, 0.15f, 1.f};  // gold
  // Must be set before the stars are made, as they take it as their starting colour.
  panel.hidecolor = {0.74f, 0.77f, 0.85f, 1.f};  // grey, clearly unlit

  const glm::vec4 ink{0.22f, 0.26f, 0.42f, 1.f};
  Node& card = ui.panel("RateTable", &root, {0.5f, 0.5f}, {0.f, -60.f}, {900.f, 900.f},
                        glm::vec4{0.96f, 0.97f, 1.f, 1.f});
  panel._RateTable = &card.transform();
  // The card sits low enough that its badge clears the gold counter drawn above every panel.
  Node& badge = ui.panel("Badge", &card, {0.5f, 1.f}, {0.f, 0.f}, {230.f, 230.f}, glm::vec4{1.f, 0.72f, 0.25f, 1.f});
  badge.get<Image>()->set_sprite("circle");
  badge.get<Image>()->set_raycast_target(false);
  ui.icon("BadgeStar", &badge, "star", {0.f, 4.f}, {150.f, 150.f});
  Label& title = ui.label("RateTitle", &card, "Enjoying Glass Tubes?", 66, {0.f, 215.f}, {840.f, 110.f});
  title.set_color(ink);
  Label& hint = ui.label("RateText", &card, "Tap a star to rate us", 46, {0.f, 128.f}, {840.f, 80.f});
  hint.set_color({ink.r, ink.g, ink.b, 0.75f});

  Node& stars = ui.panel("Stars", &card, {0.5f, 0.5f}, {0.f, -40.f}, {820.f, 170.f});
  panel.Stars = &stars.transform();
  for (int i = 0; i < 5; ++i) {
    // Centres run from -320 to 320 in steps of 160, so stars of 150 stand 10 apart within the 820
    // wide row.
    Node& star = ui.button("Star" + std::to_string(i + 1), &stars, {0.5f, 0.5f},
                           {static_cast<float>(i - 2) * 160.f, 0.f}, {150.f, 150.f}, panel.hidecolor);
    star.get<Image>()->set_sprite("starflat");
    Button* b = star.get<Button>();
    // Pushed from left to right: index 0 is the star that rates 1, index 4 the one that rates 5.
    panel.starbtns.push_back(b);
    // The rating is copied into the handler, since `i` changes with the loop.
    b->on_click.add([&panel, value = i + 1] { panel.rate(value); });
  }

  Node& later = ui.button("LateBTN", &card, {0.5f, 0.f}, {-210.f, 140.f}, {340.f, 140.f},
                          {0.62f, 0.66f, 0.78f, 1.f});
  ui.label("Text", &later, "Later", 58, {0.f, 0.f}, {320.f, 120.f});
  later.get<Button>()->on_click.add([&panel] { panel.LateBTN(); });
  Node& submit = ui.button("Submit", &card, {0.5f, 0.f}, {210.f, 140.f}, {340.f, 140.f},
                           {0.3f, 0.78f, 0.45f, 1.f});
  ui.label("Text", &submit, "Submit", 58, {0.f, 0.f}, {320.f, 120.f});
  submit.get<Button>()->on_click.add([&panel] { panel.Submit(); });
  // Hides the card and its buttons too, as they are children of the root.
  root.hide();
}

}  // namespace gt
