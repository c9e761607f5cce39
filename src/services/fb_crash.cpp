#include "services/fb_crash.h"

#include "platform/analytics/analytics_service.h"
#include "platform/log/log.h"

namespace gt {

void FBCrash::on_start() {
  AnalyticsService* analytics = &AnalyticsService::main();
  // The completion runs on the checking thread: it touches only the service and the log.
  analytics->check_dependencies_async([analytics](DependencyStatus status) {
    if (status == DependencyStatus::Available)
      analytics->start_default_app();
    else
      log_error("Could not resolve all analytics dependencies: {}",
                dependency_status_name(status));
  });
}

}  // namespace gt
