/*
 * Queues advert reports and runs them on the thread that calls update(), and gives access to the
 * one app-wide service.
 */
#include "platform/ads/ad_service.h"

#include "platform/ads/scripted_ad_service.h"
#include "platform/core/service_slot.h"

namespace gt {

std::string_view full_screen_ad_name(FullScreenAd kind) {
  return kind == FullScreenAd::Interstitial ? "interstitial" : "rewarded";
}

void AdService::post(std::function<void()> report) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(report));
}

void AdService::update() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    // The swap keeps the lock brief and leaves the loop its own list, so a report that posts again
    // neither deadlocks nor disturbs it.
    due.swap(queue_);
  }
  // Run unlocked: a report may show the next advert, which posts again.
  for (auto& report : due) report();
}

AdService& AdService::main() {
  return ServiceSlot<AdService>::get([] { return std::make_unique<ScriptedAdService>(); });
}

void AdService::set_main(std::unique_ptr<AdService> service) { ServiceSlot<AdService>::set(std::move(service)); }

}  // namespace gt
