/*
 * Checks the press effect on buttons of the running game, and the spin component in a bare scene.
 * The press tests call pointer_down() and pointer_up() on a button directly and follow its local
 * scale: down to 0.9 while held, back to exactly 1 after the release. The spin test starts no
 * game, so it has to advance Time itself before it runs the scene's start and frame passes. Time
 * is global state, which is why that test resets it at both ends.
 */
#include <gtest/gtest.h>

#include "look/button_effect.h"
#include "look/rotate.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_router.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class PressEffect : public GameFixture {};

// Every button of the game screen carries the effect, since the one button builder adds it.
TEST_F(PressEffect, EveryButtonOfTheGameScreenHasIt) {
  start(3);
  int buttons = 0;
  app->scenes().active()->each<Button>([&buttons](Button& b) {
    EXPECT_NE(b.node().get<ButtonEffect>(), nullptr) << b.node().name();
    ++buttons;
  });
  // Without a lower bound the test would also pass if the loop visited no button at all.
  EXPECT_GE(buttons, 3);
}

TEST_F(PressEffect, ShrinksWhilePressedClicksUnderTheSoundSwitchAndGrowsBack) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    // The stored number is inverted: 0 lets the sound play and 1 mutes it. It is set before
    // start() so that the game comes up with it.
    stored = [sound](Preferences& p) { p.set_int("Sound", sound ? 0 : 1); };
    start(3);
    Button& undo = *UiRouter::main().find_shown<Button>("ReturnBTN");
    // Discards the cues of the start, so that the next take holds just what the press caused.
    audio().take_cues();
    undo.pointer_down();
    wait(0.3f);
    EXPECT_NEAR(undo.transform().local_scale().x, 0.9f, 1e-4f);
    EXPECT_NEAR(undo.transform().local_scale().z, 0.9f, 1e-4f);
    auto cues = audio().take_cues();
    EXPECT_EQ(cues, sound ? std::vector<std::string>{"Button"} : std::vector<std::string>{});
    undo.pointer_up(false);  // released off the button: no click, but it grows back
    wait(0.1f);
    // The way back takes longer than 0.1 s but no more than 0.3 s, so this sample falls inside the
    // tween and the one after it at its end.
    const float midway = undo.transform().local_scale().x;
    EXPECT_GT(midway, 0.9f);
    EXPECT_LT(midway, 1.f);
    wait(0.2f);
    EXPECT_EQ(undo.transform().local_scale(), glm::vec3(1.f));
    app.reset();
  }
}

TEST_F(PressEffect, AQuickReleaseTakesOverFromThePressWhereItStands) {
  start(3);
  Button& undo = *UiRouter::main().find_shown<Button>("ReturnBTN");
  undo.pointer_down();
  // Three frames are 0.05 s, so the release comes while the button is still shrinking.
  frames(3);
  undo.pointer_up(false);
  float last = 0.f;
  for (int i = 0; i < 13; ++i) {
    frames(1);
    const float now = undo.transform().local_scale().x;
    // The first pass has no earlier scale to compare with. The 13 frames, about 0.22 s, must also
    // be enough to reach full size.
    if (i > 0) {
      EXPECT_GE(now, last) << "no press tween pulls it back down";
    }
    last = now;
  }
  EXPECT_EQ(undo.transform().local_scale(), glm::vec3(1.f));
}

TEST(Spin, TurnsAHundredDegreesASecondOfScaledTimeAndStopsAtScaleZero) {
  Time::reset();
  Scene scene("spin");
  Node& coin = scene.create_node("coin");
  // The starting tilt of 20 degrees about x gives the test a non-zero angle that the spin has to
  // preserve.
  coin.transform().set_local_rotation(glm::quat(glm::radians(glm::vec3(20.f, 0.f, 0.f))));
  Rotate& spin = coin.add<Rotate>();
  scene.flush_created();
  auto frame = [&] {
    Time::begin_frame(1.f / 60.f);
    scene.run_start();
    scene.run_frame();
  };
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(spin.angle.y, 100.f, 1e-2f);
  EXPECT_NEAR(spin.angle.x, 20.f, 1e-3f) << "x and z stay as they were";
  Time::set_time_scale(0.f);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(spin.angle.y, 100.f, 1e-2f);
  Time::set_time_scale(1.f);
  // Another 240 frames are 4 s, or 400 degrees on top of the first 100. The angle must read 500,
  // not 140.
  for (int i = 0; i < 240; ++i) frame();
  EXPECT_NEAR(spin.angle.y, 500.f, 0.1f) << "not wrapped";
  // With pitch 20 and yaw 500 the forward x is cos 20 * sin 500, about 0.940 * 0.643 = 0.604. This
  // reads the node's rotation, not the component's angle field.
  const glm::vec3 forward = coin.transform().local_rotation() * glm::vec3(0.f, 0.f, 1.f);
  EXPECT_NEAR(forward.x, std::cos(glm::radians(20.f)) * std::sin(glm::radians(500.f)), 1e-3f)
      << "the node turns with the angle";
  Time::reset();
}

}  // namespace
}  // namespace gt::test
