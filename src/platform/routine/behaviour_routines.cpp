// The routine members of Behaviour live with the scheduler they forward to.
#include "platform/core/behaviour.h"
#include "platform/routine/routine_scheduler.h"

namespace gt {

RoutineHandle Behaviour::start_routine(Routine routine) {
  return RoutineScheduler::main().start(this, std::move(routine));
}

void Behaviour::stop_routine(RoutineHandle handle) { RoutineScheduler::main().stop(handle); }

}  // namespace gt
