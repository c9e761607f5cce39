#pragma once
// One turn of the window's frame loop at real time: sleep as long as the last frame allows,
// take the events, step the app and draw the frame if its picture changed, then show it.
// App::run_window() turns it until the window closes; window tests turn it by hand.
// Main thread only.

#include <chrono>

namespace gt {

class GameWindow;

class FrameLoop {
 public:
  /// Drives `window` (attached to its app) and turns on its drawing on demand.
  explicit FrameLoop(GameWindow& window);

  /// One turn. False once the window was closed (nothing was stepped then).
  bool run_once();
  /// What the last turn slept before stepping, in seconds (0 after a drawn frame).
  double last_wait() const { return wait_; }

 private:
  using Clock = std::chrono::steady_clock;
  /// How long to sleep after a frame that drew nothing new: until the next timed routine,
  /// delayed tween or delayed sound, within a display frame and App::kIdlePoll.
  double idle_wait() const;

  GameWindow& window_;
  Clock::time_point last_;
  double wait_ = 0.0;
};

}  // namespace gt
