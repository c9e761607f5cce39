#include "scenes/victory_screen.h"

#include <memory>
#include <vector>

#include "board/game_controll.h"
#include "economy/coin_manager.h"
#include "panels/popupthemmepanel.h"
#include "economy/ui_effect.h"
#include "panels/victorypanel.h"
#include "panels/black_panel.h"
#include "look/ui_scaler.h"
#include "platform/core/scene.h"
#include "platform/render/particle_effect.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "scenes/ui_builder.h"

namespace gt {
namespace {

// The counter, popup and coins stay in sight above the overlay and the victory panel.
constexpr int kEconomyCanvasOrder = 30;

constexpr glm::vec4 kOverlay{0.03f, 0.04f, 0.12f, 0.f};
constexpr float kOverlayAlpha = 0.78f;
constexpr glm::vec4 kCard{0.16f, 0.19f, 0.42f, 1.f};
constexpr glm::vec4 kCardInner{0.11f, 0.13f, 0.31f, 1.f};
constexpr glm::vec4 kGold{1.f, 0.80f, 0.22f, 1.f};
constexpr glm::vec4 kRibbon{1.f, 0.55f, 0.2f, 1.f};
constexpr glm::vec4 kClaim{0.3f, 0.82f, 0.38f, 1.f};
constexpr glm::vec4 kNext{0.3f, 0.62f, 1.f, 1.f};
constexpr glm::vec4 kPale{0.82f, 0.86f, 1.f, 1.f};

// The claim button's place on the victory panel (the card stands 40 below the middle): the
// gold it pays is announced in a banner over it, clear of the ribbon, the stars and the texts.
constexpr glm::vec2 kCardAt{0.f, -40.f};
constexpr glm::vec2 kClaimOnCard{0.f, -130.f};
constexpr glm::vec2 kClaimSize{640.f, 190.f};


Node& stretch(Node& n) {
  Rect* rect = n.get<Rect>();
  if (!rect) rect = &n.add<Rect>();
  rect->set_anchors({0.f, 0.f}, {1.f, 1.f});
  rect->set_size_delta({0.f, 0.f});
  rect->set_anchored_position({0.f, 0.f});
  return n;
}

Node& group(Scene& scene, const char* name, Node* parent) { return stretch(scene.create_node(name, parent)); }

/// A scale from 0 to 1 that rests unseen until played by id.
TweenHandle pop_in(std::string_view id, Node& n, float seconds, float delay = 0.f) {
  n.transform().set_local_scale(glm::vec3(0.f));
  return TweenManager::main().register_authored(
      id, n, Tweens::scale(n, 1.f, seconds).from(glm::vec3(0.f)).ease(Ease::kOutBack).delay(delay));
}

Node& add_black_panel(Scene& scene, Node& canvas) {
  Node& black = group(scene, "BlackPanel", &canvas);
  Image& image = black.add<Image>();
  image.set_color(kOverlay);
  black.add<BlackPanel>();
  Image* tint = &image;
  TweenManager::main()
      .register_authored(BlackPanel::kTweenId, black,
                         Tweens::to([tint] { return tint->color().a; },
                                    [tint](float a) {
                                      glm::vec4 c = tint->color();
                                      c.a = a;
                                      tint->set_color(c);
                                    },
                                    kOverlayAlpha, 0.35f)
                             .from(0.f))
      // Playing it shows the overlay, whoever plays it; once faded out it stops covering the
      // screen.
      .on_start([node = &black] { node->show(); })
      .on_rewind([node = &black] { node->hide(); });
  if (UIscaler* scaler = canvas.get<UIscaler>()) scaler->BlackPanel = &black;
  return black;
}

ParticleDef confetti() {
  // In the canvas's reference pixels: it bursts up from the top of the card and rains down.
  ParticleDef def;
  def.style = ParticleStyle::Confetti;
  def.max_particles = 120;
  def.burst = 110;
  def.lifetime_min = 1.4f;
  def.lifetime_max = 2.4f;
  def.speed_min = 900.f;
  def.speed_max = 1900.f;
  def.spread_degrees = 65.f;
  def.gravity = 1500.f;
  def.drag = 1.6f;
  def.size = 26.f;
  def.end_size = 0.8f;
  def.colors = {{1.f, 0.84f, 0.25f, 1.f}, {0.98f, 0.36f, 0.45f, 1.f}, {0.36f, 0.82f, 1.f, 1.f},
                {0.45f, 0.92f, 0.5f, 1.f}, {0.8f, 0.5f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}};
  return def;
}

void add_victory_panel(Scene& scene, Node& canvas) {
  UiBuilder ui(scene);
  Node& root = group(scene, "Victorypanel", &canvas);
  root.hide();
  Victorypanel& panel = root.add<Victorypanel>();

  Node& burst = ui.panel("Confetti", &root, {0.5f, 0.5f}, {0.f, 440.f}, {10.f, 10.f});
  burst.add<ParticleEffect>(confetti());

  Node& card = ui.panel("Card", &root, {0.5f, 0.5f}, kCardAt, {860.f, 980.f});
  // Played back at the close, the card takes the panel away with it.
  TweenHandle victory = pop_in("victory", card, 0.55f).on_rewind([&root] { root.hide(); });

  ui.icon("Glow", &card, "glow", {0.f, 430.f}, {1100.f, 760.f})
      .get<Image>()->set_color({1.f, 0.78f, 0.3f, 0.45f});
  ui.panel("Frame", &card, {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 980.f}, kCard);
  ui.panel("Inner", &card, {0.5f, 0.5f}, {0.f, -60.f}, {760.f, 720.f}, kCardInner);

  Node& ribbon = ui.panel("Ribbon", &card, {0.5f, 0.5f}, {0.f, 470.f}, {720.f, 170.f}, kRibbon);
  ribbon.get<Image>()->set_sprite("pill");
  ui.label("Title", &ribbon, "Victory!", 104, {0.f, 4.f}, {680.f, 150.f});

  const struct {
    glm::vec2 at;
    float size;
  } stars[] = {{{-200.f, 250.f}, 170.f}, {{0.f, 290.f}, 220.f}, {{200.f, 250.f}, 170.f}};
  for (std::size_t i = 0; i < std::size(stars); ++i)
    panel.StarImages[i] = ui.icon("WinStar" + std::to_string(i + 1), &card, "star", stars[i].at,
                                  {stars[i].size, stars[i].size}).get<Image>();

  panel.LevelLabel = &ui.label("WonLevelText", &card, "Level 1", 64, {0.f, 140.f}, {700.f, 80.f});
  panel.LevelLabel->set_color(kPale);
  Label& praise = ui.label("PraiseText", &card, "Every tube sorted!", 44, {0.f, 78.f}, {700.f, 60.f});
  praise.set_color({0.7f, 0.75f, 0.95f, 1.f});
  panel.MovesLabel = &ui.label("MovesResultText", &card, "", 56, {0.f, 14.f}, {760.f, 70.f});
  panel.MovesLabel->set_color(kGold);

  Node& claim = ui.button("ClaimpThemeOrGold", &card, {0.5f, 0.5f}, kClaimOnCard, kClaimSize, kClaim);
  ui.icon("ClaimCoin", &claim, "coin", {-220.f, 4.f}, {116.f, 116.f});
  panel.ClaimLabel = &ui.label("ClaimText", &claim, "Claim gold", 70, {60.f, 4.f}, {400.f, 120.f});
  panel.ClaimBTN = claim.get<Button>();
  claim.get<Button>()->on_click.add([&panel] { panel.ClaimpThemeOrGold(); });

  Node& next = ui.button("NextLevelBTN", &card, {0.5f, 0.5f}, {0.f, -340.f}, {640.f, 160.f}, kNext);
  panel.NextLabel = &ui.label("NextText", &next, "Next level", 66, {-30.f, 2.f}, {440.f, 110.f});
  ui.icon("NextIcon", &next, "play", {215.f, 2.f}, {70.f, 70.f});
  panel.NextLevelBTN = next.get<Button>();
  next.get<Button>()->on_click.add([&panel] { panel.go_on(); });
  // The next-level control comes in as the sequence ends, and only then takes presses.
  pop_in("victorybtn", next, 0.4f, 1.55f).on_complete([&panel] { panel.interactableButton(true); });
  victory.on_start([] { Tweens::restart_by_id("victorybtn"); });
}

Node& add_counter(Scene& scene, Node& canvas) {
  UiBuilder ui(scene);
  Node& counter = ui.panel("CoinManager", &canvas, {0.5f, 1.f}, {0.f, -330.f}, {330.f, 100.f},
                           glm::vec4(0.06f, 0.07f, 0.18f, 0.72f));
  counter.get<Image>()->set_sprite("pill");
  counter.get<Image>()->set_raycast_target(false);
  Node& icon = ui.icon("CoinIcon", &counter, "coin", {-115.f, 0.f}, {100.f, 100.f});
  Label& text = ui.label("CoinText", &counter, "0", 62, {35.f, 0.f}, {230.f, 90.f});
  text.set_color(kGold);
  CoinManager& coins = counter.add<CoinManager>();
  coins.CoinText = &text;
  TweenManager::main().register_authored(
      CoinManager::kPulseTweenId, counter,
      Tweens::scale(counter, 1.f, 0.35f).from(glm::vec3(1.3f)).ease(Ease::kOutBack));
  return icon;
}

// The popup's graphics fade in with its entrance and out as it is played back, each from its
// own colour's alpha.
TweenHandle fade_in(Node& body, const std::vector<Graphic*>& graphics, float seconds) {
  struct Fade {
    std::vector<Graphic*> graphics;
    std::vector<float> alphas;
    float shown = 1.f;
  };
  auto fade = std::make_shared<Fade>();
  fade->graphics = graphics;
  for (Graphic* g : graphics) {
    fade->alphas.push_back(g->color().a);
    // Unseen until the entrance plays, which starts a frame after the popup is shown.
    g->set_color({glm::vec3(g->color()), 0.f});
  }
  fade->shown = 0.f;
  return Tweens::to([fade] { return fade->shown; },
                    [fade](float a) {
                      fade->shown = a;
                      for (std::size_t i = 0; i < fade->graphics.size(); ++i) {
                        glm::vec4 c = fade->graphics[i]->color();
                        c.a = fade->alphas[i] * a;
                        fade->graphics[i]->set_color(c);
                      }
                    },
                    1.f, seconds)
      .from(0.f)
      .ease(Ease::kLinear)
      .target(body);
}

void add_popup(Scene& scene, Node& canvas, GameControll& game) {
  UiBuilder ui(scene);
  Node& root = group(scene, "Popupthemmepanel", &canvas);
  Popupthemmepanel& popup = root.add<Popupthemmepanel>();

  // Between the counter and the middle of the screen: the counter stays in sight.
  Node& body = ui.panel("PopupBody", &root, {0.5f, 0.5f}, {0.f, 250.f}, {600.f, 520.f});
  TweenManager::main().register_authored(
      Popupthemmepanel::kTweenId, body,
      Tweens::scale(body, 1.f, 0.3f).from(glm::vec3(0.4f)).ease(Ease::kOutBack));
  // The halo is a sibling drawn behind the picture; it shows and hides with it.
  Node& halo = ui.panel("PopupHalo", &body, {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 520.f}, kGold);
  Node& face = ui.panel("PopupFace", &halo, {0.5f, 0.5f}, {0.f, 0.f}, {570.f, 490.f}, glm::vec4(0.13f, 0.15f, 0.36f, 1.f));
  Node& shine = ui.icon("PopupShine", &halo, "glow", {0.f, 60.f}, {540.f, 400.f});
  shine.get<Image>()->set_color({1.f, 0.8f, 0.3f, 0.55f});
  Node& picture = ui.panel("ThemeImage", &body, {0.5f, 0.5f}, {0.f, 60.f}, {250.f, 250.f});
  picture.add<Image>().set_sprite("coin");
  Label& text = ui.label("PopupText", &picture, "", 92, {0.f, -225.f}, {540.f, 120.f});
  text.set_color(kGold);
  popup.ThemeImage = &picture;
  popup.Halo = &halo;
  popup.PopupText = &text;
  picture.hide();
  halo.hide();
  // Played back it is gone before the popup hides itself (0.25 s later): no cut.
  TweenManager::main().register_authored(
      Popupthemmepanel::kTweenId, body,
      fade_in(body, {halo.get<Image>(), face.get<Image>(), shine.get<Image>(), picture.get<Image>(), &text}, 0.22f));

  auto place = [](Node& n, glm::vec2 at, glm::vec2 size) { return PopupPlace{n.get<Rect>(), at, size}; };
  popup.card_layout = {place(body, {0.f, 250.f}, {600.f, 520.f}), place(halo, {0.f, 0.f}, {600.f, 520.f}),
                       place(face, {0.f, 0.f}, {570.f, 490.f}), place(shine, {0.f, 60.f}, {540.f, 400.f}),
                       place(picture, {0.f, 60.f}, {250.f, 250.f}), place(text.node(), {0.f, -225.f}, {540.f, 120.f})};
  // The banner: the coin on the left, the amount beside it.
  const glm::vec2 banner{kClaimSize.x + 20.f, kClaimSize.y + 10.f};
  popup.banner_layout = {place(body, kCardAt + kClaimOnCard, banner), place(halo, {0.f, 0.f}, banner),
                         place(face, {0.f, 0.f}, banner - 30.f), place(shine, {-200.f, 0.f}, {300.f, 200.f}),
                         place(picture, {-210.f, 0.f}, {150.f, 150.f}), place(text.node(), {300.f, 0.f}, {400.f, 120.f})};

  root.hide();

  // Apart from the popup, so it stays once the popup has gone.
  Node& done = ui.panel("LevelsDone", &canvas, {0.5f, 0.5f}, {0.f, -260.f}, {800.f, 420.f}, kCard);
  ui.label("LevelsDoneText", &done, "Well played!", 72, {0.f, 100.f}, {740.f, 100.f});
  Node& again = ui.button("ResetALlLevel", &done, {0.5f, 0.5f}, {0.f, -70.f}, {640.f, 170.f}, kRibbon);
  ui.icon("AgainIcon", &again, "restart", {-220.f, 0.f}, {100.f, 100.f});
  ui.label("AgainText", &again, "Start again", 66, {50.f, 2.f}, {440.f, 120.f});
  again.get<Button>()->on_click.add([&game] { game.ResetALlLevel(); });
  popup.LevelsDone = &done;
  done.hide();
}

void add_coin_fly(Scene& scene, Node& canvas, Node& counter_icon) {
  UiBuilder ui(scene);
  Node& layer = group(scene, "CoinLayer", &canvas);
  // The coins appear at the claim button and scatter around it before they fly.
  Node& from = ui.panel("coinParent", &layer, {0.5f, 0.5f}, {0.f, -90.f}, {10.f, 10.f});
  Node& low = ui.panel("botLeft", &layer, {0.5f, 0.5f}, {-300.f, -300.f}, {10.f, 10.f});
  Node& high = ui.panel("topRight", &layer, {0.5f, 0.5f}, {300.f, 160.f}, {10.f, 10.f});
  UIEffect& effect = layer.add<UIEffect>();
  effect.coinParent = &from.transform();
  effect.botLeft = &low.transform();
  effect.topRight = &high.transform();
  effect.target = &counter_icon.transform();
}

Node& add_canvas(Scene& scene, const char* name, int order) {
  Node& n = scene.create_node(name);
  n.add<Canvas>().set_sort_order(order);
  n.add<CanvasScaler>().set_reference_resolution({1080.f, 1920.f});
  n.add<UIscaler>();
  return n;
}

}  // namespace

void add_victory_screen(Scene& scene, GameControll& game) {
  // A canvas of their own puts the overlay over every control of the game screen, whichever
  // screen built them and in whatever order.
  Node& panels = add_canvas(scene, "PanelCanvas", kOverlayCanvasOrder);
  add_black_panel(scene, panels);
  add_victory_panel(scene, panels);

  Node& top = add_canvas(scene, "EconomyCanvas", kEconomyCanvasOrder);
  Node& icon = add_counter(scene, top);
  add_popup(scene, top, game);
  add_coin_fly(scene, top, icon);
}

}  // namespace gt
