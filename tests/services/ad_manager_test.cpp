/*
 * Drives the advert policy through a running game with a controllable advert service. A test sets
 * which full-screen adverts are ready, lets time pass, makes a request, and then reads back what
 * was shown, which events were logged and how often the callback ran. Reading the shown adverts or
 * the events also empties their record, so each check covers only what happened since the last
 * one. When an advert is shown, its callback is expected after close() and one more frame.
 */
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "services/ad_manager.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

// Starts level 1 and discards whatever start-up recorded, so the expected lists hold only what the
// test itself caused.
class AdPolicy : public GameFixture {
 protected:
  void SetUp() override {
    start(1);
    ads().take_shown();
    analytics().take_events();
  }
  AdManager& policy() { return *AdManager::instance; }
};

TEST_F(AdPolicy, StartUpShowsTheBannerAndRecordsNoConsent) {
  EXPECT_TRUE(ads().is_banner_shown());
  EXPECT_TRUE(ads().has_consent_record());
  EXPECT_FALSE(ads().consent());
  EXPECT_TRUE(ads().is_initialised());
  // The pacing clock has a value while it is running, and it already runs from start-up.
  EXPECT_TRUE(policy().TimeClock.has_value());
}

TEST_F(AdPolicy, InterstitialsArePacedByTheFortySecondClock) {
  ads().set_ready(FullScreenAd::Interstitial, true);
  int rebuilt = 0;
  wait(39.f);
  policy().ShowInterstitialAd([&] { ++rebuilt; });
  EXPECT_EQ(rebuilt, 1) << "within 40 s of start-up the level change goes on at once";
  EXPECT_TRUE(ads().take_shown().empty());
  // 39 s and 2 s make 41 s since start-up, past the 40 s pace, so this request shows the advert
  // and holds its callback back.
  wait(2.f);
  policy().ShowInterstitialAd([&] { ++rebuilt; });
  EXPECT_EQ(ads().take_shown(), std::vector<std::string>{"interstitial"});
  EXPECT_EQ(rebuilt, 1) << "the level change waits for the advert to close";
  EXPECT_EQ(event_names(), std::vector<std::string>{"show_inter"});
  ASSERT_TRUE(ads().close());
  frames(1);
  EXPECT_EQ(rebuilt, 2);
  wait(39.f);
  policy().ShowInterstitialAd([&] { ++rebuilt; });
  EXPECT_EQ(rebuilt, 3);
  EXPECT_TRUE(ads().take_shown().empty()) << "the clock restarted when the advert was shown";
}

