#include "scenes/gameplay_scene.h"
#include "scenes/game_options.h"

#include <array>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "board/ball.h"
#include "board/board_look.h"
#include "board/column.h"
#include "levels/datacontroll.h"
#include "board/game_controll.h"
#include "board/hint_controll.h"
#include "board/layout3d.h"
#include "levels/level_library.h"
#include "board/object_pooler.h"
#include "board/player_controller.h"
#include "board/return_ball_controll.h"
#include "board/tut_controll.h"
#include "board/ball_symbols.h"
#include "look/button_dimmer.h"
#include "look/button_effect.h"
#include "look/camera_scaler.h"
#include "economy/coin_manager.h"
#include "economy/ui_effect.h"
#include "panels/black_panel.h"
#include "panels/choise_lv.h"
#include "panels/daily_panel.h"
#include "panels/dev_report_panel.h"
#include "panels/infomation_panel.h"
#include "panels/level_map.h"
#include "panels/panel_table.h"
#include "panels/pause_panel.h"
#include "panels/shopcontroll.h"
#include "panels/popupthemmepanel.h"
#include "panels/rate_panel.h"
#include "panels/skill_panel.h"
#include "panels/victorypanel.h"
#include "look/jump_object.h"
#include "look/rubber_effect.h"
#include "look/landscape_rows.h"
#include "look/rotate.h"
#include "look/stylecontroller.h"
#include "look/theme_look.h"
#include "look/ui_scaler.h"
#include "look/watercolor.h"
#include "platform/app/app.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/cue_bank.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/backdrop.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/palette.h"
#include "platform/render/particle_effect.h"
#include "platform/render/primitives.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "scenes/aids_screen.h"
#include "scenes/daily_screen.h"
#include "scenes/dev_tools_screen.h"
#include "scenes/level_map_screen.h"
#include "scenes/notices_screen.h"
#include "scenes/shop_screen.h"
#include "scenes/rate_screen.h"
#include "scenes/settings_screen.h"
#include "scenes/tutorial_screen.h"
#include "scenes/ui_builder.h"
#include "scenes/wiring.h"
#include "scenes/victory_screen.h"
#include "services/ad_manager.h"
#include "services/fb_crash.h"
#include "sound/audio.h"
#include "shell/desktop_keys.h"

