/*
 * Runs the tween system on a simulated clock and checks values, callbacks and handles after known
 * numbers of frames. Tests build tweens through Tweens, step time with frames(), and look at what
 * the setters wrote. They share the global Time and TweenManager::main(), which the fixture resets
 * and clears around each test. Many setters and callbacks capture test locals by reference, so
 * such a tween must be finished, killed or cleared before anything updates it past the life of
 * those locals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"

namespace gt {
namespace {

// Durations in these tests are mostly whole numbers of such frames, for example 0.25 s = 15 and
// 0.5 s = 30, so the checks can fall right on a tween's end.
constexpr float kFrame = 1.f / 60.f;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    TweenManager::main().clear();
    Time::begin_frame(kFrame);  // tweens below are made during this frame
  }
  // The locals of the test body are already gone here, so leftover tweens that captured them have
  // to be dropped before another update can call their setters.
  void TearDown() override {
    TweenManager::main().clear();
    Time::reset();
  }
  // One frame of the loop as far as tweens go.
  static void frames(int count = 1) {
    // The clock moves first, so that the update works with the time of the frame just begun.
    for (int i = 0; i < count; ++i) {
      Time::begin_frame(kFrame);
      TweenManager::main().update();
    }
  }

  // Destroyed with the fixture, after TearDown has cleared the tweens that point at its nodes.
  Scene scene{"tweens"};
};

TEST_F(TweenTest, FloatTweenReadsItsStartAtTheFirstUpdateAndEndsOnTime) {
  float value = 1.f;
  std::vector<std::string> log;
  TweenHandle h = Tweens::to([&] { return value; }, [&](float v) { value = v; }, 4.f, 0.25f)
                      .ease(Ease::kLinear)
                      .on_start([&] { log.push_back("start@" + std::to_string(value)); })
                      .on_complete([&] { log.push_back("complete"); });
  value = 2.f;  // changed after the call, before the first update: this is the start
  // Still the frame of creation, so this update neither moves the value nor runs on_start.
  TweenManager::main().update();
  EXPECT_EQ(value, 2.f) << "a tween does not move in the frame it was made";
  EXPECT_TRUE(log.empty());

  // The first moving frame reads the start, 2, and covers 1/15 of the distance to 4, which gives
  // about 2.133.
  frames(1);
  EXPECT_NEAR(value, 2.f + 2.f * (1.f / 15.f), 1e-4f);
  frames(13);
  EXPECT_TRUE(h.is_valid());
  frames(1);  // 15 frames of 1/60 s = 0.25 s
  EXPECT_EQ(value, 4.f);
  EXPECT_FALSE(h.is_valid());
  // on_start runs before the first write, so it logs the untouched 2 and not 2.133.
  EXPECT_EQ(log, (std::vector<std::string>{"start@2.000000", "complete"}));
  frames(5);
  EXPECT_EQ(log.size(), 2u) << "a finished tween stays finished";
  EXPECT_EQ(TweenManager::main().live_count(), 0u);
}

TEST_F(TweenTest, EveryEaseLandsOnItsEndFromANonZeroStart) {
  for (int i = 0; i < kEaseCount; ++i) {
    const auto ease = static_cast<Ease>(i);
    // The setter holds a reference to this loop variable. The tween lasts 60 frames and 45 + 15
    // are run below, so it is finished before the variable goes out of scope.
    float value = 0.f;
    Tweens::value(2.f, 5.f, 1.f, [&](float v) { value = v; }).ease(ease);
    frames(45);
    // The curve scales the distance, not the end value, at every point.
    EXPECT_NEAR(value, 2.f + 3.f * ease_value(ease, 0.75f), 2e-3f) << ease_name(ease);
    frames(15);
    EXPECT_EQ(value, 5.f) << ease_name(ease);
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  float value = 0.f;
  Tweens::value(0.f, 1.f, 1.f, [&](float v) { value = v; });
  // Halfway through, OutQuad gives 1 - 0.5^2 = 0.75, where a linear default would give 0.5.
  frames(30);
  EXPECT_NEAR(value, 0.75f, 1e-3f);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartAfterTheDelay) {
  Node& n = scene.create_node("n");
  Tweens::local_move_y(n, 10.f, 0.5f).delay(0.5f).ease(Ease::kLinear);
  // The delay lasts 30 frames. Moving the node after 15 of them shows that the start is taken at
  // the end of the delay (y = 4) and not at the call (y = 0).
  frames(15);
  n.transform().set_local_position({3.f, 4.f, 5.f});  // moved during the delay
  frames(15);
  EXPECT_NEAR(n.transform().local_position().y, 4.f, 1e-4f) << "the delay just ended";
  frames(15);
  EXPECT_NEAR(n.transform().local_position().y, 7.f, 1e-3f) << "halfway from 4 to 10";
  EXPECT_EQ(n.transform().local_position().x, 3.f) << "other axes are left alone";
  frames(15);
  EXPECT_EQ(n.transform().local_position(), glm::vec3(3.f, 10.f, 5.f));
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroUnscaledOnesDoNot) {
  float scaled = 0.f;
  float unscaled = 0.f;
  Tweens::value(0.f, 1.f, 0.5f, [&](float v) { scaled = v; }).ease(Ease::kLinear);
  Tweens::value(0.f, 1.f, 0.5f, [&](float v) { unscaled = v; })
      .ease(Ease::kLinear)
      .delay(0.25f)
      .unscaled();
  // From here only the unscaled tween advances: 15 frames of delay, 15 to reach 0.5 and 15 more to
  // reach 1.
  Time::set_time_scale(0.f);
  frames(15);
  EXPECT_EQ(scaled, 0.f);
  EXPECT_EQ(unscaled, 0.f) << "the delay counts real time too";
  frames(15);
  EXPECT_EQ(scaled, 0.f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
  frames(15);
  EXPECT_EQ(unscaled, 1.f);
  Time::set_time_scale(1.f);
  // No scaled time passed during the freeze, so the other tween still needs its full 0.5 s.
  frames(30);
  EXPECT_EQ(scaled, 1.f);
}

TEST_F(TweenTest, YoyoLoopsGoBackAndForthForever) {
  Node& hand = scene.create_node("hand");
  hand.transform().set_local_position({0.f, -0.732f, 0.f});
  bool completed = false;
  Tweens::local_move_y(hand, -0.9f, 1.f)
      .ease(Ease::kLinear)
      .loops(kEndless, LoopType::kYoyo)
      .on_complete([&] { completed = true; });
  const float low = -0.9f;
  const float high = -0.732f;
  // Odd loops run from high to low and even loops back again. At 1.5 s the second loop is halfway
  // back, at (-0.9 - 0.732) / 2 = -0.816.
  const float y[] = {low, (low + high) / 2, high, low, high};  // at 1, 1.5, 2, 3, 4 s
  // Frames between one sample and the next, not totals: they add up to 60, 90, 120, 180 and 240.
  const int at[] = {60, 30, 30, 60, 60};
  for (int i = 0; i < 5; ++i) {
    frames(at[i]);
    EXPECT_NEAR(hand.transform().local_position().y, y[i], 1e-3f) << "step " << i;
  }
  // Ten more seconds are ten more loops; the bounds below catch a drift or an overshoot that
  // builds up from loop to loop.
  frames(600);
  EXPECT_FALSE(completed);
  EXPECT_GE(hand.transform().local_position().y, low - 1e-4f);
  EXPECT_LE(hand.transform().local_position().y, high + 1e-4f);
}

TEST_F(TweenTest, RestartLoopsJumpBackAndCompleteOnceAfterTheLast) {
  float value = 0.f;
  int completed = 0;
  Tweens::value(0.f, 1.f, 0.5f, [&](float v) { value = v; })
      .ease(Ease::kLinear)
      .loops(2)
      .on_complete([&] { ++completed; });
  // Frame 30 is the border between the loops. The value written there belongs to the new loop, 0,
  // and not to the old one, 1; after the last loop there is no new one, so the value stays at 1.
  frames(30);
  EXPECT_NEAR(value, 0.f, 1e-3f) << "the second loop begins at the start again";
  frames(15);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  frames(15);
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsOnCompleteOnce) {
  float value = 0.f;
  std::vector<std::string> log;
  TweenHandle h = Tweens::to([&] { return value; }, [&](float v) { value = v; }, 150.f, 1.f)
                      .on_start([&] { log.push_back("start"); })
                      .on_update([&] { log.push_back("update"); })
                      .on_complete([&] {
                        // Logging comes before the nested complete(), so a second run of this
                        // callback would show as an extra entry. h is captured by reference and
                        // has been assigned by the time this runs.
                        log.push_back("complete");
                        h.complete();  // a finished tween has nothing left to finish
                      });
  value = 20.f;
  h.complete();  // before its first update: it starts, then ends
  EXPECT_EQ(value, 150.f);
  // Completing early keeps the normal callback order, with a single update for the jump to the
  // end, and all of it happens inside the call without waiting for a frame.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "complete"}));
  EXPECT_FALSE(h.is_valid());
  h.complete();
  frames(90);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(value, 150.f);
}

TEST_F(TweenTest, CompleteEndsAnEndlessLoopAtItsEnd) {
  float value = 0.f;
  int completed = 0;
  TweenHandle h = Tweens::value(0.f, 1.f, 1.f, [&](float v) { value = v; })
                      .loops(kEndless, LoopType::kYoyo)
                      .on_complete([&] { ++completed; });
  // After 1.5 s the yoyo is on its way back to 0. complete() still lands on the forward end, 1,
  // whichever way the current loop runs.
  frames(90);
  h.complete();
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(completed, 1);
  frames(60);
  EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, KillDropsTheTweenWithoutCallbacksAndStaleHandlesStayHarmless) {
  Node& n = scene.create_node("n");
  int calls = 0;
  TweenHandle first = Tweens::local_move(n, {1.f, 0.f, 0.f}, 1.f).on_update([&] { ++calls; });
  frames(10);
  const float x = n.transform().local_position().x;
  first.kill();
  EXPECT_FALSE(first.is_valid());
  // Taken after the kill, so the check below sees callbacks that come later, whatever the number
  // before.
  const int calls_at_kill = calls;
  frames(10);
  EXPECT_EQ(n.transform().local_position().x, x);
  EXPECT_EQ(calls, calls_at_kill);

  // The pool hands the slot to a new tween; the old handle must not reach it.
  TweenHandle second = Tweens::local_move(n, {0.f, 2.f, 0.f}, 0.5f);
  // If the old handle reached the new tween, kill() would drop it, and a 5 s delay would leave it
  // unfinished after the frames below.
  first.kill();
  first.complete();
  first.ease(Ease::kInBounce).delay(5.f);
  EXPECT_TRUE(second.is_valid());
  // 0.5 s takes 30 frames; this leaves one to spare.
  frames(31);
  EXPECT_EQ(n.transform().local_position(), glm::vec3(0.f, 2.f, 0.f));
}

// A behaviour with a bare field, used to tie a tween to the life of a component through target()
// instead of to a node.
class Counter : public Behaviour {
 public:
  float value = 0.f;
};

TEST_F(TweenTest, TweenOfADestroyedTargetBecomesInert) {
  Node& ball = scene.create_node("ball");
  Node& owner = scene.create_node("owner");
  Counter& counter = owner.add<Counter>();
  scene.flush_created();
  int callbacks = 0;
  TweenHandle move = Tweens::move(ball, {0.f, 5.f, 0.f}, 1.f)
                         .on_update([&] { ++callbacks; })
                         .on_complete([&] { ++callbacks; });
  // The accessors hold a bare pointer that tells the manager nothing about its life.
  // target(counter) makes that link; without it the tween would go on calling them after the
  // behaviour is gone.
  Counter* raw = &counter;
  TweenHandle count = Tweens::to([raw] { return raw->value; }, [raw](float v) { raw->value = v; },
                                 10.f, 1.f)
                          .target(counter)
                          .on_complete([&] { ++callbacks; });
  frames(10);
  const int before = callbacks;
  // Both targets go away in mid-tween. The handles are checked before another update runs, so they
  // must turn invalid with their target and not at the next frame.
  ball.destroy();
  owner.destroy();
  scene.run_destroyed();
  EXPECT_FALSE(move.is_valid());
  EXPECT_FALSE(count.is_valid());
  move.complete();  // the sanitizer build catches any touch of the freed node or behaviour
  count.complete();
  // Longer than both 1 s tweens, so a surviving one would have reached its on_complete.
  frames(120);
  EXPECT_EQ(callbacks, before);
  EXPECT_EQ(TweenManager::main().live_count(), 0u);
}

TEST_F(TweenTest, JumpHopsOverTheStraightPathAndLandsOnTheEnd) {
  Node& ball = scene.create_node("ball");
  ball.transform().set_position({0.f, 1.f, 0.f});
  // After the end point come the hop height 0.2, the number of hops and the duration, here 12
  // frames.
  Tweens::jump(ball, {2.f, 1.f, 0.f}, 0.2f, 1, 0.2f).ease(Ease::kLinear);
  frames(6);  // halfway
  EXPECT_NEAR(ball.transform().position().x, 1.f, 1e-3f);
  EXPECT_NEAR(ball.transform().position().y, 1.2f, 1e-3f) << "at the top of the hop";
  frames(6);
  EXPECT_EQ(ball.transform().position(), glm::vec3(2.f, 1.f, 0.f));

  Node& hopper = scene.create_node("hopper");
  // Two hops share 60 frames, so each takes 30: the quarter points fall on a top, the ground
  // between the hops, and a top again.
  Tweens::jump(hopper, {4.f, 0.f, 0.f}, 1.f, 2, 1.f).ease(Ease::kLinear);
  const float heights[] = {1.f, 0.f, 1.f};  // at 1/4, 1/2, 3/4 of the way
  for (float h : heights) {
    frames(15);
    EXPECT_NEAR(hopper.transform().position().y, h, 1e-3f);
  }
}

TEST_F(TweenTest, WorldMoveAndScaleUnderAParent) {
  Node& parent = scene.create_node("parent");
  parent.transform().set_local_position({10.f, 0.f, 0.f});
  parent.transform().set_local_scale(glm::vec3(2.f));
  Node& child = scene.create_node("child", &parent);
  // The parent's offset of 10 and scale of 2 turn world (12, 4, 0) into local ((12 - 10) / 2, 4 /
  // 2, 0) = (1, 2, 0). The scale tween works on the local scale, so it ends at 0.9 and not at 1.8.
  Tweens::move(child, {12.f, 4.f, 0.f}, 0.1f);
  Tweens::scale(child, 0.9f, 0.1f);
  frames(6);
  EXPECT_NEAR(glm::length(child.transform().position() - glm::vec3(12.f, 4.f, 0.f)), 0.f, 1e-4f);
  EXPECT_NEAR(child.transform().local_position().x, 1.f, 1e-4f);
  EXPECT_EQ(child.transform().local_scale(), glm::vec3(0.9f));
}

TEST_F(TweenTest, ColourAndVectorTweensThroughAccessors) {
  glm::vec4 colour{1.f, 1.f, 1.f, 1.f};
  glm::vec3 offset{0.f};
  Tweens::color([&] { return colour; }, [&](const glm::vec4& c) { colour = c; },
                {0.5f, 0.5f, 0.5f, 0.f}, 0.5f)
      .ease(Ease::kLinear);
  // from() replaces the start that the getter would give: halfway, y is (-1 + 2) / 2 = 0.5, while
  // a start of 0 would give 1.
  Tweens::to([&] { return offset; }, [&](const glm::vec3& v) { offset = v; }, {1.f, 2.f, 3.f},
             0.5f)
      .from(glm::vec3(-1.f))
      .ease(Ease::kLinear);
  frames(15);
  EXPECT_NEAR(colour.a, 0.5f, 1e-3f);
  EXPECT_NEAR(offset.y, 0.5f, 1e-3f) << "from (-1) halfway to 2";
  frames(15);
  EXPECT_EQ(colour, glm::vec4(0.5f, 0.5f, 0.5f, 0.f));
  EXPECT_EQ(offset, glm::vec3(1.f, 2.f, 3.f));
}

TEST_F(TweenTest, TextRevealRunsOnRealTimeWhileTheGameIsFrozen) {
  std::vector<std::string> shown;
  const std::string text = "How to be a dutiful kid?";
  // The tween's own on_complete turns time back on, which works only because an unscaled tween can
  // finish while the scale is 0.
  Time::set_time_scale(0.f);
  Tweens::text_reveal([&](std::string_view prefix) { shown.emplace_back(prefix); }, text, 3.f)
      .ease(Ease::kLinear)
      .unscaled()
      .on_complete([] { Time::set_time_scale(1.f); });
  // The 24 characters are spread over 180 frames, one for every 7.5, so the first frame shows none
  // and frame 90 shows 12.
  frames(1);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "") << "the reveal starts from nothing";
  frames(89);
  EXPECT_EQ(shown.back(), text.substr(0, 12));
  EXPECT_EQ(Time::time_scale(), 0.f);
  frames(90);
  EXPECT_EQ(shown.back(), text);
  EXPECT_EQ(Time::time_scale(), 1.f);
  // 24 characters and the empty prefix make 25 calls in 180 frames: the setter is skipped when the
  // prefix has not changed.
  EXPECT_EQ(shown.size(), text.size() + 1) << "one call per new character, no repeats";
  for (std::size_t i = 1; i < shown.size(); ++i)
    EXPECT_EQ(shown[i].substr(0, shown[i - 1].size()), shown[i - 1]) << "each is a prefix";
}

TEST_F(TweenTest, TextRevealSkipsOverTags) {
  std::vector<std::string> shown;
  Tweens::text_reveal([&](std::string_view prefix) { shown.emplace_back(prefix); },
                      "<color=red>ab</color>c", 0.1f)
      .ease(Ease::kLinear);
  // Three visible characters in 6 frames make one for every two frames. The leading tag counts as
  // nothing, so it is already there in the prefix of zero characters.
  frames(6);
  EXPECT_EQ(shown, (std::vector<std::string>{"<color=red>", "<color=red>a",
                                             "<color=red>ab</color>", "<color=red>ab</color>c"}));
}

TEST_F(TweenTest, RestartByIdRewindsIncludingTheDelayAndKeepsTheTween) {
  Node& panel = scene.create_node("panel");
  int completed = 0;
  TweenManager& tweens = TweenManager::main();
  // Registering keeps the tween under an id, waiting for play, and ties it to the panel. Unlike an
  // ordinary tween it outlives its completion, so the id can play it again.
  tweens.register_authored("shop", panel,
                           Tweens::local_move(panel, {0.f, 0.f, 0.f}, 0.5f)
                               .from(glm::vec3(0.f, -100.f, 0.f))
                               .ease(Ease::kLinear)
                               .delay(0.25f)
                               .on_complete([&] { ++completed; }));
  panel.transform().set_local_position({0.f, -100.f, 0.f});
  frames(60);
  EXPECT_EQ(panel.transform().local_position().y, -100.f) << "authored tweens wait for play";

  // The second round starts from a completed tween, the first from one that has not played.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Tweens::restart_by_id("shop"), 1);
    // The rewind writes the from value inside the call. Otherwise the panel would stay at its old
    // end, 0, until the delay was over.
    EXPECT_EQ(panel.transform().local_position().y, -100.f) << "rewound at once";
    frames(15);
    EXPECT_EQ(panel.transform().local_position().y, -100.f) << "the delay runs again";
    frames(15);
    EXPECT_NEAR(panel.transform().local_position().y, -50.f, 1e-2f);
    frames(15);
    EXPECT_EQ(panel.transform().local_position().y, 0.f);
    EXPECT_EQ(completed, round + 1);
    frames(30);
    EXPECT_EQ(panel.transform().local_position().y, 0.f) << "a completed tween rests at its end";
  }
  EXPECT_EQ(Tweens::restart_by_id("nothing"), 0);
}

TEST_F(TweenTest, PlayBackwardsByIdReturnsFromMidWayToTheStart) {
  Node& panel = scene.create_node("panel");
  Node& overlay = scene.create_node("overlay");
  int completed = 0;
  int rewound = 0;
  TweenManager& tweens = TweenManager::main();
  tweens.register_authored("setting", panel,
                           Tweens::local_move_x(panel, 10.f, 1.f)
                               .ease(Ease::kLinear)
                               .on_complete([&] { ++completed; })
                               .on_rewind([&] { ++rewound; }));
  tweens.register_authored("setting", overlay, Tweens::scale(overlay, 3.f, 0.5f));
  // The count covers the tweens found under the id, even though neither has moved and on_rewind
  // does not run.
  EXPECT_EQ(Tweens::play_backwards_by_id("setting"), 2);
  frames(30);
  EXPECT_EQ(panel.transform().local_position().x, 0.f) << "nothing to play back yet";
  EXPECT_EQ(rewound, 0);

  EXPECT_EQ(Tweens::restart_by_id("setting"), 2);
  // The overlay needs 0.5 s and is finished; the panel needs 1 s and is at 5. Playing back
  // therefore starts from an end for one and from the middle for the other.
  frames(30);
  EXPECT_NEAR(panel.transform().local_position().x, 5.f, 1e-3f);
  EXPECT_EQ(overlay.transform().local_scale(), glm::vec3(3.f));
  Tweens::play_backwards_by_id("setting");
  float last = panel.transform().local_position().x;
  // The way back takes as long as the way out, 30 frames. The strict comparison holds for 29 of
  // them, and the last one is checked for landing exactly on 0.
  for (int i = 0; i < 29; ++i) {
    frames(1);
    EXPECT_LT(panel.transform().local_position().x, last);
    last = panel.transform().local_position().x;
  }
  frames(1);
  EXPECT_EQ(panel.transform().local_position().x, 0.f) << "back at the start after 0.5 s";
  EXPECT_EQ(rewound, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(overlay.transform().local_scale(), glm::vec3(1.f)) << "the shared id rewound both";
  frames(30);
  EXPECT_EQ(panel.transform().local_position().x, 0.f);
  EXPECT_EQ(rewound, 1);
}

TEST_F(TweenTest, AuthoredTweensVanishWithTheirOwner) {
  Node& owner = scene.create_node("owner");
  float alpha = 0.f;
  // The setter writes to a plain float, so the owner passed here is the tween's only link to a
  // node.
  TweenManager::main().register_authored(
      "black", owner, Tweens::value(0.f, 0.7f, 0.3f, [&](float a) { alpha = a; }));
  EXPECT_EQ(TweenManager::main().live_count(), 1u);
  owner.destroy();
  scene.run_destroyed();
  EXPECT_EQ(Tweens::restart_by_id("black"), 0);
  frames(30);
  EXPECT_EQ(alpha, 0.f);
  EXPECT_EQ(TweenManager::main().live_count(), 0u);
}

TEST_F(TweenTest, CallbacksMayStartAndEndTweensWhileTheManagerUpdates) {
  // A drop: a jump, then from its completion a local move to the slot (the pool grows on the
  // way, so no slot may move while its callback runs).
  Node& tube = scene.create_node("tube");
  Node& ball = scene.create_node("ball", &tube);
  // Sized once and not resized later, because the setters below keep references to its elements.
  std::vector<float> values(3000, 0.f);
  bool landed = false;
  Tweens::jump(ball, {0.f, 2.f, 0.f}, 0.2f, 1, 0.2f).on_complete([&] {
    for (float& v : values) Tweens::value(0.f, 1.f, 0.1f, [&v](float x) { v = x; });
    Tweens::local_move(ball, {0.f, 0.5f, 0.f}, 0.25f)
        .ease(Ease::kOutBounce)
        .on_complete([&] { landed = true; });
  });
  frames(12);
  EXPECT_EQ(ball.transform().local_position(), glm::vec3(0.f, 2.f, 0.f));
  // Tweens made in the completion callback start moving in the next frame, so the 0.25 s move
  // needs exactly these 15; the 0.1 s ones are done after 6.
  frames(15);
  EXPECT_TRUE(landed);
  EXPECT_EQ(ball.transform().local_position(), glm::vec3(0.f, 0.5f, 0.f));
  for (float v : values) ASSERT_EQ(v, 1.f);

  // A callback that kills its own tween, or completes another one.
  float a = 0.f;
  float b = 0.f;
  TweenHandle second = Tweens::value(0.f, 1.f, 10.f, [&](float v) { b = v; });
  // Declared before it is assigned so that the callback can capture it by reference and kill the
  // tween it belongs to.
  TweenHandle first;
  first = Tweens::value(0.f, 1.f, 1.f, [&](float v) { a = v; }).on_update([&] {
    first.kill();
    second.complete();
  });
  frames(2);
  // One frame of OutQuad over 60 gives 1 - (59/60)^2, about 0.033, and the kill leaves the value
  // there.
  EXPECT_GT(a, 0.f);
  EXPECT_LT(a, 0.1f);
  EXPECT_EQ(b, 1.f);
  EXPECT_EQ(TweenManager::main().live_count(), 0u);
}

TEST_F(TweenTest, CountUpCompletedEarlyByTheNextOne) {
  // Two count-ups in one frame: the second finishes the first before reading the balance.
  float coin = 100.f;
  TweenHandle running;
  int sound_starts = 0;
  int sound_stops = 0;
  auto add = [&](float amount) {
    // This has to come before coin is read: it jumps the balance to the running target, 150, so
    // the next target is 175. Read in mid-count, the balance would still be 100, the target 125,
    // and the first 50 lost. On the first call the handle is empty and nothing happens.
    running.complete();
    const float target = coin + amount;
    running = Tweens::to([&] { return coin; }, [&](float v) { coin = v; }, target, 1.f)
                  .ease(Ease::kLinear)
                  .on_start([&] { ++sound_starts; })
                  .on_complete([&] { ++sound_stops; });
  };
  add(50.f);
  add(25.f);
  EXPECT_EQ(coin, 150.f);
  frames(30);
  EXPECT_NEAR(coin, 162.5f, 1e-2f);
  frames(30);
  EXPECT_EQ(coin, 175.f);
  // The first count-up had not been updated when it was completed, yet its start callback ran, so
  // starts and stops stay paired.
  EXPECT_EQ(sound_starts, 2);
  EXPECT_EQ(sound_stops, 2);
  running.complete();  // already finished: nothing to do
  EXPECT_EQ(sound_stops, 2);
}

}  // namespace
}  // namespace gt
