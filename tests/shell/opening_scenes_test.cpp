/*
 * Plays the launch from the loading scene through the intro to the game, frame by frame, checking
 * what each stage shows and when the next one opens. Each scene change replaces the active scene,
 * so pointers into a scene are used only while it is active. The intro stops scaled time during
 * its speech, so its moments are measured in unscaled time. The last test drives an animator
 * alone, in a scene of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/animator.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "shell/game_loader.h"
#include "shell/intro_controll.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

// Clearing start_scene makes start() begin at the loading scene instead of going straight to a
// chosen one.
class Opening : public GameFixture {
 protected:
  void SetUp() override { start_scene.clear(); }  // a player's launch
  std::string scene() { return app->scenes().active()->name(); }
  /// Runs frames until the active scene is `name`; the frames it took, or -1 past `limit`.
  int frames_until(const std::string& name, int limit) {
    // The name is checked before each frame runs, so a scene that is already active gives 0.
    for (int n = 0; n <= limit; ++n) {
      if (scene() == name) return n;
      frames(1);
    }
    return -1;
  }
};

TEST_F(Opening, TheLoadingBarShowsNothingForATenthThenFillsAndTheIntroFollows) {
  start(3);
  ASSERT_EQ(scene(), "Loading");
  Image* bar = app->scenes().active()->find("loadingImg")->get<Image>();
  ASSERT_NE(bar, nullptr);
  // What each drawn frame of the loading scene shows (the switch comes after the drawing).
  std::vector<float> fills;
  // `bar` belongs to the loading scene, so the name is checked before it is read. The hook also
  // refers to locals of this test, which is why it is removed once the intro is reached.
  app->set_render_hook([&] {
    if (scene() == "Loading") fills.push_back(bar->fill_amount());
  });
  ASSERT_GE(frames_until("Intro", 120), 0);
  app->set_render_hook({});
  // 0 through the first 0.1 s (the first frame ran in start()), then climbing, full on the
  // last frame.
  ASSERT_GT(fills.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(fills[i], 0.f) << i;
  EXPECT_EQ(fills.back(), 1.f);
  for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
  EXPECT_GT(fills.size(), 8u) << "the bar shows some progress between empty and full";
}

TEST_F(Opening, TheIntroRunsItsTimelineAndOpensTheGameAfterFourteenPointSevenFiveSeconds) {
  start(3);
  ASSERT_GE(frames_until("Intro", 60), 0);
  IntroControll& intro = *IntroControll::instance;
  ASSERT_NE(intro.momAnimator, nullptr);
  const double began = Time::unscaled_time();
  // Runs up to a moment counted from the start of the intro. Scaled time would never arrive, as it
  // stops during the speech. The small tolerance keeps rounding from costing an extra frame.
  auto at = [&](double seconds) {
    while (Time::unscaled_time() - began < seconds - 1e-6) frames(1);
  };
  // The moments sit on either side of each change: the wave starts between 4.9 and 5.1 s, the
  // pause between 7.7 and 7.85 s, and the game opens between 14.7 and 14.85 s.
  at(4.9);
  EXPECT_EQ(intro.momAnimator->state(), "Stand");
  at(5.1);
  EXPECT_EQ(intro.momAnimator->state(), "Wave");
  at(6.9);
  EXPECT_EQ(intro.momAnimator->state(), "Talk");
  at(7.7);
  EXPECT_EQ(Time::time_scale(), 1.f);
  at(7.85);
  EXPECT_EQ(Time::time_scale(), 0.f) << "the world stands still while she speaks";
  at(9.2);
  EXPECT_EQ(Time::time_scale(), 0.f);
  // The text has to keep growing while the time scale is 0, so part of the speech is expected here
  // and the whole of it by 10.85 s.
  const std::string partial = intro.talktext->text();
  EXPECT_FALSE(partial.empty());
  EXPECT_LT(partial.size(), std::string(IntroControll::kSpeech).size());
  at(10.85);
  EXPECT_EQ(Time::time_scale(), 1.f);
  EXPECT_EQ(intro.talktext->text(), IntroControll::kSpeech);
  at(14.7);
  EXPECT_EQ(scene(), "Intro") << "nothing opens before 14.75 s";
  at(14.85);
  EXPECT_EQ(scene(), "GamePlay");
  EXPECT_EQ(Time::time_scale(), 1.f);
  frames(1);
  EXPECT_TRUE(game()._playing);
}

TEST_F(Opening, ATapSkipsTheIntroEvenWhileTheWorldStandsStill) {
  // 2 s falls before the speech's pause and 9 s inside it, where scaled time does not move.
  for (double tap_at : {2.0, 9.0}) {
    SCOPED_TRACE(tap_at);
    start(3);
    ASSERT_GE(frames_until("Intro", 60), 0);
    const double began = Time::unscaled_time();
    while (Time::unscaled_time() - began < tap_at) frames(1);
    app->tap(540.f, 1500.f);
    EXPECT_GE(frames_until("GamePlay", 6), 0) << "the game opens within a few frames";
    EXPECT_EQ(Time::time_scale(), 1.f);
    frames(2);
    EXPECT_TRUE(game()._playing);
    EXPECT_EQ(game().Ballchoise, nullptr) << "the skipping tap does not reach the board";
    // Ends this run, so the next round is a fresh launch.
    app.reset();
  }
}

TEST_F(Opening, TheMotherIsAFigureThatTheAnimatorMoves) {
  start(3);
  ASSERT_GE(frames_until("Intro", 60), 0);
  IntroControll& intro = *IntroControll::instance;
  std::vector<MeshRenderer*> parts;
  intro.Mom->collect_in_children(parts);
  EXPECT_GE(parts.size(), 10u);
  Node* arm = intro.Mom->find_descendant("LeftShoulder");
  ASSERT_NE(arm, nullptr);
  const glm::quat resting = arm->transform().local_rotation();
  intro.momAnimator->set_trigger(IntroControll::kWaveTrigger);
  wait(0.5f);
  // Turns the direction of a hanging arm by the shoulder's rotation. Straight down gives y = -1
  // and level gives 0, so more than 0.5 means over 30 degrees above level.
  const glm::vec3 hand = arm->transform().local_rotation() * glm::vec3(0.f, -1.f, 0.f);
  EXPECT_GT(hand.y, 0.5f) << "the waving arm is raised";
  EXPECT_NE(arm->transform().local_rotation(), resting);
}

// The figures and the balls take a new pose about 30 times a second: a display at 60 Hz draws
// every other frame, and the speech's pause stills them all.
TEST_F(Opening, TheIntroMovesInStepsThatLeaveEveryOtherFrameStill) {
  start(3);
  ASSERT_GE(frames_until("Intro", 60), 0);
  Scene& intro = *app->scenes().active();
  std::vector<Transform*> moving;
  for (const char* name : {"LeftShoulder", "RightShoulder", "Body"})
    if (Node* n = IntroControll::instance->Mom->find_descendant(name)) moving.push_back(&n->transform());
  Node* balls = intro.find("Balls");
  ASSERT_NE(balls, nullptr);
  for (std::size_t i = 0; i < balls->child_count(); ++i) moving.push_back(&balls->child(i).transform());
  Node* kid = IntroControll::instance->Baby ? &IntroControll::instance->Baby->node() : nullptr;
  ASSERT_NE(kid, nullptr);
  if (Node* body = kid->find_descendant("Body")) moving.push_back(&body->transform());
  // Parts that are not found are skipped above, so this count keeps the test from passing with too
  // few of them.
  ASSERT_GE(moving.size(), 9u);
  auto pose = [&] {
    std::vector<glm::mat4> out;
    for (Transform* t : moving) out.push_back(t->local_matrix());
    return out;
  };
  std::vector<std::vector<glm::mat4>> seen{pose()};
  for (int i = 0; i < 120; ++i) {
    frames(1);
    seen.push_back(pose());
  }
  std::vector<int> moved(moving.size(), 0);
  int changed = 0;
  for (std::size_t f = 1; f < seen.size(); ++f) {
    // A frame counts once however many parts moved in it. 120 frames at 60 Hz with 30 poses a
    // second give about 60 changes. Parts stepping on alternate frames would push the count
    // towards 120 and fail the upper bound.
    changed += seen[f] != seen[f - 1];
    for (std::size_t k = 0; k < moving.size(); ++k) moved[k] += seen[f][k] != seen[f - 1][k];
  }
  EXPECT_GE(changed, 55) << "a new pose about every other frame";
  EXPECT_LE(changed, 65);
  // Checked part by part, so that one stuck part cannot hide behind the others.
  for (std::size_t k = 0; k < moving.size(); ++k) EXPECT_GT(moved[k], 10) << "part " << k << " moves";

  // The speech's pause: time stands still and so does every part.
  wait(7.f);
  // About 2 s of frames and 7 s of waiting lead to 9 s into the intro, inside the pause. If time
  // were running, the stillness check below would prove nothing.
  ASSERT_EQ(Time::time_scale(), 0.f);
  const std::vector<glm::mat4> still = pose();
  frames(30);
  EXPECT_EQ(pose(), still);
}

// Each frame lasts 0.5 s, and a state is handed the time since it was entered. Two frames in A
// give 0 and 0.5. The trigger starts B again from 0, and the unknown trigger leaves B running on
// to 1.0.
TEST(AnimatorTest, TriggersSwitchStatesAndAnUnknownTriggerIsAWarning) {
  Log::init({});
  Time::reset();
  Scene scene("anim");
  Animator& a = scene.create_node("rig").add<Animator>();
  std::vector<std::pair<std::string, float>> calls;
  a.add_state("A", [&](float t) { calls.emplace_back("A", t); });
  a.add_state("B", [&](float t) { calls.emplace_back("B", t); });
  a.add_trigger("go", "B");
  scene.flush_created();
  auto frame = [&] {
    Time::begin_frame(0.5f);
    scene.run_start();
    scene.run_frame();
  };
  frame();
  frame();
  a.set_trigger("go");
  frame();
  frame();
  // Empties the log so that the single entry counted next is the warning.
  Log::capture().take();
  a.set_trigger("nothing");
  EXPECT_EQ(Log::capture().take().size(), 1u);
  frame();
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, float>>{{"A", 0.f}, {"A", 0.5f}, {"B", 0.f}, {"B", 0.5f},
                                                               {"B", 1.f}}));
  EXPECT_EQ(a.state(), "B");
  // The clock is global, so it is put back for the tests that follow.
  Time::reset();
}

}  // namespace
}  // namespace gt::test
