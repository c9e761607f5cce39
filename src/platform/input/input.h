#pragma once
// Pointer input. The window backend or the headless driver queues events at any time between
// frames; begin_frame() (step 1 of the frame loop) turns them into the frame's Pointer.
// Main thread only.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/pointer.h"

namespace gt {

/// A key pressed in a frame: the SDL key code and the modifier bits held with it.
struct KeyPress {
  std::int32_t key = 0;
  std::uint16_t mods = 0;
};

class Input {
 public:
  /// Key presses one frame can carry; more wait for the next frame.
  static constexpr std::size_t kMaxKeysPerFrame = 8;

  Input();

  /// The input of the running app.
  static Input& main();

  /// Queues the pointer going down at screen pixel (x, y).
  void inject_press(float x, float y);
  /// Queues a move to (x, y), held or not.
  void inject_move(float x, float y);
  /// Queues the pointer coming up at (x, y).
  void inject_release(float x, float y);

  /// Queues a key going down (an SDL key code and modifier bits).
  void inject_key(std::int32_t key, std::uint16_t mods = 0);
  /// Adds a turn of the mouse wheel (notches) to the next frame.
  void inject_wheel(float notches);
  /// The keys pressed in the current frame, oldest first (transient: do not store).
  std::span<const KeyPress> keys() const { return {keys_.data(), key_count_}; }
  /// Queues typed text: UTF-8 characters, '\b' for Backspace, '\n' for Return.
  void inject_text(std::string_view text) { text_queue_.append(text); }

  /// Applies queued events in order, with at most one press or release per frame, so that
  /// every edge is seen by a whole frame: a press and a release queued together give the
  /// press this frame and the release the next one. Moves up to the next edge apply at once.
  void begin_frame();

  /// The state of the current frame (valid until the next begin_frame()).
  const Pointer& pointer() const { return pointer_; }
  /// What was typed since the previous frame (valid until the next begin_frame()).
  std::string_view typed() const { return typed_; }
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
  std::vector<KeyPress> key_queue_;
  std::array<KeyPress, kMaxKeysPerFrame> keys_{};
  std::size_t key_count_ = 0;
  float wheel_ = 0.f;
  std::string text_queue_;
  std::string typed_;
};

}  // namespace gt
