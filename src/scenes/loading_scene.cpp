/*
 * Builds the loading scene on one canvas laid out for 1080 by 1920: the logo, the title, the
 * tagline and a progress bar. Preparation of the sound cues is started first, then the interface
 * is made, and last a GameLoader node receives the bar's fill image. The logo is plain decoration
 * made of sprites and takes no input.
 */
#include "scenes/loading_scene.h"

#include <array>

#include "look/ui_scaler.h"
#include "platform/audio/cue_bank.h"
#include "platform/core/scene.h"
#include "platform/render/backdrop.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "scenes/ui_builder.h"
#include "sound/audio.h"
#include "shell/game_loader.h"

namespace gt {
namespace {

// The logo: three little glass tubes of balls, drawn with interface images only, so the first
// frame needs no 3D work.
void add_logo(UiBuilder& ui, Node& canvas) {
  // First index is the tube from left to right, second the ball from the bottom up.
  const std::array<std::array<glm::vec4, 3>, 3> stacks{{
      {{{0.95f, 0.3f, 0.35f, 1.f}, {0.98f, 0.8f, 0.25f, 1.f}, {0.3f, 0.6f, 0.98f, 1.f}}},
      {{{0.3f, 0.6f, 0.98f, 1.f}, {0.95f, 0.3f, 0.35f, 1.f}, {0.4f, 0.85f, 0.45f, 1.f}}},
      {{{0.4f, 0.85f, 0.45f, 1.f}, {0.3f, 0.6f, 0.98f, 1.f}, {0.98f, 0.8f, 0.25f, 1.f}}},
  }};
  Node& logo = ui.panel("Logo", &canvas, {0.5f, 0.5f}, {0.f, 330.f}, {600.f, 420.f});
  for (int t = 0; t < 3; ++t) {
    // Tube centres at -190, 0 and 190; with 150 units of width, neighbours stand 40 apart.
    const float x = static_cast<float>(t - 1) * 190.f;
    Node& tube = ui.panel("Tube", &logo, {0.5f, 0.5f}, {x, 0.f}, {150.f, 400.f}, glm::vec4(1.f, 1.f, 1.f, 0.22f));
    tube.get<Image>()->set_sprite("pill");
    tube.get<Image>()->set_raycast_target(false);
    for (int b = 0; b < 3; ++b) {
      // Anchored to the tube's bottom edge, at heights 70, 188 and 306. The step of 118 leaves 6
      // units between balls of 112.
      Node& ball = ui.panel("Ball", &tube, {0.5f, 0.f}, {0.f, 70.f + 118.f * static_cast<float>(b)},
                            {112.f, 112.f}, stacks[static_cast<std::size_t>(t)][static_cast<std::size_t>(b)]);
      ball.get<Image>()->set_sprite("circle");
      ball.get<Image>()->set_raycast_target(false);
      ui.icon("Shine", &ball, "circle", {-22.f, 24.f}, {30.f, 30.f})
          .get<Image>()->set_color({1.f, 1.f, 1.f, 0.55f});
    }
  }
}

}  // namespace

// Expects a scene without these nodes, as it creates them unconditionally.
void build_loading_scene(Scene& scene) {
  // The game scene's sounds are synthesised on workers while the loading bar runs.
  CueBank::main().prepare(Audio::kCueNames);
  Node& canvas = scene.create_node("Canvas");
  canvas.add<Canvas>();
  canvas.add<CanvasScaler>().set_reference_resolution({1080.f, 1920.f});
  canvas.add<UIscaler>();
  canvas.add<Backdrop>(glm::vec3{0.45f, 0.62f, 0.92f}, glm::vec3{0.16f, 0.14f, 0.38f}, 0.35f);

  UiBuilder ui(scene);
  add_logo(ui, canvas);
  ui.label("Title", &canvas, "Glass Tubes", 130, {0.f, -40.f}, {1000.f, 170.f});
  Label& tagline = ui.label("Tagline", &canvas, "Sort the colours", 54, {0.f, -160.f}, {900.f, 80.f});
  tagline.set_color({1.f, 1.f, 1.f, 0.8f});

  Node& track = ui.panel("LoadingBar", &canvas, {0.5f, 0.f}, {0.f, 380.f}, {760.f, 64.f},
                         glm::vec4{0.05f, 0.06f, 0.2f, 0.45f});
  track.get<Image>()->set_sprite("pill");
  Node& fill = ui.panel("loadingImg", &track, {0.5f, 0.5f}, {0.f, 0.f}, {740.f, 46.f},
                        glm::vec4{0.45f, 0.92f, 0.75f, 1.f});
  Image& bar = *fill.get<Image>();
  bar.set_sprite("pill");
  // Filled mode makes the fill amount decide how much of the pill shows; it starts at 0 so that
  // the bar is empty until the loader moves it.
  bar.set_filled(true);
  bar.set_fill_amount(0.f);
  Label& loading = ui.label("LoadingText", &canvas, "Loading...", 48, {0.f, 0.f}, {600.f, 80.f});
  // Anchored to the bottom edge like the bar, so the text stays 90 units under it on a screen of
  // another height.
  loading.node().get<Rect>()->set_anchors({0.5f, 0.f}, {0.5f, 0.f});
  loading.node().get<Rect>()->set_anchored_position({0.f, 290.f});

  // Comes last because the loader needs the finished bar image.
  scene.create_node("GameLoader").add<GameLoader>().loadingImg = &bar;
}

}  // namespace gt