namespace gt {
namespace {

// Board geometry, in world units. A ball slot is 0.27 high; a tube holds four.
constexpr float kBallRadius = 0.125f;
constexpr float kTubeRadius = 0.165f;
constexpr float kTubeHeight = 1.25f;
// The slots' reference: the lowest ball (0.2 below it) stands clear of every vessel's round
// bottom or glass base, and the top one (0.61 above it) well under the rim.
constexpr glm::vec3 kRebornPos{0.f, 0.4f, 0.f};
constexpr glm::vec3 kSpawPos{0.f, 1.55f, 0.f};
constexpr glm::vec3 kRow1Pos{0.f, 1.0f, 0.f};
constexpr glm::vec3 kRow2Pos{0.f, -1.0f, 0.f};
constexpr int kCoinImages = 10;
// The interface bands, in reference pixels: the top bar (undo, level, restart, and in a second
// row the settings gear under undo and the dead-end warning's strip beside it) reaches 420
// down; the banner is 150 high and the aid buttons above it reach 370 up.
constexpr float kTopBar = 420.f;
constexpr float kBanner = 150.f;
constexpr float kBottomBar = 370.f;
// The level test tools' strip on top of the aid row (shown with --dev and in the driver).
constexpr float kDevStrip = 150.f;
constexpr glm::vec2 kReference{1080.f, 1920.f};
// A tube's tap box covers the whole tube and the hover point above it.
constexpr glm::vec3 kTubeTapCenter{0.f, (kSpawPos.y + 0.1f) * 0.5f, 0.f};
constexpr glm::vec3 kTubeTapSize{kTubeRadius * 2.4f, kSpawPos.y + 0.2f, kTubeRadius * 2.4f};

// Meshes and materials of every theme, shared by every load of the scene. Pooled copies are
// made in the default look; the style controller dresses them in the theme in use.
struct Look {
  std::span<const ThemeLook> themes = ThemeLook::all({kBallRadius, kTubeRadius, kTubeHeight});
  std::shared_ptr<Material> water = Material::create(
      {"Water", MaterialKind::Unlit, {0.35f, 0.75f, 0.95f, 0.55f}, 0.7f});
  const ThemeLook& standard() const { return themes.front(); }
};

Node& make_tube_node(Scene& scene, Node* parent, const Look& look) {
  Node& tube = scene.create_node("Column", parent);
  tube.reserve_children(16);  // its points, its effect and the balls it may hold
  Column& column = tube.add<Column>();
  auto& collider = tube.add<BoxCollider>();
  collider.set_center(kTubeTapCenter);
  collider.set_size(kTubeTapSize);
  tube.add<MeshRenderer>(look.standard().tube_mesh(), look.standard().glass());

  Node& spaw = scene.create_node("Spaw", &tube);
  spaw.transform().set_local_position(kSpawPos);
  column.Spaw = &spaw.transform();
  Node& reborn = scene.create_node("RebornPos", &tube);
  reborn.transform().set_local_position(kRebornPos);
  column.RebornPos = &reborn.transform();

  Node& effect = scene.create_node("Effect", &tube);
  effect.transform().set_local_position({0.f, kTubeHeight + 0.1f, 0.f});
  ParticleDef burst;
  burst.style = ParticleStyle::Confetti;
  burst.burst = 40;
  burst.max_particles = 64;
  burst.speed_min = 1.2f;
  burst.speed_max = 2.6f;
  burst.size = 0.07f;
  for (const PaletteColor& c : ball_palette()) burst.colors.push_back(c.color);
  effect.add<ParticleEffect>(burst);
  return tube;
}

Node& make_ball_node(Scene& scene, Node* parent, const Look& look) {
  Node& ball = scene.create_node("Ball", parent);
  ball.add<Ball>();
  ball.add<SphereCollider>().set_radius(kBallRadius * 1.05f);
  ball.add<MeshRenderer>(look.standard().ball_mesh(), look.standard().balls()[1]);
  // Soft latex at half its strength: a lift covers a tube's height in a tenth of a second, and
  // the full preset flattens the ball to a disc on the way; this squashes it a little and
  // settles at once.
  RubberEffect& rubber = ball.add<RubberEffect>(RubberEffect::RubberType::Custom);
  rubber.m_EffectIntensity = 0.1f;
  rubber.m_Damping = 0.5f;
  rubber.m_Mass = 0.9f;
  rubber.m_Stiffness = 0.3f;
  // The colour symbol: a flat shape on the ball's face, shown with the switch (BallSymbol
  // places it for the ball's shape).
  Node& symbol = scene.create_node("Symbol", &ball);
  symbol.add<MeshRenderer>(BallSymbols::mesh_for(1), BallSymbols::ink_for(glm::vec4(1.f)));
  symbol.hide();
  ball.add<BallSymbol>().symbol = &symbol;
  return ball;
}

Node& make_coin_image(Scene& scene, Node* parent) {
  Node& coin = scene.create_node("diamonimage", parent);
  auto& rect = coin.add<Rect>();
  rect.set_size_delta({90.f, 90.f});
  coin.add<Image>().set_sprite("coin");
  coin.add<JumpObject>();
  coin.add<Rotate>();  // spins as it flies to the counter
  return coin;
}

Audio& add_audio(Scene& scene) {
  Node& holder = scene.create_node("Audio");
  Audio& audio = holder.add<Audio>();
  const std::array<AudioSource**, Audio::kCueNames.size()> fields{
      &audio.Musicgame, &audio.Button, &audio.ChooseBall, &audio.GetGift, &audio.Runtext, &audio.Tientrinh,
      &audio.Win,       &audio.Quaydo, &audio.Datbong,    &audio.Demtien, &audio.Phao};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view name = Audio::kCueNames[i];
    Node& n = scene.create_node(std::string(name), &holder);
    AudioSource& source = n.add<AudioSource>();
    // Made on workers since the scene (or the loading scene before it) began.
    const std::shared_ptr<const CueClip> cue = CueBank::main().get(name);
    source.set_loop(cue->loop);
    source.set_volume(cue->volume);
    source.set_clip(std::shared_ptr<const AudioClip>(cue, &cue->clip));
    *fields[i] = &source;
  }
  return audio;
}

Backdrop& add_camera(Scene& scene, bool dev_tools) {
  Node& cam = scene.create_node("Main Camera");
  // Aimed at the middle of the board: from the bottom of row 2 to a ball lifted over row 1.
  glm::vec3 eye{0.f, 1.9f, 8.0f};
  glm::vec3 look_at{0.f, 0.95f, 0.f};
  cam.transform().set_local_position(eye);
  // Looks down -z; tilt it towards the middle of the board.
  glm::vec3 dir = glm::normalize(look_at - eye);
  cam.transform().set_local_rotation(glm::quatLookAt(dir, glm::vec3(0.f, 1.f, 0.f)));
  Camera& camera = cam.add<Camera>();
  camera.set_field_of_view(45.f);
  camera.set_clip(0.1f, 60.f);
  camera.set_clear_color({0.08f, 0.1f, 0.22f, 1.f});
  CameraScaler& fit = cam.add<CameraScaler>();
  fit.bars = [dev_tools](glm::ivec2 screen) { return interface_bars(screen, dev_tools); };
  fit.board_bounds = [](Bounds& box) {
    GameControll* game = GameControll::instance;
    if (!game) return false;
    bool any = false;
    for (Column* tube : game->columnList) {
      if (!tube->node().active_in_hierarchy()) continue;
      Bounds b = tube_bounds(*tube, true);
      box.min = any ? glm::min(box.min, b.min) : b.min;
      box.max = any ? glm::max(box.max, b.max) : b.max;
      any = true;
      // The tutorial's hand hangs under the tube it points at: it stays on screen and clear
      // of the buttons too. Every tube makes room for it, so its move to tube 2 refits nothing.
      if (Bounds hand; TutControll::instance && TutControll::instance->hand_reach(*tube, hand)) {
        box.min = glm::min(box.min, hand.min);
        box.max = glm::max(box.max, hand.max);
      }
    }
    return any;
  };
  return cam.add<Backdrop>();
}

Watercolor& add_water(Scene& scene, const Look& look, Backdrop& backdrop) {
  // Tinted water behind the whole board, coloured anew at every build. It lies over the
  // backdrop and behind everything else, so the backdrop lays its colour on directly: the same
  // picture as a sheet in front of it, without a full-screen pass of its own.
  Node& water = scene.create_node("Water");
  backdrop.set_tint(look.water);
  Watercolor& tint = water.add<Watercolor>();
  tint.watermaterial = look.water;
  // The theme in use brings its own tints; these are the default theme's.
  tint.colors.assign(look.standard().water().begin(), look.standard().water().end());
  return tint;
}

Node& add_screen(Scene& scene, GameControll& game, ReturnBallControll& undo, HintControll& hint,
                 Stylecontroller& style) {
  Node& canvas_node = scene.create_node("Canvas");
  canvas_node.add<Canvas>();
  auto& scaler = canvas_node.add<CanvasScaler>();
  scaler.set_reference_resolution(kReference);
  canvas_node.add<UIscaler>();

  UiBuilder ui(scene);
  // A top bar (undo, level, restart) keeps the controls off the board at every screen shape;
  // the bottom belongs to the banner.
  Node& info = ui.panel("InfomationPanel", &canvas_node, {0.5f, 1.f}, {0.f, -170.f}, {560.f, 150.f});
  auto& panel = info.add<InfomationPanel>();
  panel.LevelText = &ui.label("LevelText", &info, "Level 1", 74, {0.f, 26.f}, {560.f, 90.f});
  panel.MovesText = &ui.label("MovesText", &info, InfomationPanel::moves_text(0), 46, {0.f, -48.f}, {560.f, 56.f});
  panel.game = &game;
  style.restyled.connect([&panel](const ThemeLook& look) {
    panel.LevelText->set_color(glm::vec4(look.theme().ink, 1.f));
    panel.MovesText->set_color(glm::vec4(look.theme().ink, 0.85f));
  });

  Node& undo_btn = ui.button("ReturnBTN", &canvas_node, {0.f, 1.f}, {150.f, -170.f}, {200.f, 200.f},
                             {0.98f, 0.72f, 0.25f, 1.f});
  undo.ReturnBTN = undo_btn.get<Button>();
  undo.ReturnBTNimage = &ui.icon("ReturnBTNimage", &undo_btn, "undo", {0.f, 18.f}, {110.f, 110.f});
  undo.ReturnBTNvideoicon = &ui.icon("ReturnBTNvideoicon", &undo_btn, "video", {0.f, 18.f}, {110.f, 110.f});
  undo.ReturnBTNvideoicon->hide();
  ui.label("Label", &undo_btn, "5", 56, {0.f, -62.f}, {180.f, 70.f});
  // Nothing to take back (nor an advert for more) where no board stands, nor a board to restart.
  undo_btn.add<ButtonDimmer>().usable = [&game] { return game.has_board(); };
  undo_btn.get<Button>()->on_click.add([&undo] { undo.Return(); });

  Node& reset_btn = ui.button("ResetBTN", &canvas_node, {1.f, 1.f}, {-150.f, -170.f}, {200.f, 200.f},
                              {0.45f, 0.78f, 0.98f, 1.f});
  ui.icon("ResetIcon", &reset_btn, "restart", {0.f, 0.f}, {120.f, 120.f});
  reset_btn.add<ButtonDimmer>().usable = [&game] { return game.has_board(); };
  reset_btn.get<Button>()->on_click.add([&game] { game.ResetLevel(); });

  // The hint, between the two aids in their row above the banner. The warning covers the
  // level's title between the undo and restart buttons while it is up, in two lines: the top
  // bar has no other free place (the gold counter is drawn above every panel) and the board's
  // room is already as small as the largest level allows.
  Node& hint_btn = ui.button("HintBTN", &canvas_node, {0.5f, 0.f}, {0.f, kBanner + 125.f}, {190.f, 190.f},
                             {0.55f, 0.85f, 0.45f, 1.f});
  ui.icon("HintIcon", &hint_btn, "bulb", {0.f, 18.f}, {120.f, 120.f});
  ui.icon("HintVideoIcon", &hint_btn, "video", {66.f, 66.f}, {60.f, 60.f});
  ui.label("Label", &hint_btn, "Hint", 40, {0.f, -66.f}, {190.f, 60.f});
  hint.HintBTN = hint_btn.get<Button>();
  // No hint (nor its advert) where no board stands, nor while the board is told to have no way out.
  hint_btn.add<ButtonDimmer>().usable = [&game, &hint] { return game.has_board() && !hint.dead_end_shown(); };
  hint_btn.get<Button>()->on_click.add([&hint] { hint.ShowHint(); });
  Node& warning = ui.panel("DeadEndPanel", &canvas_node, {0.5f, 1.f}, {0.f, -170.f}, {560.f, 170.f},
                           {0.55f, 0.12f, 0.15f, 1.f});
  warning.get<Image>()->set_sprite("rounded");
  hint.DeadEndText = &ui.label("DeadEndText", &warning, HintControll::kDeadEndMessage, 40, {0.f, 0.f}, {530.f, 150.f});
  hint.DeadEndText->set_wrap(true);
  warning.hide();
  add_settings_screen(scene, canvas_node, &reset_btn);
  add_tutorial(scene, canvas_node, reset_btn, kTubeTapCenter, kTubeTapSize);
  add_rate_screen(scene, canvas_node);
  return canvas_node;
}

AdManager& add_ad_manager(Scene& scene) {
  // The notice lives under the advert policy's own canvas, so it travels with it across scenes.
  Node& root = scene.create_node("AdManager");
  root.add<Canvas>().set_sort_order(100);
  root.add<CanvasScaler>();
  root.add<UIscaler>();
  UiBuilder ui(scene);
  Node& notice = ui.panel("novideotext", &root, {0.5f, 0.5f}, {0.f, 0.f}, {820.f, 200.f},
                          {0.1f, 0.1f, 0.15f, 0.85f});
  ui.label("Text", &notice, "No video available right now", 52, {0.f, 0.f}, {800.f, 180.f});
  notice.hide();
  AdManager& ads = root.add<AdManager>();
  ads.novideotext = &notice;
  return ads;
}

// The board's events reach the panels above it. On a build: the title, the reward popup's
// end of the levels, the card of the last win makes way, and the rating prompt every tenth level.
void connect_board_to_panels(Scene& scene, GameControll& game) {
  InfomationPanel& info = required<InfomationPanel>(scene, "InfomationPanel");
  Victorypanel& card = required<Victorypanel>(scene, "Victorypanel");
  Popupthemmepanel& popup = required<Popupthemmepanel>(scene, "Popupthemmepanel");
  RatePanel& rate = required<RatePanel>(scene, "RatePanel");
  SkillPanel& skills = required<SkillPanel>(scene, "SkillPanel");
  // May the player tap: no open panel that blocks the board (the table says which), no win.
  OpenPanels& open = game.node().add<OpenPanels>();
  PausePanel& settings = required<PausePanel>(scene, "PausePanel");
  Shopcontroll& shop = required<Shopcontroll>(scene, "Shopcontroll");
  rate.open_panels = &open;
  settings.open_panels = &open;
  shop.open_panels = &open;
  LevelMap& map = required<LevelMap>(scene, "LevelMap");
  map.open_panels = &open;
  map.progress = &required<Datacontroll>(scene, "Datacontroll");
  DailyPanel& daily = required<DailyPanel>(scene, "DailyPanel");
  daily.open_panels = &open;
  daily.coins = &required<CoinManager>(scene, "CoinManager");
  open.board_blocked_changed.connect([&game](bool blocked) { game.set_board_blocked(blocked); });
  // What the panels reach, handed in once.
  Audio& audio = required<Audio>(scene, "Audio");
  Stylecontroller& style = required<Stylecontroller>(scene, "Stylecontroller");
  UIEffect& coin_fly = required<UIEffect>(scene, "UIEffect");
  CoinManager& coins = required<CoinManager>(scene, "CoinManager");
  settings.audio = &audio;
  settings.symbols = &required<BallSymbols>(scene, "BallSymbols");
  settings.shop = &shop;
  shop.style = &style;
  shop.audio = &audio;
  shop.coins = &coins;
  shop.popup = &popup;
  shop.coin_fly = &coin_fly;
  card.game = &game;
  card.replay_done.connect([&map] { map.Active(true); });
  card.progress = &required<Datacontroll>(scene, "Datacontroll");
  card.audio = &audio;
  card.overlay = &required<BlackPanel>(scene, "BlackPanel");
  card.coin_fly = &coin_fly;
  card.coins = &coins;
  card.popup = &popup;
  card.shop = &shop;
  card.style = &style;
  coins.audio = &audio;
  coin_fly.pool = game.pool;
  // The level test tools are there only where they are wanted.
  if (ChoiseLv* choise = find_behaviour<ChoiseLv>(scene)) {
    choise->progress = card.progress;
    choise->report = &required<TestLevel>(scene, "TestLevel");
  }
  game.level_built.connect([&info, &card, &popup, &rate, &game](int32_t number, GameControll::Built built) {
    info.set_level_text(built == GameControll::Built::kDaily ? std::string("Daily") : "Level " + std::to_string(number));
    // The end card stands only where no level is left: a replay or the daily board built from
    // there takes its place, and it comes back with the level.
    if (built == GameControll::Built::kPastLastLevel)
      popup.ShowLevelsDone();
    else
      popup.HideLevelsDone();
    card.Active(false);
    // Not over the card of a reward still on offer: the prompt comes when the level is rebuilt.
    // A replay is no step along the levels: it never asks.
    if (built == GameControll::Built::kBoard && number % 10 == 0 && game.progress->unclaimed_reward() == 0 &&
        game.replaying() == 0)
      rate.CheckRate();
  });
  game.level_won.connect([&card] { card.Active(true); });
  game.levels_reset.connect([&popup] { popup.ClosePanel(); });
  game.balls_removed.connect([&skills] { skills.OpenRemoveBallTable(false); });
  // The level test tools' report panel is there only where they are.
  if (TestLevel* report = find_behaviour<TestLevel>(scene))
    game.level_checked.connect([report](const std::string& title, std::span<const std::string> faults) {
      report->begin_report(title);
      for (const std::string& fault : faults) report->levelSOS(fault);
      report->end_report();
    });
}

}  // namespace

