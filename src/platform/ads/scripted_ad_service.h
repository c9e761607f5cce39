#pragma once
// An ad service driven by tests and the headless driver: readiness is whatever the script last
// set (showing an advert does not use it up), and the advert on screen stays there until the
// script closes or finishes it. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"

namespace gt {

class ScriptedAdService final : public AdService {
 public:
  bool has_consent_record() const override { return consent_.has_value(); }
  bool consent() const override { return consent_.value_or(false); }
  void set_consent(bool granted) override { consent_ = granted; }
  void initialise() override { initialised_ = true; }
  bool is_initialised() const { return initialised_; }

  void show_banner(BannerPosition position) override;
  void hide_banner() override { banner_.reset(); }
  bool is_banner_shown() const override { return banner_.has_value(); }
  /// Where the banner stands; nothing when hidden.
  std::optional<BannerPosition> banner_position() const { return banner_; }

  /// Readiness comes from set_ready(); a load request changes nothing.
  void load_interstitial() override {}
  bool is_interstitial_ready() const override { return interstitial_ready_; }
  bool show_interstitial(ClosedCallback on_closed) override;

  /// Readiness comes from set_ready(); a load request changes nothing.
  void load_rewarded() override {}
  bool is_rewarded_ready() const override { return rewarded_ready_; }
  bool show_rewarded(FinishedCallback on_finished, ClosedCallback on_closed = {}) override;

  /// Whether an advert of `kind` is ready from now on.
  void set_ready(FullScreenAd kind, bool ready);
  /// The full-screen advert on screen, if any.
  std::optional<FullScreenAd> on_screen() const;
  /// The rewarded video on screen plays to its end: its finished report comes now, watched,
  /// and it stays on screen until close() (as a network's video shows its close button at
  /// the end). False when no rewarded video is on screen or it has ended already.
  bool end_video();
  /// Closes the advert on screen and delivers its reports at once: an interstitial reports
  /// closed; a rewarded video reports finished without reward, then closed. False when no
  /// advert is on screen.
  bool close();
  /// Ends the rewarded video on screen and delivers its reports at once: finished with reward
  /// unless `skipped`, then closed. False when no rewarded video is on screen.
  bool finish(bool skipped = false);
  /// The adverts put on screen since the previous take, oldest first: "banner",
  /// "interstitial" or "rewarded".
  std::vector<std::string> take_shown();

 private:
  std::optional<bool> consent_;
  bool initialised_ = false;
  std::optional<BannerPosition> banner_;
  bool interstitial_ready_ = false;
  bool rewarded_ready_ = false;

  std::optional<FullScreenAd> on_screen_;
  ClosedCallback on_closed_;
  FinishedCallback on_finished_;
  std::vector<std::string> shown_;
};

}  // namespace gt
