/*
 * Describes the running game as JSON for the headless driver and adds one command that taps a
 * tube. Each field function looks up the game's objects afresh when it is called and keeps nothing
 * between calls, so a scene change needs no new registration. Where an object is absent the field
 * gives null or an empty shape instead of failing, which lets a script ask for the state in any
 * scene.
 */
#include "scenes/game_driver.h"

#include "board/ball.h"
#include "board/column.h"
#include "levels/daily.h"
#include "levels/datacontroll.h"
#include "board/game_controll.h"
#include "board/hint_controll.h"
#include "board/return_ball_controll.h"
#include "economy/item_shop_controll.h"
#include "panels/level_map.h"
#include "panels/panel_table.h"
#include "panels/victorypanel.h"
#include "panels/shopcontroll.h"
#include "board/ball_symbols.h"
#include "look/stylecontroller.h"
#include "look/theme_look.h"
#include "platform/app/app.h"
#include "platform/app/headless_driver.h"
#include "platform/core/scene.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "scenes/gameplay_scene.h"

#include <cmath>

namespace gt {
namespace {

constexpr const char* kGoldKey = "jdkr";

// Compares parent nodes, so a tube that hangs under neither row gives 0.
int row_of(const GameControll& game, const Column& tube) {
  Node* parent = tube.node().parent();
  if (game.row1 && parent == &game.row1->node()) return 1;
  if (game.row2 && parent == &game.row2->node()) return 2;
  return 0;
}

// The tube's glass projected to the screen: [x0, y0, x1, y1] in pixels, y down.
Json screen_bounds(const Column& tube) {
  Camera* camera = Camera::main();
  // Without a camera the tube's "screen" entry is null, and the rest of the tube is still
  // reported.
  if (!camera) return nullptr;
  const Bounds box = tube_bounds(tube, false);
  // The limits start inside out, so the first corner replaces both.
  glm::vec2 lo(1e9f), hi(-1e9f);
  // The three bits of i pick min or max for x, y and z: i = 5 takes max x, min y, max z. All eight
  // corners are projected because any of them can be the outermost on screen.
  for (int i = 0; i < 8; ++i) {
    glm::vec3 corner{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                     (i & 4) ? box.max.z : box.min.z};
    glm::vec2 p(camera->world_to_screen_point(corner, Screen::size()));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Keeps one decimal: 123.46 becomes 123.5.
  auto px = [](float f) { return std::round(static_cast<double>(f) * 10.0) / 10.0; };
  return Json::array({px(lo.x), px(lo.y), px(hi.x), px(hi.y)});
}

// The colour symbol drawn on a ball: its shape's name, or null while the ball shows none.
Json symbol_of(const Ball& ball) {
  // A missing tag, symbol or mesh gives null, and so does a symbol hidden through one of its
  // parents.
  const BallSymbol* tag = ball.node().get<BallSymbol>();
  const Node* symbol = tag ? tag->symbol : nullptr;
  if (!symbol || !symbol->active_in_hierarchy()) return nullptr;
  const MeshRenderer* ink = symbol->get<MeshRenderer>();
  if (!ink || !ink->mesh()) return nullptr;
  return ink->mesh()->name();
}

void board_state(Json& v) {
  // Both keys are set first, so a script finds them even when no game exists.
  v = Json{{"tubes", Json::array()}, {"lifted", nullptr}};
  GameControll* game = GameControll::instance;
  if (!game) return;
  for (Column* tube : game->columnList) {
    // The two arrays run in step: symbols[i] belongs to balls[i]. Tubes that are not shown are
    // listed as well, unlike in shown_tube.
    Json balls = Json::array(), symbols = Json::array();
    for (Ball* b : tube->balls) {
      balls.push_back(b->ID);
      symbols.push_back(symbol_of(*b));
    }
    v["tubes"].push_back({{"id", tube->ID}, {"row", row_of(*game, *tube)}, {"balls", balls}, {"symbols", symbols},
                          {"done", tube->_allBallsame()}, {"screen", screen_bounds(*tube)}});
  }
  if (Ball* lifted = game->Ballchoise) v["lifted"] = {{"color", lifted->ID}, {"from", lifted->IDcolumn}};
}

void undo_state(Json& v) {
  // Null in "left" means there is no undo object, which differs from a count of 0.
  v = Json{{"left", nullptr}, {"label", nullptr}};
  ReturnBallControll* undo = ReturnBallControll::instance;
  if (!undo) return;
  v["left"] = undo->ReturnValue();
  if (undo->ReturnBTN)
    if (Label* label = undo->ReturnBTN->node().find_in_children<Label>()) v["label"] = label->text();
}

// A hidden tube counts as not found, so tap-tube cannot aim at something that is off the screen.
Column* shown_tube(int id) {
  GameControll* game = GameControll::instance;
  if (!game) return nullptr;
  for (Column* tube : game->columnList)
    if (tube->ID == id && tube->node().active_in_hierarchy()) return tube;
  return nullptr;
}

// Every panel of the table, shown or not (a scene without its node leaves the panel out).
void panels_state(Json& v) {
  v = Json::object();
  App* app = App::main();
  Scene* scene = app ? app->scenes().active() : nullptr;
  if (!scene) return;
  // A missing key means the scene has no such node; false means the node is there but it or a
  // parent is hidden.
  for (const PanelRow& p : kPanelTable)
    if (Node* n = scene->find(p.shown_node)) v[std::string(p.name)] = n->active_in_hierarchy();
}

// The shop's themes in shop order: owned, and in use (the theme the board wears).
void themes_state(Json& v) {
  v = Json::array();
  Shopcontroll* shop = Shopcontroll::instance;
  if (!shop) return;
  // The theme drawn, which a fresh install (nothing stored yet) takes from the shop's first.
  std::string in_use;
  // The look being drawn comes first, and the theme reported by themeuse() stands in while there
  // is no look.
  if (const Stylecontroller* style = Stylecontroller::instance)
    in_use = style->look_in_use() ? style->look_in_use()->theme().id : style->themeuse();
  for (Node* n : shop->Theme)
    if (auto* item = n->get<ItemShopControll>())
      v.push_back({{"id", item->IDshop}, {"owned", item->equiped()}, {"inuse", item->IDshop == in_use}});
}

// While the map is open: the chapter in view with each of its levels, and every chapter's
// star sum.
void map_state(Json& v) {
  v = nullptr;
  LevelMap* map = LevelMap::instance;
  // The check for no chapters must come before the indexing below.
  if (!map || !map->is_open() || map->chapters.empty()) return;
  const std::size_t shown = map->shown_chapter();
  const LevelMap::Chapter& c = map->chapters[shown];
  Json levels = Json::array(), chapters = Json::array();
  // Both ends count: first 1 and last 3 give three levels. Chapters are counted from 0 inside and
  // written from 1.
  for (int32_t n = c.first; n <= c.last; ++n) {
    const LevelMap::LevelState s = map->level_state(n);
    levels.push_back({{"level", n}, {"stars", s.stars}, {"locked", s.locked}, {"current", s.current}});
  }
  for (std::size_t i = 0; i < map->chapters.size(); ++i)
    chapters.push_back({{"chapter", i + 1}, {"stars", map->chapter_stars(i)}});
  v = Json{{"chapter", shown + 1}, {"first", c.first}, {"last", c.last}, {"stars", map->chapter_stars(shown)},
           {"levels", levels}, {"chapters", chapters}};
}

}  // namespace

void register_game_driver(HeadlessDriver& driver) {
  // Level and gold come from the preference store, not from the board, so they can be read without
  // a game scene; 0 stands for nothing stored.
  driver.add_field("level", [](Json& v) { v = Preferences::main().get_int(Datacontroll::kLevelKey, 0); });
  driver.add_field("gold", [](Json& v) { v = Preferences::main().get_float(kGoldKey, 0.f); });
  driver.add_field("playing", [](Json& v) {
    v = GameControll::instance ? Json(GameControll::instance->_playing) : Json(nullptr);
  });
  driver.add_field("board", board_state);
  driver.add_field("themes", themes_state);
  driver.add_field("undo", undo_state);
  driver.add_field("hint", [](Json& v) {
    // Null stays unless the controller exists and holds a hint.
    v = nullptr;
    if (HintControll::instance)
      if (const auto& h = HintControll::instance->hint()) v = Json{{"from", h->from}, {"to", h->to}};
  });
  driver.add_field("panels", panels_state);
  driver.add_field("moves", [](Json& v) {
    v = GameControll::instance ? Json(GameControll::instance->board.moves()) : Json(nullptr);
  });
  // The proved shortest of the level on the board; null where none is proved or no board stands.
  driver.add_field("best", [](Json& v) {
    const GameControll* game = GameControll::instance;
    v = game && game->Level && game->Level->best > 0 ? Json(game->Level->best) : Json(nullptr);
  });
  driver.add_field("stars", [](Json& v) {
    const Victorypanel* card = Victorypanel::instance;
    // A hidden card gives null, whatever star count it holds.
    v = card && card->node().active_in_hierarchy() ? Json(card->shown_stars()) : Json(nullptr);
  });
  driver.add_field("map", map_state);
  driver.add_field("daily", [](Json& v) {
    // Uses today(), so a day set with --date shows here too.
    const DailyStatus s = DailyRecord::status(today());
    v = Json{{"date", format_date(s.date)}, {"solved", s.solved}, {"streak", s.streak}, {"best_streak", s.best_streak}};
  });

  // An empty reply means the tap was sent; any other text is the error. The argument count is
  // tested before a[0] is read.
  driver.add_command("tap-tube", "tap-tube ID", [](std::span<const std::string> a) -> std::string {
    int id = 0;
    if (a.size() != 1 || !parse_int(a[0], id)) return "expected a tube id";
    Column* tube = shown_tube(id);
    if (!tube) return "no shown tube with id " + a[0];
    Camera* camera = Camera::main();
    App* app = App::main();
    if (!camera || !app) return "no camera";
    // The tap goes through the app at the tube's projected centre and does not call the tube
    // directly, so an empty reply does not prove that the tube took it.
    glm::vec3 screen = camera->world_to_screen_point(tube->center(), Screen::size());
    app->tap(screen.x, screen.y);
    return {};
  });
}

}  // namespace gt
