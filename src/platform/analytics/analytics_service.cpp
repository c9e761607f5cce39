/*
 * Turns dependency statuses into text and keeps the app-wide analytics service in a ServiceSlot,
 * which main() reads and set_main() replaces.
 */
#include "platform/analytics/analytics_service.h"

#include "platform/analytics/local_analytics.h"
#include "platform/core/service_slot.h"

namespace gt {

std::string_view dependency_status_name(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::UnavailableMissing: return "unavailable_missing";
    case DependencyStatus::UnavailablePermission: return "unavailable_permission";
    case DependencyStatus::UnavailableOther: return "unavailable_other";
  }
  // Reached only by a value outside the enum. The switch has no default, so compilers can warn
  // when a new status is left out.
  return "unavailable_other";
}

AnalyticsService& AnalyticsService::main() {
  return ServiceSlot<AnalyticsService>::get(
      [] { return std::make_unique<LocalAnalytics>(std::filesystem::path()); });
}

void AnalyticsService::set_main(std::unique_ptr<AnalyticsService> service) {
  ServiceSlot<AnalyticsService>::set(std::move(service));
}

}  // namespace gt
