/*
 * Lays out a strip of level test buttons with a number field, and a report panel pinned under the
 * top bar. Two buttons call the game directly, while the Go button and the field's submit share
 * one ChoiseLv component. The callbacks keep references to the game and to these components, so
 * those must outlive the buttons.
 */
#include "scenes/dev_tools_screen.h"
#include "scenes/game_options.h"

#include "panels/choise_lv.h"
#include "board/game_controll.h"
#include "panels/dev_report_panel.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "scenes/ui_builder.h"

namespace gt {
namespace {

constexpr glm::vec4 kStrip{0.06f, 0.07f, 0.18f, 0.78f};
constexpr glm::vec4 kTool{0.35f, 0.42f, 0.72f, 1.f};
constexpr glm::vec4 kGo{0.3f, 0.82f, 0.38f, 1.f};
constexpr glm::vec4 kField{0.93f, 0.95f, 1.f, 1.f};
constexpr glm::vec4 kFieldText{0.12f, 0.14f, 0.3f, 1.f};
constexpr glm::vec4 kReport{0.06f, 0.07f, 0.18f, 0.88f};

// `x` is the button's centre measured from the strip's middle. The node is returned so that the
// caller can attach the click or a component.
Node& tool_button(UiBuilder& ui, Node& strip, const char* name, const char* text, float x,
                  float width, glm::vec4 colour) {
  Node& b = ui.button(name, &strip, {0.5f, 0.5f}, {x, 0.f}, {width, 104.f}, colour);
  ui.label("Text", &b, text, 40, {0.f, 2.f}, {width - 16.f, 80.f});
  return b;
}

/// Pins a node to the top centre of its parent, `down` reference pixels below the top edge.
void pin_to_top(Node& n, float down) {
  Rect* rect = n.get<Rect>();
  rect->set_anchors({0.5f, 1.f}, {0.5f, 1.f});
  // With the pivot on the top edge a taller rect extends downwards while its top stays put; y
  // points up, hence the minus below.
  rect->set_pivot({0.5f, 1.f});
  rect->set_anchored_position({0.f, -down});
}

void add_report(Scene& scene, Node& canvas) {
  UiBuilder ui(scene);
  // Under the top bar; it grows downwards with its lines.
  Node& panel = ui.panel("TestLevel", &canvas, {0.5f, 1.f}, {0.f, 0.f}, {940.f, 180.f}, kReport);
  // Replaces the position given to the builder, as the calls for the two labels do.
  pin_to_top(panel, 290.f);
  // It reports over the board without taking its taps.
  panel.get<Image>()->set_raycast_target(false);
  TestLevel& report = panel.add<TestLevel>();
  report.Title = &ui.label("TestLevelTitle", &panel, "", 46, {0.f, 0.f}, {820.f, 64.f});
  pin_to_top(report.Title->node(), 22.f);
  report.Title->set_color({1.f, 0.84f, 0.3f, 1.f});
  report.Title->set_rich_text(false);
  report.Report = &ui.label("TestLevelReport", &panel, "", 38, {0.f, 0.f}, {880.f, 700.f});
  // The title starts at 22 and is 64 high, so it ends at 86, six pixels above this label.
  pin_to_top(report.Report->node(), 92.f);
  // The label is 700 high in a panel that starts at 180, so centred text would begin far below the
  // panel.
  report.Report->set_alignment(TextAlignment::kUpperCenter);
  report.Report->set_rich_text(false);
  Node& close = ui.button("CloseTestLevel", &panel, {1.f, 1.f}, {-10.f, -10.f}, {90.f, 90.f}, {1.f, 1.f, 1.f, 1.f});
  close.get<Image>()->set_sprite("close");
  close.get<Button>()->on_click.add([&report] { report.OffSOS(); });
}

}  // namespace

void add_dev_tools_screen(Scene& scene, Node& canvas, GameControll& game, const GameOptions& options) {
  // Returns before any node is made, so the caller needs no check of its own.
  if (!dev_tools_wanted(options)) return;
  UiBuilder ui(scene);
  // Just above the aid row (the board keeps clear of it, see interface_bars): between the aid
  // buttons it lay over the hint button, which no tap could then reach.
  Node& strip = ui.panel("DevTools", &canvas, {0.5f, 0.f}, {0.f, 445.f}, {560.f, 130.f}, kStrip);
  strip.get<Image>()->set_sprite("pill");

  // The strip reaches from -280 to 280. Test covers -264 to -146, Next -139 to -21, the field -19
  // to 131 and Go 141 to 259, so widening one means moving its neighbours.
  tool_button(ui, strip, "TestLevelRun", "Test", -205.f, 118.f, kTool)
      .get<Button>()->on_click.add([&game] { game.TestLevelRun(); });
  tool_button(ui, strip, "testlv", "Next", -80.f, 118.f, kTool)
      .get<Button>()->on_click.add([&game] { game.testlv(); });

  Node& field_node = ui.panel("Input", &strip, {0.5f, 0.5f}, {56.f, 0.f}, {150.f, 104.f}, kField);
  InputField& field = field_node.add<InputField>();
  field.character_limit = 12;
  field.text_component = &ui.label("InputText", &field_node, "", 42, {0.f, 2.f}, {136.f, 80.f});
  field.text_component->set_color(kFieldText);
  field.text_component->set_rich_text(false);
  field.placeholder = &ui.label("InputPlaceholder", &field_node, "Level", 38, {0.f, 2.f}, {136.f, 80.f});
  field.placeholder->set_color({0.55f, 0.58f, 0.72f, 1.f});
  Node& caret = ui.panel("InputCaret", &field_node, {0.5f, 0.5f}, {0.f, -34.f}, {90.f, 7.f}, kTool);
  caret.get<Image>()->set_sprite("");
  caret.get<Image>()->set_raycast_target(false);
  field.caret = &caret;

  Node& go = tool_button(ui, strip, "ChoiseLv", "Go", 200.f, 118.f, kGo);
  ChoiseLv& choise = go.add<ChoiseLv>();
  // The component is given the label that shows the typed text, not the InputField.
  choise.Input = field.text_component;
  go.get<Button>()->on_click.add([&choise] { choise.Choise(); });
  field.on_submit.add([&choise] { choise.Choise(); });

  add_report(scene, canvas);
}

}  // namespace gt
