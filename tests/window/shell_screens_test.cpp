// The shell's screens as a player sees them: the settings panel, the rating card and the
// intro's characters, drawn in a real window and read back. With GT_SHOT_DIR set, each case
// also writes its frame there as a PNG (for looking at the screens by eye).

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "board/game_controll.h"
#include "levels/level_library.h"
#include "look/game_icons.h"
#include "platform/app/app.h"
#include "platform/app/window/game_window.h"
#include "platform/app/window/window.h"
#include "platform/core/screen.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_readback.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/draw/ui_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_router.h"
#include "scenes/game_setup.h"
#include "platform/ui/label.h"
#include "shell/intro_controll.h"
#include "panels/pause_panel.h"
#include "panels/rate_panel.h"
#include "support/scratch_dir.h"
#include "support/window_fixture.h"
#include "support/screen_box.h"

namespace gt {
namespace {

constexpr glm::ivec2 kWindow{540, 960};

float distance(glm::u8vec4 p, glm::vec3 c) { return glm::distance(glm::vec3(p.r, p.g, p.b), c * 255.f); }

class ShellScreens : public test::WindowFixture<ShellScreens> {
 protected:
  static AppOptions options(const test::ScratchDir& data, const char* scene,
                            std::string assets = std::string(GT_SOURCE_DIR) + "/tests/board/levels") {
    return test::window_game_options(data, std::move(assets), scene);
  }
  static void SetUpTestSuite() {
    test::ScratchDir scratch;
    // Kept open for the whole run, as the other window suites do (Mesa stays loaded).
    open_window(options(scratch, "GamePlay"));
  }
  void start(const char* scene, std::string assets = std::string(GT_SOURCE_DIR) + "/tests/board/levels") {
    start_game(options(data_, scene, std::move(assets)), at_level(9), 2);
  }