// The clock counts scaled time: 60 s of frames at scale 0 add nothing to it, so the request still
// falls within the 40 s and goes straight on without an advert.
TEST_F(AdPolicy, ThePacingClockStandsStillWhileTimeIsFrozen) {
  ads().set_ready(FullScreenAd::Interstitial, true);
  Time::set_time_scale(0.f);
  wait(60.f);
  Time::set_time_scale(1.f);
  bool called = false;
  policy().ShowInterstitialAd([&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_TRUE(ads().take_shown().empty());
}

TEST_F(AdPolicy, RewardedRequestsFallBackInOrder) {
  struct Case {
    const char* what;
    bool rewarded_ready;
    bool interstitial_ready;
    bool clock_running;
    std::vector<std::string> shown;
    std::vector<std::string> events;
    // 0 means the callback waits for the advert to close, and 1 means it has already been refused
    // before the request returns.
    int calls_before_close;  // -1: never called
    bool notice;
  };
  // The cases share one session, so their order matters. The first two need the clock started at
  // launch to be still running, and the others wait it out. The interstitial case comes last
  // because showing it starts the clock again.
  const Case cases[] = {
      {"interstitial ready, clock running", false, true, true, {}, {}, -1, true},
      {"video ready", true, true, true, {"rewarded"}, {"show_reward"}, 0, false},
      {"nothing ready", false, false, false, {}, {}, 1, true},
      {"interstitial in place of the video", false, true, false, {"interstitial"}, {"show_inter_reward"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ads().set_ready(FullScreenAd::Rewarded, c.rewarded_ready);
    ads().set_ready(FullScreenAd::Interstitial, c.interstitial_ready);
    if (!c.clock_running) wait(41.f);
    ASSERT_EQ(policy().TimeClock.has_value(), c.clock_running);
    std::vector<bool> calls;
    policy().ShowRewardVideo([&](bool granted) { calls.push_back(granted); });
    EXPECT_EQ(ads().take_shown(), c.shown);
    EXPECT_EQ(event_names(), c.events);
    // Both -1 and 0 expect no call yet. They are told apart further down, where a 0 case must be
    // called after the close and a -1 case must still be uncalled after the wait.
    EXPECT_EQ(static_cast<int>(calls.size()), std::max(c.calls_before_close, 0));
    EXPECT_EQ(policy().novideotext->active_self(), c.notice);
    if (!c.shown.empty()) {
      ASSERT_TRUE(ads().close());  // closed early: still a grant
      frames(1);
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_TRUE(calls[0]);
      if (c.shown[0] == "interstitial") {
        EXPECT_TRUE(policy().TimeClock.has_value());
      }
    } else if (c.calls_before_close == 1) {
      EXPECT_FALSE(calls[0]);
    }
    wait(2.5f);
    EXPECT_FALSE(policy().novideotext->active_self());
    if (c.calls_before_close < 0) {
      EXPECT_TRUE(calls.empty());
    }
  }
}

TEST_F(AdPolicy, ARewardedVideosRewardComesWhenItCloses) {
  ads().set_ready(FullScreenAd::Rewarded, true);
  int granted = 0;
  // A refusal would add 100 and a second grant another 1, so a total of 1 proves exactly one call,
  // and that it was a grant.
  policy().ShowRewardVideo([&](bool g) { granted += g ? 1 : 100; });
  ASSERT_TRUE(ads().end_video());  // played to its end, still on screen
  frames(3);
  EXPECT_EQ(granted, 0) << "nothing happens behind the video";
  ASSERT_TRUE(ads().close());
  frames(1);
  EXPECT_EQ(granted, 1) << "once, as it closes";
  frames(3);
  EXPECT_EQ(granted, 1);
}

// The second request comes 1 s into the notice, and 2.05 s after the first the notice must be
// gone. A request with a null callback is accepted too.
TEST_F(AdPolicy, TheNoVideoNoticeIsNotLengthened) {
  policy().ShowRewardVideo(nullptr);
  wait(1.f);
  policy().ShowRewardVideo(nullptr);
  wait(1.05f);
  EXPECT_FALSE(policy().novideotext->active_self());
}

TEST_F(AdPolicy, CheckDeadIsTrueOnEveryFifthCall) {
  std::vector<bool> got;
  for (int i = 0; i < 10; ++i) got.push_back(policy().onCheckDead());
  EXPECT_EQ(got, (std::vector<bool>{false, false, false, false, true, false, false, false, false, true}));
}

TEST_F(AdPolicy, TestModeNeverShowsAndGrantsRewardsAtOnce) {
  policy().testAds = true;
  ads().set_ready(FullScreenAd::Interstitial, true);
  ads().set_ready(FullScreenAd::Rewarded, true);
  // The clock has run out and both adverts are ready, so only testAds can be what keeps them off
  // the screen.
  wait(41.f);
  bool changed = false, granted = false;
  policy().ShowInterstitialAd([&] { changed = true; });
  policy().ShowRewardVideo([&](bool g) { granted = g; });
  EXPECT_TRUE(changed);
  EXPECT_TRUE(granted);
  EXPECT_TRUE(ads().take_shown().empty());
  EXPECT_TRUE(event_names().empty());
}

TEST_F(AdPolicy, ThePolicySurvivesASceneReload) {
  AdManager* first = &policy();
  ASSERT_TRUE(app->scenes().load("GamePlay"));
  frames(2);
  EXPECT_EQ(AdManager::instance, first);
  EXPECT_NE(AdManager::instance->novideotext, nullptr);
}

}  // namespace
}  // namespace gt::test

namespace gt::test {
namespace {

// Has no SetUp of its own, because the tests here choose what happens before start().
class AdPolicyReload : public GameFixture {};

TEST_F(AdPolicyReload, AnAdvertClosingAfterTheSceneReloadedTouchesNoOldBoard) {
  start(1);
  wait(41.f);
  ads().set_ready(FullScreenAd::Interstitial, true);
  ads().take_shown();
  // The reset asks for an interstitial whose callback belongs to this scene's board. The scene is
  // then reloaded before the advert closes, so the late callback must leave the new board's four
  // columns alone.
  game().ResetLevel();
  ASSERT_EQ(ads().take_shown(), std::vector<std::string>{"interstitial"});
  ASSERT_TRUE(app->scenes().load("GamePlay"));
  frames(2);
  ASSERT_TRUE(ads().close());
  frames(2);
  EXPECT_EQ(game().columnList.size(), 4u);
}

TEST_F(AdPolicyReload, AConsentAlreadyGrantedStaysGranted) {
  // The policy's start-up runs with a consent recorded before it.
  customise = [](GameSetup& setup) {
    // The earlier hook is copied before it is replaced and runs first. Consent is then recorded
    // before the policy starts, which must not overwrite it with a refusal.
    auto before = setup.before_start;
    setup.before_start = [before](const AppOptions& options) {
      if (before) before(options);
      AdService::main().set_consent(true);
    };
  };
  start(1);
  EXPECT_TRUE(ads().is_initialised());
  EXPECT_TRUE(ads().consent());
}

}  // namespace
}  // namespace gt::test
