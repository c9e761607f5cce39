#pragma once
// Runs every routine of the app. The frame loop calls run_due() after the behaviours' frame
// hooks and run_end_of_frame() after rendering.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/routine/routine.h"

namespace gt {

class RoutineScheduler {
 public:
  /// The one scheduler of the app.
  static RoutineScheduler& main();

  /// Runs the routine's first step now and keeps it if it waits. `owner` may be null
  /// (a routine of the app itself).
  RoutineHandle start(Behaviour* owner, Routine routine);
  /// Ends a routine early; a stale handle is ignored.
  void stop(RoutineHandle handle);
  bool is_running(RoutineHandle handle) const;

  /// Resumes routines whose timed or next-frame wait is due.
  void run_due();
  /// Resumes routines waiting for the end of the frame.
  void run_end_of_frame();
  /// Ends every routine (scene teardown of the app, tests).
  void clear();

  std::size_t running_count() const { return live_; }
  /// Real seconds until the first timed wait ends (0 when a routine waits for the next frame,
  /// infinity when none waits). `time_scale` turns scaled waits into real time; a scaled wait
  /// under a time scale of 0 never ends by itself. Lets an idle frame loop sleep until then.
  double seconds_until_due(float time_scale) const;
  /// Makes room for `count` routines so that starting them allocates nothing.
  void reserve(std::size_t count);

 private:
  struct Slot {
    Routine::Handle handle;
    Behaviour::Id owner;
    bool has_owner = false;
  };
  void resume(std::uint32_t index);
  void finish(std::uint32_t index);
  bool owner_gone(const Slot& slot) const;
  void run_kind(bool end_of_frame);

  HandleTable<Routine> table_;
  std::vector<Slot> slots_;  // by table index
  std::size_t live_ = 0;
};

}  // namespace gt
