/*
 * Keeps the level number in the preferences and logs an event for each stored value up to 499.
 */
#include "board/datacontroll.h"

#include <string>

#include "platform/analytics/analytics_service.h"
#include "platform/prefs/preferences.h"

namespace gt {

int32_t Datacontroll::Level() const { return Preferences::main().get_int(kLevelKey, 0); }

void Datacontroll::set_Level(int32_t value) {
  Preferences::main().set_int(kLevelKey, value);
  if (value <= 499) {
    AnalyticsService::main().log_event("level_" + std::to_string(value), "level", 1);
  }
}

void Datacontroll::on_instance_create() {
  // An unset level reads as 0, so the first start stores level 1.
  if (Level() == 0) set_Level(1);
}

}  // namespace gt
