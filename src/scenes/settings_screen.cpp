/*
 * Builds the settings interface: a gear button on the canvas, and a hidden panel whose card holds
 * four switch rows, a Themes button and three link buttons. A PausePanel on a separate node gets
 * pointers to the parts, and clicks and toggle changes are forwarded to its methods. The card's
 * pop-in is registered with the TweenManager under PausePanel::kSettingTween, and rewinding it
 * hides the panel. The handlers refer to the panel and the toggles directly, so these must live as
 * long as the buttons and switches do.
 */
#include "scenes/settings_screen.h"

#include <array>

#include "platform/core/scene.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/toggle.h"
#include "scenes/ui_builder.h"
#include "panels/pause_panel.h"

namespace gt {
namespace {

const glm::vec4 kCard{0.96f, 0.97f, 1.f, 1.f};
const glm::vec4 kRow{0.88f, 0.91f, 0.98f, 1.f};
const glm::vec4 kInk{0.22f, 0.26f, 0.42f, 1.f};
const glm::vec4 kRibbon{0.36f, 0.55f, 0.98f, 1.f};
const glm::vec4 kKnob{1.f, 1.f, 1.f, 1.f};

// The node must carry a Button, as the pointer is used unchecked; nodes from ui.button are what it
// is called with here.
void on_click(Node& button, std::function<void()> fn) { button.get<Button>()->on_click.add(std::move(fn)); }

// One switch row: an icon in a coloured disc, a name and the sliding toggle. Returns the
// toggle's node; `background` gets the pill whose first child is the knob.
Node& switch_row(UiBuilder& ui, Node& card, const char* toggle_name, const char* bg_name, const char* title,
                 const char* sprite, glm::vec4 disc, float y, Node*& background) {
  // `y` is measured down from the card's top edge, so callers pass negative values.
  Node& row = ui.panel(std::string(toggle_name) + "Row", &card, {0.5f, 1.f}, {0.f, y}, {760.f, 130.f}, kRow);
  row.get<Image>()->set_raycast_target(false);
  Node& icon_disc = ui.panel("Icon", &row, {0.f, 0.5f}, {90.f, 0.f}, {104.f, 104.f}, disc);
  icon_disc.get<Image>()->set_sprite("circle");
  icon_disc.get<Image>()->set_raycast_target(false);
  ui.icon("Glyph", &icon_disc, sprite, {0.f, 0.f}, {66.f, 66.f});
  Label& name = ui.label("Title", &row, title, 56, {-30.f, 0.f}, {300.f, 100.f});
  name.set_color(kInk);
  name.set_alignment(TextAlignment::kMiddleLeft);

  Node& toggle_node = ui.panel(toggle_name, &row, {1.f, 0.5f}, {-130.f, 0.f}, {190.f, 100.f});
  // The Toggle sits on the outer node, which is the one returned; callers fetch it from there to
  // attach their handler.
  toggle_node.add<Toggle>();
  Node& pill = ui.panel(bg_name, &toggle_node, {0.5f, 0.5f}, {0.f, 0.f}, {190.f, 100.f}, glm::vec4(0.5f));
  pill.get<Image>()->set_sprite("pill");
  // Starts right of the middle, 37 units off the pill's centre. It has to stay the pill's first
  // child, as the controller is handed only the pill.
  Node& knob = ui.panel("Knob", &pill, {0.5f, 0.5f}, {37.f, 0.f}, {84.f, 84.f}, kKnob);
  knob.get<Image>()->set_sprite("circle");
  // Lets a press on the knob reach the pill beneath, which keeps its raycast target.
  knob.get<Image>()->set_raycast_target(false);
  // Points the caller's variable at this row's pill. The next call with the same variable
  // overwrites it, so the caller has to store the value in between.
  background = &pill;
  return toggle_node;
}

// A round link button with a white glyph.
Node& link_button(UiBuilder& ui, Node& card, const char* name, const char* sprite, glm::vec4 color, float x,
                  float y) {
  // Anchored to the card's bottom edge, unlike the switch rows: `y` counts upwards from there.
  Node& b = ui.button(name, &card, {0.5f, 0.f}, {x, y}, {170.f, 170.f}, color);
  b.get<Image>()->set_sprite("circle");
  ui.icon("Glyph", &b, sprite, {0.f, 0.f}, {100.f, 100.f});
  return b;
}

}  // namespace

void add_settings_screen(Scene& scene, Node& canvas, Node* reset_button) {
  UiBuilder ui(scene);
  // In the top bar's second row, under the undo button: clear of the board at every shape.
  Node& gear = ui.button("OpenPause", &canvas, {0.f, 1.f}, {150.f, -345.f}, {130.f, 130.f},
                         {0.62f, 0.45f, 0.95f, 1.f});
  ui.icon("GearIcon", &gear, "gear", {0.f, 0.f}, {90.f, 90.f});

  // The controller sits on a node that is always shown, as its scene start reads the
  // switches; the panel itself is shown while open, its card scaling in ("setting") over the
  // dark overlay.
  PausePanel& panel = scene.create_node("Settings", &canvas).add<PausePanel>();
  panel.ResetBTN = reset_button;
  Node& root = ui.panel("PausePanel", &canvas, {0.5f, 0.5f}, {0.f, 0.f}, {1080.f, 1920.f});
  Rect* root_rect = root.get<Rect>();
  // The panel follows the canvas from here on; the 1080 by 1920 given at creation no longer
  // decides its size.
  root_rect->set_anchors({0.f, 0.f}, {1.f, 1.f});
  root_rect->set_size_delta({0.f, 0.f});
  // The node that the tween's rewind handler hides; the controller's own node stays shown.
  panel.Panel = &root;

  // Low enough that the ribbon clears the gold counter, which is drawn above every panel.
  Node& card = ui.panel("Pausetable", &root, {0.5f, 0.5f}, {0.f, -100.f}, {900.f, 1200.f}, kCard);
  panel.Pausetable = &card;
  Node& ribbon = ui.panel("Ribbon", &card, {0.5f, 1.f}, {0.f, 0.f}, {620.f, 150.f}, kRibbon);
  ribbon.get<Image>()->set_raycast_target(false);
  ui.label("Title", &ribbon, "Settings", 72, {0.f, 4.f}, {600.f, 130.f});
  Node& close = ui.button("PauseClose", &card, {1.f, 1.f}, {-20.f, -20.f}, {130.f, 130.f}, glm::vec4(1.f));
  close.get<Image>()->set_sprite("close");

  // Shared by the four calls below, so each result is copied into the panel before the next row is
  // built.
  Node* bg = nullptr;
  // Rows follow at -175, -325, -475 and -625: a step of 150 with rows 130 high leaves 20 units
  // between them. A further row would land on the Themes button at -790.
  Node& sound = switch_row(ui, card, "Soundtoggle", "Bgsound", "Sound", "sound", {0.98f, 0.62f, 0.25f, 1.f},
                           -175.f, bg);
  panel.Soundtoggleojb = &sound;
  panel.Bgsound = bg;
  Node& music = switch_row(ui, card, "Musictoggle", "Bgmusic", "Music", "music", {0.45f, 0.78f, 0.4f, 1.f},
                           -325.f, bg);
  panel.Musictoggleojb = &music;
  panel.Bgmusic = bg;
  Node& vibrate = switch_row(ui, card, "Vibratetoggle", "Bgvirate", "Vibrate", "vibrate",
                             {0.95f, 0.42f, 0.55f, 1.f}, -475.f, bg);
  panel.Vibratetoggleojb = &vibrate;
  panel.Bgvirate = bg;
  Node& symbols = switch_row(ui, card, "Symboltoggle", "Bgsymbols", "Symbols", "shapes",
                             {0.3f, 0.62f, 0.95f, 1.f}, -625.f, bg);
  panel.Symboltoggleojb = &symbols;
  panel.Bgsymbols = bg;

  Node& shop = ui.button("GotoShop", &card, {0.5f, 1.f}, {0.f, -790.f}, {620.f, 150.f}, {1.f, 0.62f, 0.3f, 1.f});
  ui.icon("ShopIcon", &shop, "shop", {-200.f, 4.f}, {100.f, 100.f});
  ui.label("Text", &shop, "Themes", 64, {40.f, 0.f}, {400.f, 120.f});

  Label& follow = ui.label("FollowText", &card, "Follow us", 48, {0.f, -345.f}, {600.f, 80.f});
  follow.set_color({kInk.r, kInk.g, kInk.b, 0.8f});
  // Centres 230 apart leave 60 units between discs of 170.
  Node& home = link_button(ui, card, "OpenHome", "home", {0.3f, 0.75f, 0.45f, 1.f}, -230.f, 130.f);
  Node& facebook = link_button(ui, card, "OpenFacebook", "facebook", {0.26f, 0.4f, 0.7f, 1.f}, 0.f, 130.f);
  Node& instagram = link_button(ui, card, "OpenInstagram", "instagram", {0.86f, 0.3f, 0.55f, 1.f}, 230.f, 130.f);

  // The gear and the close button share one method; the flag tells opening from closing.
  on_click(gear, [&panel] { panel.OpenPause(true); });
  on_click(close, [&panel] { panel.OpenPause(false); });
  on_click(shop, [&panel] { panel.GotoShop(); });
  on_click(home, [&panel] { panel.OpenHome(); });
  on_click(facebook, [&panel] { panel.OpenFacebook(); });
  on_click(instagram, [&panel] { panel.OpenInstagram(); });
  Toggle& st = *sound.get<Toggle>();
  // The new value in the event is ignored; the handler passes the toggle itself, and the panel can
  // read the state from it. The other three switches work the same way.
  st.on_value_changed.add([&panel, &st](bool) { panel.OnOffsound(st); });
  Toggle& mt = *music.get<Toggle>();
  mt.on_value_changed.add([&panel, &mt](bool) { panel.OnOffmusic(mt); });
  Toggle& vt = *vibrate.get<Toggle>();
  vt.on_value_changed.add([&panel, &vt](bool) { panel.OnOffVibrate(vt); });
  Toggle& yt = *symbols.get<Toggle>();
  yt.on_value_changed.add([&panel, &yt](bool) { panel.OnOffSymbols(yt); });

  // "setting": the card pops in from small; played back, it shrinks and the panel hides.
  Ref<PausePanel> self(&panel);
  // Scales the card from 0 to 1 in 0.3 seconds; kOutBack carries it slightly past full size before
  // it settles. Only the card scales, while the tween is registered on the root, so the root
  // itself keeps its size.
  TweenManager::main().register_authored(
      PausePanel::kSettingTween, root,
      Tweens::scale(card, 1.f, 0.3f)
          .from(glm::vec3(0.f))
          .ease(Ease::kOutBack)
          .on_rewind([self] {
            // The handler holds a Ref instead of a plain reference because the tween manager may
            // keep it longer than the panel lives; both the controller and its Panel pointer are
            // checked before the hide.
            if (PausePanel* p = self.get(); p && p->Panel) p->Panel->hide();
          }));
  // Matches the tween's starting value, so the card cannot appear at full size before the first
  // play begins.
  card.transform().set_local_scale(glm::vec3(0.f));
  root.hide();
}

}  // namespace gt
