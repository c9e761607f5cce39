#pragma once
// When adverts are shown: a bottom banner from start-up, interstitials between levels held
// back by a 40-second pacing clock, and rewarded videos with fallbacks. Kept across scenes.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/single_instance.h"
#include "platform/routine/routine.h"

namespace gt {

class AdService;

class AdManager : public SingleInstance<AdManager> {
 public:
  static constexpr float kPacingSeconds = 40.f;
  static constexpr float kNoticeSeconds = 2.f;

  int32_t countDead = 0;
  bool testAds = false;
  Node* novideotext = nullptr;
  std::optional<RoutineHandle> TimeClock;
  std::function<void(bool)> actionShowRewardVideo;
  std::optional<RoutineHandle> ShownovideotextCo;

  void ShowInterstitialAd(std::function<void()> callback);
  void ShowRewardVideo(std::function<void(bool)> callback);
  void ShowBanner();
  void HideBanner();
  bool IsRewardVideoAvailable() const;
  bool onCheckDead();

 protected:
  void on_instance_create() override;
  void on_start() override;

 private:
  void start_clock();
  void show_notice();
  Routine pacing_clock();
  Routine notice();
  void log_shown(const char* event);
};

}  // namespace gt