Bounds tube_bounds(const Column& tube, bool hover) {
  const glm::vec3 base = tube.transform().position();
  Bounds b;
  b.min = base - glm::vec3(kTubeRadius, 0.f, kTubeRadius);
  b.max = base + glm::vec3(kTubeRadius, kTubeHeight, kTubeRadius);
  if (hover) b.max.y = std::max(b.max.y, (tube.Spaw ? tube.Spaw->position().y : base.y + kSpawPos.y) + kBallRadius);
  return b;
}

glm::vec2 interface_bars(glm::ivec2 screen, bool dev_tools) {
  const float scale = CanvasScaler::scale_factor(kReference, UIscaler::match_for(screen), glm::vec2(screen));
  // The level test tools stand on the aid row when they are shown.
  const float bottom = dev_tools ? kBottomBar + kDevStrip : kBottomBar;
  return glm::vec2(kTopBar, bottom) * scale;
}

void build_gameplay_scene(Scene& scene, const GameOptions& options) {
  // The sounds are synthesised on workers while the rest of the scene is built.
  CueBank::main().prepare(Audio::kCueNames);
  static const Look look;  // meshes and materials are shared by every load of the scene
  const LevelLibrary& levels = LevelLibrary::main();

  // The pool comes first: its copies exist before any other controller is created. It holds
  // what the board can hold (the level files are still being read): every tube a level may
  // have, the extra tube, and a full tube's balls on each.
  Node& pool_node = scene.create_node("ObjectPooler");
  ObjectPooler& pool = pool_node.add<ObjectPooler>();

  Datacontroll& progress = scene.create_node("Datacontroll").add<Datacontroll>();
  BallSymbols& ball_symbols = scene.create_node("BallSymbols").add<BallSymbols>();
  Audio& audio = add_audio(scene);
  Backdrop& backdrop = add_camera(scene, dev_tools_wanted(options));
  Watercolor& water = add_water(scene, look, backdrop);
  // After the pool, the backdrop and the water: it dresses them all in the theme in use.
  Stylecontroller& style = scene.create_node("Stylecontroller").add<Stylecontroller>();
  style.BallColor = look.standard().balls();
  style.looks = look.themes;
  style.backdrop = &backdrop;
  style.water = &water;
  style.preparing.connect([&pool](std::span<const std::shared_ptr<Mesh>> meshes) {
    prepare_pooled_balls(pool, meshes);
  });
  style.restyled.connect([&pool, &style](const ThemeLook&) { dress_pooled_board(pool, style); });

  Node& board = scene.create_node("Board");
  Node& row1 = scene.create_node("row1", &board);
  row1.transform().set_local_position(kRow1Pos);
  row1.add<Layout3d>();
  row1.reserve_children(16);
  Node& row2 = scene.create_node("row2", &board);
  row2.transform().set_local_position(kRow2Pos);
  row2.add<Layout3d>();
  row2.reserve_children(16);
  LandscapeRows& landscape = board.add<LandscapeRows>();
  landscape.row1 = &row1.transform();
  landscape.row2 = &row2.transform();

  // Undo's history must exist before the first build, so it is created first.
  ReturnBallControll& undo = scene.create_node("ReturnBallControll").add<ReturnBallControll>();
  GameControll& game = scene.create_node("GameControll").add<GameControll>();
  game.row1 = &row1.transform();
  game.row2 = &row2.transform();
  game.MaxLevel = levels.count();
  game.levels = LevelLibrary::shared();
  game.water = &water;
  game.pool = &pool;
  game.undo = &undo;
  game.progress = &progress;
  game.build_faulty_levels = options.dev;
  undo.game = &game;
  undo.pool = &pool;
  scene.create_node("PlayerController").add<PlayerController>();

  // The pool makes its copies when the scene's build ends, first of all: each tube and ball
  // is handed the board it shows.
  pool.pools = {
      {"column",
       [&game, &audio](Scene& s, Node* p) -> Node& {
         Node& n = make_tube_node(s, p, look);
         Column* tube = n.get<Column>();
         tube->game = &game;
         tube->audio = &audio;
         return n;
       },
       kPooledTubes},
      {"ball",
       [&game, &style, &ball_symbols](Scene& s, Node* p) -> Node& {
         Node& n = make_ball_node(s, p, look);
         Ball* ball = n.get<Ball>();
         ball->game = &game;
         ball->style = &style;
         n.get<BallSymbol>()->symbols = &ball_symbols;
         return n;
       },
       kPooledBalls},
      {"diamonimage", [](Scene& s, Node* p) -> Node& { return make_coin_image(s, p); }, kCoinImages},
  };

  HintControll& hint = scene.create_node("HintControll").add<HintControll>();
  hint.game = &game;
  hint.undo = &undo;
  // The driver's hints are free and its frames wait for the solver; a player's hints cost a
  // rewarded video and no frame of theirs waits.
  hint.test_mode = App::main() && App::main()->options().headless;
  Node& canvas = add_screen(scene, game, undo, hint, style);
  add_victory_screen(scene, game);
  add_aids_screen(scene, canvas, game);
  add_dev_tools_screen(scene, canvas, game, options);
  add_level_fault_screen(scene, canvas, game);
  add_save_notice(scene, canvas);
  add_shop_screen(scene, canvas, style);
  if (Node* overlay_canvas = scene.find("PanelCanvas")) add_level_map_screen(scene, canvas, *overlay_canvas, game);
  add_daily_screen(scene, canvas, game);
  // The settings, rating and shop panels open over the one dark overlay: on its canvas, after it.
  if (Node* overlay_canvas = scene.find("PanelCanvas"))
    for (const char* name : {"PausePanel", "RatePanel", "Shopcontroll", "DailyPanel"})
      if (Node* panel = canvas.find_child(name)) panel->set_parent(overlay_canvas, false);
  TutControll& tutorial = required<TutControll>(scene, "TutControll");
  tutorial.game = &game;
  tutorial.progress = &progress;
  game.tutorial = &tutorial;
  connect_board_to_panels(scene, game);
  AdManager& made = add_ad_manager(scene);
  // The advert policy of the first game scene serves every later one (it is kept across scene
  // changes, and a later copy removes itself): hand in that one.
  AdManager* ads = AdManager::instance ? AdManager::instance : &made;
  game.ads = ads;
  undo.ads = ads;
  hint.ads = ads;
  required<Shopcontroll>(scene, "Shopcontroll").ads = ads;
  scene.create_node("FBCrash").add<FBCrash>();
  // Last, so that its first frame finds every control it reaches.
  // Every button of the game scene clicks with the scene's cue.
  for (Behaviour* b : scene.behaviours())
    if (auto* press = dynamic_cast<ButtonEffect*>(b)) press->audio = &audio;
  DesktopKeys& keys = scene.create_node("DesktopKeys").add<DesktopKeys>();
  keys.game = &game;
  keys.undo = &undo;
}

}  // namespace gt
