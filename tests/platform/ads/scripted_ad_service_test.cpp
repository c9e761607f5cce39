/*
 * Pins down a scripted advert service in which the test decides when an advert is ready and when
 * it ends. The fixture holds one service and one list of reports; its callbacks append a word to
 * that list, so a test sees both that a report came and in what order. An advert goes from
 * set_ready through a show call to close or finish, which deliver the reports at once, while a
 * refused show has its reports held until the next update. The last test leaves the fixture and
 * checks the shared service behind AdService::main.
 */
#include "platform/ads/scripted_ad_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gt {
namespace {

class ScriptedAdServiceTest : public ::testing::Test {
 protected:
  ScriptedAdService ads;
  std::vector<std::string> reports;

  // The tag is copied into the callback, but the list is reached through this, so the fixture must
  // outlive any report still pending.
  AdService::ClosedCallback closed(std::string tag = "closed") {
    return [this, tag] { reports.push_back(tag); };
  }
  // Turns the reward flag into a word, so that finished and closed reports share one list and
  // their order can be compared.
  AdService::FinishedCallback finished() {
    return [this](bool rewarded) { reports.push_back(rewarded ? "rewarded" : "not rewarded"); };
  }
};

TEST_F(ScriptedAdServiceTest, ConsentIsUnrecordedUntilSet) {
  // No record and a recorded refusal both read as no consent; has_consent_record is what tells
  // them apart.
  EXPECT_FALSE(ads.has_consent_record());
  EXPECT_FALSE(ads.consent());
  ads.set_consent(true);
  EXPECT_TRUE(ads.has_consent_record());
  EXPECT_TRUE(ads.consent());
  ads.set_consent(false);
  EXPECT_TRUE(ads.has_consent_record()) << "a refusal is a record too";
  EXPECT_FALSE(ads.consent());
}

TEST_F(ScriptedAdServiceTest, BannerShowsOnceUntilHidden) {
  ads.show_banner(BannerPosition::Bottom);
  // A show while a banner is up changes nothing: the position stays Bottom and no entry is added.
  // That is why three show calls leave two banners in the list below.
  ads.show_banner(BannerPosition::Top);
  EXPECT_TRUE(ads.is_banner_shown());
  EXPECT_EQ(ads.banner_position(), BannerPosition::Bottom);
  ads.hide_banner();
  EXPECT_FALSE(ads.is_banner_shown());
  ads.show_banner(BannerPosition::Bottom);
  EXPECT_EQ(ads.take_shown(), (std::vector<std::string>{"banner", "banner"}));
}

TEST_F(ScriptedAdServiceTest, ReadinessIsWhatTheScriptSet) {
  EXPECT_FALSE(ads.is_interstitial_ready());
  EXPECT_FALSE(ads.is_rewarded_ready());
  // The two kinds of advert have separate flags, so readying the rewarded one must leave the
  // interstitial as it was.
  ads.set_ready(FullScreenAd::Rewarded, true);
  EXPECT_FALSE(ads.is_interstitial_ready());
  EXPECT_TRUE(ads.is_rewarded_ready());
  ads.load_rewarded();
  ads.load_interstitial();
  EXPECT_FALSE(ads.is_interstitial_ready()) << "a load request does not make one ready";
  ads.set_ready(FullScreenAd::Interstitial, true);
  ads.set_ready(FullScreenAd::Rewarded, false);
  EXPECT_TRUE(ads.is_interstitial_ready());
  EXPECT_FALSE(ads.is_rewarded_ready());
}

TEST_F(ScriptedAdServiceTest, InterstitialStaysOnScreenUntilClosedAndReportsOnce) {
  ads.set_ready(FullScreenAd::Interstitial, true);
  ASSERT_TRUE(ads.show_interstitial(closed()));
  EXPECT_EQ(ads.on_screen(), FullScreenAd::Interstitial);
  ads.update();
  EXPECT_TRUE(reports.empty()) << "frames pass while the advert is up";
  EXPECT_FALSE(ads.finish()) << "finish is for rewarded videos";
  EXPECT_TRUE(ads.close());
  EXPECT_EQ(reports, (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(ads.on_screen());
  // With nothing on screen close answers false, and the closed report is not sent again, neither
  // here nor at the next update.
  EXPECT_FALSE(ads.close());
  ads.update();
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_TRUE(ads.is_interstitial_ready()) << "scripted readiness is not used up";
  EXPECT_EQ(ads.take_shown(), (std::vector<std::string>{"interstitial"}));
  EXPECT_TRUE(ads.take_shown().empty());
}

TEST_F(ScriptedAdServiceTest, RewardedEndsWithFinishedThenClosed) {
  // One way to end a rewarded video and the finished report it should give. The lambdas below fit
  // the plain function pointer because they capture nothing.
  struct Case {
    const char* name;
    bool (*end)(ScriptedAdService&);
    const char* finished;
  };
  // finish() earns the reward, finish(true) marks a skip and does not, and close counts as leaving
  // without it. All three answer true because a video was up.
  const Case cases[] = {
      {"watched", [](ScriptedAdService& a) { return a.finish(); }, "rewarded"},
      {"skipped", [](ScriptedAdService& a) { return a.finish(true); }, "not rewarded"},
      {"closed early", [](ScriptedAdService& a) { return a.close(); }, "not rewarded"},
  };
  ads.set_ready(FullScreenAd::Rewarded, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The service is shared by the three rounds, so old reports must go; the readiness set once
    // above serves all of them.
    reports.clear();
    ASSERT_TRUE(ads.show_rewarded(finished(), closed()));
    EXPECT_EQ(ads.on_screen(), FullScreenAd::Rewarded);
    EXPECT_TRUE(c.end(ads));
    EXPECT_EQ(reports, (std::vector<std::string>{c.finished, "closed"}));
    EXPECT_FALSE(ads.on_screen());
    EXPECT_FALSE(ads.finish());
  }
  EXPECT_EQ(ads.take_shown().size(), 3u);
}

TEST_F(ScriptedAdServiceTest, AdvertNotShownStillReportsAtTheNextUpdate) {
  // Nothing has been made ready, so both shows are refused. One update then delivers the held
  // reports in call order, with finished ahead of closed for the video.
  EXPECT_FALSE(ads.show_interstitial(closed("inter closed")));
  EXPECT_FALSE(ads.show_rewarded(finished(), closed("video closed")));
  EXPECT_TRUE(reports.empty()) << "never inside the caller's own call";
  ads.update();
  EXPECT_EQ(reports, (std::vector<std::string>{"inter closed", "not rewarded", "video closed"}));
  EXPECT_TRUE(ads.take_shown().empty());

  // A second advert while one is up is refused the same way.
  reports.clear();
  ads.set_ready(FullScreenAd::Interstitial, true);
  ads.set_ready(FullScreenAd::Rewarded, true);
  ASSERT_TRUE(ads.show_interstitial(closed("first")));
  // No closed callback is passed, so this refusal yields a single report. The interstitial's own
  // report stays pending because it is still up.
  EXPECT_FALSE(ads.show_rewarded(finished()));
  ads.update();
  EXPECT_EQ(reports, (std::vector<std::string>{"not rewarded"}));
  EXPECT_EQ(ads.on_screen(), FullScreenAd::Interstitial);
}

TEST_F(ScriptedAdServiceTest, ReportMayShowTheNextAdvert) {
  ads.set_ready(FullScreenAd::Interstitial, true);
  // The first advert must be off the screen before its report is called, or the show inside the
  // report would be refused as a second advert. The first close therefore leaves a new
  // interstitial up, which the second close ends.
  ASSERT_TRUE(ads.show_interstitial([this] {
    reports.push_back("first closed");
    EXPECT_TRUE(ads.show_interstitial(closed("second closed")));
  }));
  ASSERT_TRUE(ads.close());
  EXPECT_EQ(ads.on_screen(), FullScreenAd::Interstitial);
  ASSERT_TRUE(ads.close());
  EXPECT_EQ(reports, (std::vector<std::string>{"first closed", "second closed"}));
}

TEST(AdServiceMain, DefaultsToAServiceWithNothingReady) {
  AdService& main = AdService::main();
  EXPECT_FALSE(main.is_interstitial_ready());
  EXPECT_FALSE(main.is_rewarded_ready());
  auto scripted = std::make_unique<ScriptedAdService>();
  ScriptedAdService* raw = scripted.get();
  // Ownership moves into the service registry here, so the raw pointer is kept beforehand to
  // compare identities.
  AdService::set_main(std::move(scripted));
  EXPECT_EQ(&AdService::main(), raw);
  // Withdraws the scripted service, so that it does not stay the main one for later tests in the
  // same process.
  AdService::set_main(nullptr);
}

}  // namespace
}  // namespace gt
