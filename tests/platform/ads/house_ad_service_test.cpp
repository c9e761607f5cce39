/*
 * Takes the house adverts through loading, showing, closing and reporting back. An advert has to
 * load before it can be shown, and a shown one has to load anew; a tap on the close button takes
 * it off the screen. Callbacks do not run inside the tap but in a later frame, so the tests step a
 * little before they look at the results. The fixture's step() keeps one order in each frame:
 * time, scene start and frame passes, the adverts' update, then the end of the frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/ads/house_ad_service.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"

namespace gt {
namespace {

// The house adverts on a scene manager, stepped at 1/60 s of real time.
class HouseAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Screen::set_size({1080, 1920});
    scenes_.add_to_build("Empty", [](Scene&) {});
    ASSERT_TRUE(scenes_.load(0));
    ads_.initialise();
  }
  void step(float seconds) {
    // The 0.5 rounds to the nearest frame. Without it a product just below a whole number would
    // lose a frame: step(1.1f) is meant to be 66 frames, not 65.
    for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i) {
      Time::begin_frame(1.f / 60.f);
      scenes_.run_start();
      scenes_.run_frame();
      ads_.update();
      scenes_.run_end_of_frame();
    }
  }
  glm::vec2 close_point() { return Rect::screen_rect_of(ads_.close_button()->node()).center(); }

  // Declared before the service so that it is destroyed after it, because the service removes its
  // nodes from the manager's kept scene when it goes.
  SceneManager scenes_;
  HouseAdService ads_{HouseAdDef{.interstitial_load_seconds = 1.f, .rewarded_load_seconds = 2.f,
                                 .interstitial_countdown_seconds = 3.f, .rewarded_seconds = 4.f}};
};

TEST_F(HouseAdsTest, AdvertsLoadAfterARealDelayAndTheBannerSitsAtTheBottom) {
  EXPECT_FALSE(ads_.is_interstitial_ready());
  EXPECT_FALSE(ads_.is_rewarded_ready());
  // Past the 1 s load of the interstitial but short of the 2 s of the rewarded video.
  step(1.1f);
  EXPECT_TRUE(ads_.is_interstitial_ready());
  EXPECT_FALSE(ads_.is_rewarded_ready());
  Time::set_time_scale(0.f);  // a paused game does not hold the adverts back
  step(1.f);
  Time::set_time_scale(1.f);
  EXPECT_TRUE(ads_.is_rewarded_ready());

  EXPECT_FALSE(ads_.is_banner_shown());
  ads_.show_banner(BannerPosition::Bottom);
  EXPECT_TRUE(ads_.is_banner_shown());
  step(0.1f);
  ASSERT_TRUE(ads_.banner_node()->active_in_hierarchy());
  ScreenRect r = Rect::screen_rect_of(*ads_.banner_node());
  // Screen y grows downward, so a lower edge at 1920, the full height, means that the banner
  // touches the bottom.
  EXPECT_FLOAT_EQ(r.max.y, 1920.f);
  EXPECT_FLOAT_EQ(r.size().x, 1080.f);
  ads_.hide_banner();
  EXPECT_FALSE(ads_.banner_node()->active_in_hierarchy());
}

TEST_F(HouseAdsTest, InterstitialCountsDownThenClosesAndReportsOnce) {
  int closed = 0;
  EXPECT_FALSE(ads_.show_interstitial([&closed] { ++closed; })) << "not loaded yet";
  step(0.1f);
  EXPECT_EQ(closed, 1) << "a refused advert still reports, so no caller waits forever";

  // Together with the 0.1 s above this makes 1.1 s, just past the load time.
  step(1.f);
  ASSERT_TRUE(ads_.show_interstitial([&closed] { ++closed; }));
  EXPECT_FALSE(ads_.is_interstitial_ready()) << "a shown advert is used up";
  EXPECT_TRUE(ads_.captures_pointer());
  step(0.5f);
  // The label rounds the remaining time up: after 0.5 s of the 3 s there are 2.5 left, shown as 3,
  // and after 1.5 s there are 1.5 left, shown as 2.
  EXPECT_EQ(ads_.countdown_label()->text(), "Close in 3");
  EXPECT_FALSE(ads_.close_button()->node().active_in_hierarchy());
  EXPECT_FALSE(ads_.tap(close_point())) << "no closing during the countdown";
  step(1.f);
  EXPECT_EQ(ads_.countdown_label()->text(), "Close in 2");
  step(1.6f);
  ASSERT_TRUE(ads_.close_button()->node().active_in_hierarchy());
  EXPECT_FALSE(ads_.tap({5.f, 1900.f})) << "a tap beside the close button";
  EXPECT_TRUE(ads_.tap(close_point()));
  EXPECT_FALSE(ads_.on_screen());
  // The count is still the one from the refused advert. The tap has closed the second one but not
  // yet reported it.
  EXPECT_EQ(closed, 1) << "reports wait for the frame loop";
  step(0.1f);
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(ads_.full_screen_node()->active_in_hierarchy());
  step(1.f);
  EXPECT_TRUE(ads_.is_interstitial_ready()) << "the next one loads after the showing";
}

TEST_F(HouseAdsTest, RewardedVideoFillsItsBarAndRewardsOnlyWhenWatchedToTheEnd) {
  step(2.1f);
  std::vector<bool> finished;
  bool closed = false;
  ASSERT_TRUE(ads_.show_rewarded([&](bool r) { finished.push_back(r); }, [&] { closed = true; }));
  step(2.f);
  // 2 s of the 4 s video have run, so the bar is half full and 2 s remain.
  EXPECT_NEAR(ads_.progress_fill()->fill_amount(), 0.5f, 0.02f);
  EXPECT_EQ(ads_.countdown_label()->text(), "Reward in 2 s");
  ASSERT_TRUE(ads_.close_button()->node().active_in_hierarchy()) << "closable at any time";
  EXPECT_TRUE(ads_.tap(close_point()));
  step(0.1f);
  EXPECT_EQ(finished, std::vector<bool>{false}) << "closed early: no reward";
  EXPECT_TRUE(closed);

  // The early close used the video up, so another full load of 2 s has to pass before the next can
  // be shown.
  step(2.1f);
  ASSERT_TRUE(ads_.show_rewarded([&](bool r) { finished.push_back(r); }));
  // The interstitial has had far more than its 1 s to load by now, so it is the video on screen
  // that causes the refusal. An empty callback is accepted.
  EXPECT_FALSE(ads_.show_interstitial({})) << "one full-screen advert at a time";
  // Runs 0.2 s past the end of the video to show that the bar stops at 1.
  step(4.2f);
  EXPECT_FLOAT_EQ(ads_.progress_fill()->fill_amount(), 1.f);
  EXPECT_EQ(ads_.countdown_label()->text(), "Reward earned!");
  EXPECT_TRUE(ads_.tap(close_point()));
  step(0.1f);
  // The outer parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(finished, (std::vector<bool>{false, true}));
}

TEST(HouseAds, TheInterfaceGoesWithTheService) {
  SceneManager scenes;
  scenes.add_to_build("Empty", [](Scene&) {});
  ASSERT_TRUE(scenes.load(0));
  auto ads = std::make_unique<HouseAdService>();
  EXPECT_EQ(ads->banner_node(), nullptr) << "nothing is built before initialise";
  ads->initialise();
  ASSERT_NE(scenes.kept().find("HouseAds"), nullptr);
  ads.reset();
  // The nodes are still to be removed after the service is gone. The end of the frame does that,
  // so the lookup comes after it.
  scenes.run_end_of_frame();
  EXPECT_EQ(scenes.kept().find("HouseAds"), nullptr);
}

}  // namespace
}  // namespace gt
