/*
 * Runs a pose function for the current state. set_trigger() picks the state by index and resets
 * its clock, and on_frame() advances the clock and passes it to the pose. States have to be added
 * before the triggers that name them.
 */
#include "platform/core/animator.h"

#include "platform/core/time.h"
#include "platform/log/log.h"

namespace gt {

void Animator::add_state(std::string name, Pose pose) {
  states_.push_back({std::move(name), std::move(pose)});
}

void Animator::add_trigger(std::string trigger, std::string state) {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == state) {
      triggers_.push_back({std::move(trigger), i});
      return;
    }
  log_warning("animator on {}: trigger {} names no state {}", node().name(), trigger, state);
}

void Animator::set_trigger(std::string_view trigger) {
  for (const Trigger& t : triggers_)
    if (t.name == trigger) {
      current_ = t.state;
      time_ = 0.f;
      fresh_ = true;
      return;
    }
  log_warning("animator on {}: no trigger {}", node().name(), trigger);
}

const std::string& Animator::state() const {
  static const std::string none;
  return states_.empty() ? none : states_[current_].name;
}

void Animator::on_frame() {
  if (states_.empty()) return;
  // The entry frame skips the delta: steps of 0.02 s pose at 0, 0.02, 0.04.
  if (fresh_)
    fresh_ = false;
  else
    time_ += Time::delta_time();
  if (states_[current_].pose) states_[current_].pose(time_);
}

}  // namespace gt