  test::ScratchDir data_;
};

TEST_F(ShellScreens, TheSettingsPanelIsDrawnWithItsSwitchesInTheirColours) {
  start("GamePlay");
  ASSERT_EQ(UiRouter::main().click("OpenPause"), UiCommand::kDone);
  UiRouter::main().set_toggle("Vibratetoggle", false);
  frames(40);
  shoot("settings");
  PausePanel& panel = *PausePanel::instance;
  // The card body, between the rows, is the card's near-white.
  ScreenRect card = Rect::screen_rect_of(*panel.Pausetable);
  EXPECT_LT(distance(pixel({card.min.x + card.size().x * 0.06f, card.center().y}), {0.96f, 0.97f, 1.f}), 40.f);
  // Each switch's pill, left of its knob when on and right of it when off.
  auto pill_at = [&](Node* bg, float side) {
    ScreenRect r = Rect::screen_rect_of(*bg);
    return pixel({r.center().x + side * r.size().x * 0.36f, r.center().y});
  };
  EXPECT_LT(distance(pill_at(panel.Bgsound, -1.f), glm::vec3(panel.OnColor)), 60.f);
  EXPECT_LT(distance(pill_at(panel.Bgmusic, -1.f), glm::vec3(panel.OnColor)), 60.f);
  EXPECT_LT(distance(pill_at(panel.Bgvirate, 1.f), glm::vec3(panel.OffColor)), 60.f);
  EXPECT_LT(distance(pill_at(panel.Bgsymbols, 1.f), glm::vec3(panel.OffColor)), 60.f) << "symbols are off at first";
  glm::u8vec4 knob = pixel(Rect::screen_rect_of(panel.Bgsound->child(0)).center());
  EXPECT_GT(knob.r + knob.g + knob.b, 700) << "the white knob sits on the right of an on switch";
}

TEST_F(ShellScreens, TheShopIsDrawnAboveTheDarkOverlay) {
  start("GamePlay");
  ASSERT_EQ(UiRouter::main().click("ShopBTN"), UiCommand::kDone);
  frames(60);
  shoot("shop");
  Node* ribbon = app_->scenes().active()->find("ShopRibbon");
  ASSERT_NE(ribbon, nullptr);
  const ScreenRect r = Rect::screen_rect_of(*ribbon);
  // Above the title, the ribbon's own pink at full strength: not dimmed by the overlay.
  EXPECT_LT(distance(pixel({r.center().x, r.min.y + r.size().y * 0.15f}), {0.95f, 0.35f, 0.55f}), 45.f);
}

TEST_F(ShellScreens, TheRatingCardIsDrawnWithUnlitStars) {
  start("GamePlay", GT_ASSETS_DIR);  // a real tenth level (the board set ends at 9)
  Preferences::main().set_int("jsud", 10);
  GameControll::instance->Runlevel();
  frames(40);
  shoot("rating");
  RatePanel& panel = *RatePanel::instance;
  ScreenRect card = Rect::screen_rect_of(panel._RateTable->node());
  EXPECT_GT(card.size().x, 400.f) << "the card has scaled in";
  EXPECT_LT(distance(pixel({card.min.x + card.size().x * 0.05f, card.center().y}), {0.96f, 0.97f, 1.f}), 40.f);
  glm::u8vec4 star = pixel(Rect::screen_rect_of(panel.starbtns[2]->node()).center());
  EXPECT_LT(distance(star, glm::vec3(panel.hidecolor) * 0.9f), 50.f) << "a grey, unlit star";
  UiRouter::main().click("Star4");
  frames(2);
  star = pixel(Rect::screen_rect_of(panel.starbtns[2]->node()).center());
  EXPECT_GT(star.r, 200);
  EXPECT_GT(star.r, star.b + 100) << "a lit star is gold";
}

TEST_F(ShellScreens, TheIntroDrawsTheMotherAndHerSpeech) {
  start("Intro");
  frames(60 * 9);  // into the speech: the bubble is open, the text half written
  shoot("intro");
  IntroControll& intro = *IntroControll::instance;
  Node* face = intro.Mom->find_descendant("Face");
  ASSERT_NE(face, nullptr);
  glm::vec2 at(Camera::main()->world_to_screen_point(face->transform().position(), Screen::size()));
  EXPECT_LT(distance(pixel(at), {1.f, 0.82f, 0.68f}), 70.f) << "her face, lit";
  Node* dress = intro.Mom->find_descendant("Dress");
  glm::vec2 dress_at(Camera::main()->world_to_screen_point(dress->transform().position() + glm::vec3(0.f, 0.3f, 0.3f), Screen::size()));
  glm::u8vec4 d = pixel(dress_at);
  EXPECT_GT(d.r, d.g + 80) << "her red dress";
  ScreenRect bubble = Rect::screen_rect_of(*app_->scenes().active()->find("SpeechBubble"));
  EXPECT_GT(bubble.size().x, 300.f) << "the bubble is open";
  EXPECT_LT(distance(pixel({bubble.min.x + bubble.size().x * 0.08f, bubble.center().y}), glm::vec3(1.f)), 40.f);
  const std::string said = intro.talktext->text();
  EXPECT_FALSE(said.empty());
}

TEST_F(ShellScreens, TheIntroFitsTheMotherAndHerWholeLineOnEveryScreenShape) {
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(420, 980), kWindow}) {
    SCOPED_TRACE(size.x);
    start("Intro");
    SDL_SetWindowSize(window_->window().sdl(), size.x, size.y);
    for (int i = 0; i < 100 && window_->drawable_size() != size; ++i) SDL_Delay(10);
    frames(1);
    window_->present();  // the GL surface takes the window's new size at a swap
    frames(60 * 11);  // the line is whole, the bubble still open
    ASSERT_EQ(Screen::size(), size);
    shoot("intro_" + std::to_string(size.x) + "x" + std::to_string(size.y));
    IntroControll& intro = *IntroControll::instance;
    const ScreenRect bubble = Rect::screen_rect_of(*app_->scenes().active()->find("SpeechBubble"));
    EXPECT_GE(bubble.min.x, 0.f);
    EXPECT_GE(bubble.min.y, 0.f);
    EXPECT_LE(bubble.max.x, static_cast<float>(size.x));
    EXPECT_LE(bubble.max.y, static_cast<float>(size.y));
    for (const char* name : {"Face", "Hair", "Bun"}) {
      const ScreenRect head = test::projected(*intro.Mom->find_descendant(name)->get<MeshRenderer>());
      EXPECT_GE(head.min.x, 0.f) << name;
      EXPECT_GE(head.min.y, bubble.max.y) << name << " under the bubble, not behind it";
      EXPECT_LE(head.max.x, static_cast<float>(size.x)) << name;
      EXPECT_LE(head.max.y, static_cast<float>(size.y)) << name;
    }
    // Beside the text, in from both rounded ends of the bubble, the bubble's own white.
    ASSERT_EQ(intro.talktext->text(), IntroControll::kSpeech);
    const ScreenRect line = intro.talktext->screen_rect();
    int dark = 0;
    for (float side : {0.f, 1.f})
      for (float in = 0.025f; in <= 0.06f; in += 0.005f)
        for (float y = line.min.y; y < line.max.y; y += 2.f) {
          const float x = bubble.min.x + bubble.size().x * (side == 0.f ? in : 1.f - in);
          const glm::u8vec4 p = pixel({x, y});
          if (p.r + p.g + p.b < 450) ++dark;
        }
    EXPECT_EQ(dark, 0) << "the text keeps off the bubble's edges";
    TearDown();
  }
}

}  // namespace
}  // namespace gt
