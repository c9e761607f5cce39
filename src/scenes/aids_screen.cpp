#include "scenes/aids_screen.h"

#include <array>
#include <iterator>
#include <string>

#include "board/game_controll.h"
#include "panels/skill_panel.h"
#include "look/button_dimmer.h"
#include "look/ui_scaler.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "scenes/ui_builder.h"

namespace gt {
namespace {

// Above the dark overlay (and the victory screen under it), below the advert notice.
constexpr int kTableCanvasOrder = 40;

constexpr glm::vec4 kCard{0.16f, 0.19f, 0.42f, 1.f};
constexpr glm::vec4 kCardInner{0.11f, 0.13f, 0.31f, 1.f};
constexpr glm::vec4 kConfirm{0.3f, 0.82f, 0.38f, 1.f};
constexpr glm::vec4 kBody{0.82f, 0.86f, 1.f, 1.f};
constexpr glm::vec4 kTubeAid{0.6f, 0.45f, 0.98f, 1.f};
constexpr glm::vec4 kRemoveAid{0.98f, 0.45f, 0.62f, 1.f};

/// What sets one table apart from the other.
struct TableLook {
  const char* node;     // the table's node, named after its SkillPanel field
  const char* tween;    // its authored tween
  const char* title;
  const char* body;
  const char* confirm;  // the confirm button's node
  const char* confirm_text;
  const char* close;    // the close button's node
  const char* sprite;   // the picture
  glm::vec4 accent;
};

Node& stretch(Scene& scene, const char* name, Node* parent) {
  Node& n = scene.create_node(name, parent);
  Rect& rect = n.add<Rect>();
  rect.set_anchors({0.f, 0.f}, {1.f, 1.f});
  rect.set_size_delta({0.f, 0.f});
  return n;
}

/// A table: a card that pops in over the overlay with a picture, a line of text, a confirm
/// button offering a video and a close button. Hidden until its tween plays; played back to
/// its start, the tween hides it again.
Node& add_table(Scene& scene, Node& canvas, const TableLook& look, Button*& confirm, Button*& close) {
  UiBuilder ui(scene);
  Node& root = stretch(scene, look.node, &canvas);
  // Low enough that the ribbon clears the gold counter, which is drawn above every panel.
  Node& card = ui.panel("Card", &root, {0.5f, 0.5f}, {0.f, -20.f}, {860.f, 1000.f});
  ui.icon("Glow", &card, "glow", {0.f, 180.f}, {900.f, 640.f}).get<Image>()->set_color(
      {look.accent.r, look.accent.g, look.accent.b, 0.35f});
  ui.panel("Frame", &card, {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 1000.f}, kCard);
  ui.panel("Inner", &card, {0.5f, 0.5f}, {0.f, 60.f}, {760.f, 640.f}, kCardInner);

  Node& ribbon = ui.panel("Ribbon", &card, {0.5f, 0.5f}, {0.f, 495.f}, {700.f, 160.f}, look.accent);
  ribbon.get<Image>()->set_sprite("pill");
  ui.label("Title", &ribbon, look.title, 76, {0.f, 4.f}, {640.f, 140.f});

  Node& halo = ui.icon("PictureHalo", &card, "circle", {0.f, 180.f}, {330.f, 330.f});
  halo.get<Image>()->set_color({look.accent.r, look.accent.g, look.accent.b, 0.9f});
  ui.icon("Picture", &card, look.sprite, {0.f, 180.f}, {230.f, 230.f});
  Label& body = ui.label("Body", &card, look.body, 50, {0.f, -100.f}, {700.f, 200.f});
  body.set_color(kBody);
  body.set_rich_text(false);

  Node& ok = ui.button(look.confirm, &card, {0.5f, 0.5f}, {0.f, -340.f}, {600.f, 180.f}, kConfirm);
  ui.icon("VideoIcon", &ok, "video", {-190.f, 2.f}, {120.f, 120.f});
  ui.label("Text", &ok, look.confirm_text, 66, {60.f, 2.f}, {400.f, 120.f});
  confirm = ok.get<Button>();

  Node& x = ui.button(look.close, &card, {0.5f, 0.5f}, {385.f, 455.f}, {130.f, 130.f}, {1.f, 1.f, 1.f, 1.f});
  x.get<Image>()->set_sprite("close");
  close = x.get<Button>();

  card.transform().set_local_scale(glm::vec3(0.4f));
  TweenManager::main()
      .register_authored(look.tween, card,
                         Tweens::scale(card, 1.f, 0.3f).from(glm::vec3(0.4f)).ease(Ease::kOutBack))
      .on_start([&root] { root.show(); })
      .on_rewind([&root] { root.hide(); });
  root.hide();
  return root;
}

/// A round aid button of the game screen: its picture, a small plus, and the video mark.
Node& add_aid_button(UiBuilder& ui, Node& canvas, const char* name, glm::vec2 anchor, float x,
                     const char* sprite, glm::vec4 colour) {
  Node& b = ui.button(name, &canvas, anchor, {x, 275.f}, {190.f, 190.f}, colour);
  ui.icon("Icon", &b, sprite, {-6.f, -4.f}, {120.f, 120.f});
  Node& badge = ui.icon("VideoBadge", &b, "circle", {66.f, 66.f}, {84.f, 84.f});
  badge.get<Image>()->set_color({1.f, 1.f, 1.f, 1.f});
  ui.icon("VideoMark", &badge, "video", {0.f, 0.f}, {62.f, 62.f});
  return b;
}

/// One aid of the game screen: its round button, its offer table and what the table's
/// confirm button does. A new aid is a row here and its rule on the game controller.
struct AidRow {
  const char* button;
  glm::vec2 anchor;
  float x;
  const char* sprite;
  glm::vec4 colour;
  /// What the aid's button carries besides the common look (its lock, its extra marks).
  void (*dress)(UiBuilder& ui, Node& button, GameControll& game);
  TableLook table;
  Node* SkillPanel::*table_node;
  void (SkillPanel::*open)(bool);
  void (GameControll::*use)();
};

const AidRow kAids[] = {
    {"AddcolumnBTN", {0.f, 0.f}, 150.f, "tube", kTubeAid,
     [](UiBuilder& ui, Node& b, GameControll& game) {
       ui.icon("Plus", &b, "plus", {34.f, -40.f}, {52.f, 52.f});
       game.AddcolumnBTN = b.get<Button>();
       b.add<ButtonDimmer>();
     },
     {"Moretubetab", SkillPanel::kMoretubeTween, "Extra Tube",
      "Stuck? Watch a short video and\nget one more empty tube\nfor this level.", "AddColumn",
      "Get tube", "CloseMoretube", "tube", kTubeAid},
     &SkillPanel::Moretubetab, &SkillPanel::OpenMoretubeTable, &GameControll::AddColumn},
    {"OpenRemoveBallTable", {1.f, 0.f}, -150.f, "burst", kRemoveAid,
     [](UiBuilder&, Node& b, GameControll& game) {
       // Used once a level: locked from the removal until the next build.
       b.add<ButtonDimmer>().usable = [&game] { return game.has_board() && !game._removeballed(); };
     },
     {"Removeballtable", SkillPanel::kRemoveballTween, "Remove Colour",
      "Watch a short video and every\nball of one colour leaves\nthe board.", "RemoveBall",
      "Remove", "CloseRemoveBall", "burst", kRemoveAid},
     &SkillPanel::Removeballtable, &SkillPanel::OpenRemoveBallTable, &GameControll::RemoveBallForVideo},
};

}  // namespace

void add_aids_screen(Scene& scene, Node& canvas, GameControll& game) {
  UiBuilder ui(scene);
  std::array<Node*, std::size(kAids)> buttons{};
  for (std::size_t i = 0; i < std::size(kAids); ++i) {
    const AidRow& aid = kAids[i];
    buttons[i] = &add_aid_button(ui, canvas, aid.button, aid.anchor, aid.x, aid.sprite, aid.colour);
    aid.dress(ui, *buttons[i], game);
  }

  Node& tables_canvas = scene.create_node("AidsCanvas");
  tables_canvas.add<Canvas>().set_sort_order(kTableCanvasOrder);
  tables_canvas.add<CanvasScaler>().set_reference_resolution({1080.f, 1920.f});
  tables_canvas.add<UIscaler>();

  SkillPanel& skills = tables_canvas.add<SkillPanel>();
  for (std::size_t i = 0; i < std::size(kAids); ++i) {
    const AidRow& aid = kAids[i];
    Button* confirm = nullptr;
    Button* close = nullptr;
    skills.*aid.table_node = &add_table(scene, tables_canvas, aid.table, confirm, close);
    buttons[i]->get<Button>()->on_click.add([&skills, &aid] { (skills.*aid.open)(true); });
    // The confirm button puts the table away as the video starts.
    confirm->on_click.add([&skills, &game, &aid] {
      (skills.*aid.open)(false);
      (game.*aid.use)();
    });
    close->on_click.add([&skills, &aid] { (skills.*aid.open)(false); });
  }
}

}  // namespace gt
