#pragma once
// Named animation states switched by triggers. A state is a pose: a function of the seconds
// (scaled time) spent in it, called every frame while the node is shown, which sets the
// transforms of a rig. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"

namespace gt {

class Animator : public Behaviour {
 public:
  using Pose = std::function<void(float seconds_in_state)>;

  /// Adds a state; the first one added is where the animator starts.
  void add_state(std::string name, Pose pose);
  /// A trigger that moves the animator to `state` (from any state).
  void add_trigger(std::string trigger, std::string state);
  /// Fires a trigger: the state it names starts over from 0 s on this frame. An unknown
  /// trigger logs one warning and changes nothing.
  void set_trigger(std::string_view trigger);

  /// The current state's name (empty before any state was added).
  const std::string& state() const;
  float state_time() const { return time_; }

 protected:
  void on_frame() override;

 private:
  struct State {
    std::string name;
    Pose pose;
  };
  struct Trigger {
    std::string name;
    std::size_t state;
  };
  std::vector<State> states_;
  std::vector<Trigger> triggers_;
  std::size_t current_ = 0;
  float time_ = 0.f;
  bool fresh_ = true;  // the state's first frame poses it at 0 s
};

}  // namespace gt
