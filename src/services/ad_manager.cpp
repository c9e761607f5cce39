#include "services/ad_manager.h"

#include "platform/ads/ad_service.h"
#include "platform/analytics/analytics_service.h"
#include "platform/core/scene_manager.h"

namespace gt {

void AdManager::on_instance_create() {
  // One advert policy serves every scene from the first one that holds it.
  if (SceneManager* scenes = SceneManager::main()) {
    Node* root = &node();
    while (root->parent()) root = root->parent();
    scenes->keep(*root);
  }
}

void AdManager::on_start() {
  AdService* ads = &AdService::main();
  if (!ads->has_consent_record()) ads->set_consent(false);
  ads->initialise();
  if (testAds) return;
  ShowBanner();
  start_clock();
}

void AdManager::ShowBanner() {
  AdService* ads = &AdService::main();
  if (ads && !ads->is_banner_shown() && !testAds) ads->show_banner(BannerPosition::Bottom);
}

void AdManager::HideBanner() {
  AdService::main().hide_banner();
}

bool AdManager::IsRewardVideoAvailable() const {
  AdService* ads = &AdService::main();
  return ads->is_rewarded_ready();
}

bool AdManager::onCheckDead() {
  bool dead = countDead > 3;
  if (countDead >= 4)
    countDead = 0;
  else
    ++countDead;
  return dead;
}

void AdManager::log_shown(const char* event) {
  AnalyticsService::main().log_event(event, "Button", 1);
}

Routine AdManager::pacing_clock() {
  co_await wait_seconds(kPacingSeconds);
  TimeClock.reset();
}

void AdManager::start_clock() {
  if (TimeClock) return;
  // The routine may not finish in its first step, so the handle is stored before it can clear it.
  TimeClock = RoutineHandle{};
  TimeClock = start_routine(pacing_clock());
}

Routine AdManager::notice() {
  if (novideotext) novideotext->show();
  co_await wait_seconds(kNoticeSeconds);
  if (novideotext) novideotext->hide();
  ShownovideotextCo.reset();
}

void AdManager::show_notice() {
  if (ShownovideotextCo) return;
  ShownovideotextCo = RoutineHandle{};
  ShownovideotextCo = start_routine(notice());
}

void AdManager::ShowInterstitialAd(std::function<void()> callback) {
  AdService* ads = &AdService::main();
  if (testAds || !ads->is_interstitial_ready() || TimeClock) {
    if (callback) callback();
    return;
  }
  log_shown("show_inter");
  start_clock();
  ads->show_interstitial([callback = std::move(callback)] {
    if (callback) callback();
  });
}

void AdManager::ShowRewardVideo(std::function<void(bool)> callback) {
  // Test mode grants at once, so the aids can be tried without adverts.
  if (testAds) {
    if (callback) callback(true);
    return;
  }
  AdService* ads = &AdService::main();
  if (ads->is_rewarded_ready()) {
    log_shown("show_reward");
    actionShowRewardVideo = std::move(callback);
    // The reward comes when the video leaves the screen, so what it does plays in front of
    // the player; a video's end while it is still up grants nothing yet.
    ads->show_rewarded([](bool) {}, [self = Ref<AdManager>(this)] {
      AdManager* manager = self.get();
      if (!manager || !manager->actionShowRewardVideo) return;
      auto action = std::move(manager->actionShowRewardVideo);
      manager->actionShowRewardVideo = nullptr;
      action(true);
    });
    return;
  }
  if (!ads->is_interstitial_ready()) {
    show_notice();
    if (callback) callback(false);
    return;
  }
  if (TimeClock) {
    show_notice();
    return;
  }
  log_shown("show_inter_reward");
  start_clock();
  ads->show_interstitial([callback = std::move(callback)] {
    if (callback) callback(true);
  });
}

}  // namespace gt
