/*
 * Owns started coroutines and resumes each when its wait is over. A routine runs its first step
 * inside start(), then two passes, one of them for end-of-frame waits, scan the slots and resume
 * what is due. Slots run parallel to a table of generational ids, which is how a handle to an
 * ended routine is recognised. Every ending, whether by completion, stop, a vanished owner or
 * clear(), goes through finish().
 */
#include "platform/routine/routine_scheduler.h"

#include <algorithm>
#include <limits>

#include "platform/core/time.h"

namespace gt {
namespace {
// Absorbs float rounding from repeated subtraction, so a tiny remainder does not cost a wait
// another frame.
constexpr float kEpsilon = 1e-5f;
}

RoutineScheduler& RoutineScheduler::main() {
  static RoutineScheduler scheduler;
  return scheduler;
}

void RoutineScheduler::reserve(std::size_t count) {
  table_.reserve(count);
  slots_.reserve(count);
}

RoutineHandle RoutineScheduler::start(Behaviour* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  const HandleId<Routine> id = table_.acquire();
  const std::uint32_t index = id.index;
  if (slots_.size() < table_.size()) slots_.resize(table_.size());
  Slot& slot = slots_[index];
  slot.handle = h;
  slot.has_owner = owner != nullptr;
  slot.owner = owner ? owner->id() : Behaviour::Id{};
  ++live_;
  RoutineHandle handle{index, id.generation};
  // `slot` must not be used after this, as the first step may start routines and move the vector.
  // If that step completes the routine, the returned handle is already stale.
  resume(index);
  return handle;
}

bool RoutineScheduler::is_running(RoutineHandle handle) const {
  return table_.live({handle.index, handle.generation}) && slots_[handle.index].handle;
}

void RoutineScheduler::stop(RoutineHandle handle) {
  if (is_running(handle)) finish(handle.index);
}

bool RoutineScheduler::owner_gone(const Slot& slot) const {
  return slot.has_owner && Behaviour::resolve(slot.owner) == nullptr;
}

void RoutineScheduler::resume(std::uint32_t index) {
  Routine::Handle h = slots_[index].handle;
  // Awaiting a Wait sets this again; a routine left at kNone is not resumed by either pass.
  h.promise().wait = WaitKind::kNone;
  h.resume();
  // The step may have started routines, so the slot vector may have moved.
  if (h.done()) finish(index);
}

void RoutineScheduler::finish(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (!slot.handle) return;
  Routine::Handle h = slot.handle;
  // The slot is emptied and its id released before the frame is destroyed, because destructors of
  // the coroutine's locals may call back into the scheduler.
  slot.handle = {};
  slot.has_owner = false;
  table_.release(table_.id_at(index));
  --live_;
  h.destroy();
}

void RoutineScheduler::run_kind(bool end_of_frame) {
  const std::uint64_t frame = Time::frame_count();
  const float dt = Time::delta_time();
  const float udt = Time::unscaled_delta_time();
  // Routines started during this pass join the vector but are not due in it.
  const std::size_t count = slots_.size();
  for (std::uint32_t i = 0; i < count; ++i) {
    Slot& slot = slots_[i];
    if (!slot.handle) continue;
    // Checked before the wait, so a routine whose owner is gone is destroyed without running
    // another step.
    if (owner_gone(slot)) {
      finish(i);
      continue;
    }
    auto& p = slot.handle.promise();
    bool due = false;
    switch (p.wait) {
      case WaitKind::kEndOfFrame:
        due = end_of_frame;
        break;
      case WaitKind::kNextFrame:
        due = !end_of_frame && p.wait_frame < frame;
        break;
      case WaitKind::kScaled:
      case WaitKind::kUnscaled:
        // With 0.05 s to wait and frames of 0.02 s, the remainder goes 0.03, 0.01, -0.01: due on
        // the third frame after suspending.
        if (end_of_frame || p.wait_frame >= frame) break;
        p.remaining -= p.wait == WaitKind::kScaled ? dt : udt;
        due = p.remaining <= kEpsilon;
        break;
      case WaitKind::kNone:
        break;
    }
    if (due) resume(i);
  }
}

double RoutineScheduler::seconds_until_due(float time_scale) const {
  double soonest = std::numeric_limits<double>::infinity();
  for (const Slot& slot : slots_) {
    if (!slot.handle) continue;
    const auto& p = slot.handle.promise();
    switch (p.wait) {
      case WaitKind::kNextFrame:
      case WaitKind::kEndOfFrame:
        return 0.0;
      case WaitKind::kUnscaled:
        soonest = std::min(soonest, static_cast<double>(std::max(p.remaining, 0.f)));
        break;
      case WaitKind::kScaled:
        // A stopped clock gives scaled waits no due time, and skipping them avoids dividing by
        // zero. At scale 0.5, one remaining second counts as two.
        if (time_scale > 0.f)
          soonest = std::min(soonest, static_cast<double>(std::max(p.remaining, 0.f)) / time_scale);
        break;
      case WaitKind::kNone:
        break;
    }
  }
  // Still infinity when no routine has a wait that time will end.
  return soonest;
}

void RoutineScheduler::run_due() { run_kind(false); }

void RoutineScheduler::run_end_of_frame() { run_kind(true); }

void RoutineScheduler::clear() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) finish(i);
}

}  // namespace gt
