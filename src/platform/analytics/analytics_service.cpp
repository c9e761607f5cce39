#include "platform/analytics/analytics_service.h"

#include "platform/analytics/local_analytics.h"

namespace gt {

std::string_view dependency_status_name(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::UnavailableMissing: return "unavailable_missing";
    case DependencyStatus::UnavailablePermission: return "unavailable_permission";
    case DependencyStatus::UnavailableOther: return "unavailable_other";
  }
  return "unavailable_other";
}

namespace {
std::unique_ptr<AnalyticsService>& main_slot() {
  static std::unique_ptr<AnalyticsService> slot;
  return slot;
}
}  // namespace

AnalyticsService& AnalyticsService::main() {
  auto& slot = main_slot();
  if (!slot) slot = std::make_unique<LocalAnalytics>(std::filesystem::path());
  return *slot;
}

void AnalyticsService::set_main(std::unique_ptr<AnalyticsService> service) {
  main_slot() = std::move(service);
}

}  // namespace gt
