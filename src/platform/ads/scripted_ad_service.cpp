/*
 * Runs adverts under script control instead of a network's. A show call puts an advert on screen
 * only when its kind was set ready and no other advert is up; otherwise it returns false and still
 * posts the callbacks it was given. end_video(), close() and finish() move the stored callbacks
 * into the queue with post() and call update(), so the reports are delivered before they return.
 */
#include "platform/ads/scripted_ad_service.h"

namespace gt {

void ScriptedAdService::show_banner(BannerPosition position) {
  // A call while a banner stands is ignored, even with another position, so each appearance is
  // recorded once.
  if (banner_) return;
  banner_ = position;
  shown_.emplace_back("banner");
}

bool ScriptedAdService::show_interstitial(ClosedCallback on_closed) {
  if (!interstitial_ready_ || on_screen_) {
    if (on_closed) post(std::move(on_closed));
    return false;
  }
  on_screen_ = FullScreenAd::Interstitial;
  on_closed_ = std::move(on_closed);
  shown_.emplace_back(full_screen_ad_name(FullScreenAd::Interstitial));
  return true;
}

bool ScriptedAdService::show_rewarded(FinishedCallback on_finished, ClosedCallback on_closed) {
  if (!rewarded_ready_ || on_screen_) {
    if (on_finished) post([cb = std::move(on_finished)] { cb(false); });
    if (on_closed) post(std::move(on_closed));
    return false;
  }
  on_screen_ = FullScreenAd::Rewarded;
  on_finished_ = std::move(on_finished);
  on_closed_ = std::move(on_closed);
  shown_.emplace_back(full_screen_ad_name(FullScreenAd::Rewarded));
  return true;
}

void ScriptedAdService::set_ready(FullScreenAd kind, bool ready) {
  (kind == FullScreenAd::Interstitial ? interstitial_ready_ : rewarded_ready_) = ready;
}

std::optional<FullScreenAd> ScriptedAdService::on_screen() const { return on_screen_; }

bool ScriptedAdService::close() {
  if (!on_screen_) return false;
  // The finished report is still owed, so closing now counts as skipped. After end_video() that
  // callback is empty and only the closed report remains.
  if (*on_screen_ == FullScreenAd::Rewarded && on_finished_) return finish(true);
  on_screen_.reset();
  if (auto cb = std::move(on_closed_)) post(std::move(cb));
  // A moved-from std::function is left in an unspecified state, so it is emptied by hand.
  on_closed_ = nullptr;
  update();
  return true;
}

bool ScriptedAdService::end_video() {
  if (on_screen_ != FullScreenAd::Rewarded || !on_finished_) return false;
  if (auto cb = std::move(on_finished_)) post([cb = std::move(cb)] { cb(true); });
  on_finished_ = nullptr;
  update();
  return true;
}

bool ScriptedAdService::finish(bool skipped) {
  if (on_screen_ != FullScreenAd::Rewarded) return false;
  // The advert leaves the screen before its reports run, so they may show the next one.
  on_screen_.reset();
  if (auto cb = std::move(on_finished_)) post([cb = std::move(cb), skipped] { cb(!skipped); });
  if (auto cb = std::move(on_closed_)) post(std::move(cb));
  on_finished_ = nullptr;
  on_closed_ = nullptr;
  update();
  return true;
}

std::vector<std::string> ScriptedAdService::take_shown() {
  std::vector<std::string> out;
  out.swap(shown_);
  return out;
}

}  // namespace gt
