#pragma once
// Pointer input. The window backend or the headless driver queues events at any time between
// frames; begin_frame() (step 1 of the frame loop) turns them into the frame's Pointer.
// Main thread only.

#include <cstdint>
#include <vector>

#include "platform/input/pointer.h"

namespace gt {

class Input {
 public:
  Input();

  /// The input of the running app.
  static Input& main();

  /// Queues the pointer going down at screen pixel (x, y).
  void inject_press(float x, float y);
  /// Queues a move to (x, y), held or not.
  void inject_move(float x, float y);
  /// Queues the pointer coming up at (x, y).
  void inject_release(float x, float y);

  /// Applies queued events in order, with at most one press or release per frame, so that
  /// every edge is seen by a whole frame: a press and a release queued together give the
  /// press this frame and the release the next one. Moves up to the next edge apply at once.
  void begin_frame();

  /// The state of the current frame (valid until the next begin_frame()).
  const Pointer& pointer() const { return pointer_; }
  /// Events still waiting for a later frame.
  std::size_t queued() const { return queue_.size(); }
  /// Drops queued events and releases the pointer (scene reset, tests).
  void reset();

 private:
  enum class Kind : std::uint8_t { kPress, kMove, kRelease };
  struct Event {
    Kind kind;
    float x;
    float y;
  };
  void push(Kind kind, float x, float y);

  Pointer pointer_;
  std::vector<Event> queue_;
};

}  // namespace gt
