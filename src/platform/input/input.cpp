/*
 * Turns what was queued between frames into one frame's snapshot. Pointer events, keys, wheel
 * turns and typed text wait separately: begin_frame takes the wheel and the text whole, keys up to
 * a cap and pointer events up to the second edge, and leaves the rest for later frames.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace gt {

Input::Input() {
  queue_.reserve(64);
  key_queue_.reserve(64);
  text_queue_.reserve(64);
  typed_.reserve(64);
}

Input& Input::main() {
  static Input input;
  return input;
}

void Input::inject_press(float x, float y) { push(Kind::kPress, x, y); }
void Input::inject_move(float x, float y) { push(Kind::kMove, x, y); }
void Input::inject_release(float x, float y) { push(Kind::kRelease, x, y); }

void Input::inject_key(std::int32_t key, std::uint16_t mods) { key_queue_.push_back({key, mods}); }
void Input::inject_wheel(float notches) { wheel_ += notches; }

void Input::push(Kind kind, float x, float y) {
  queue_.push_back({kind, x, y});
}

void Input::begin_frame() {
  key_count_ = std::min(key_queue_.size(), kMaxKeysPerFrame);
  std::copy_n(key_queue_.begin(), key_count_, keys_.begin());
  key_queue_.erase(key_queue_.begin(), key_queue_.begin() + static_cast<std::ptrdiff_t>(key_count_));
  pointer_.wheel = wheel_;
  wheel_ = 0.f;
  // The swap hands over the new text and keeps both buffers for reuse; last frame's text lands in
  // text_queue_ and is cleared next.
  typed_.swap(text_queue_);
  text_queue_.clear();
  pointer_.pressed_this_frame = false;
  pointer_.released_this_frame = false;
  bool edge_taken = false;
  std::size_t used = 0;
  while (used < queue_.size()) {
    const Event& e = queue_[used];
    // A second press while down, or a release while up, is noise from the backend: only
    // its position counts.
    bool is_edge = (e.kind == Kind::kPress && !pointer_.held) ||
                   (e.kind == Kind::kRelease && pointer_.held);
    // Stops before the second edge without consuming it. With press, move, release queued, this
    // frame takes the press and the move, used ends at 2, and the release opens the next frame.
    if (is_edge && edge_taken) break;
    ++used;
    pointer_.position = {e.x, e.y};
    if (!is_edge) continue;
    edge_taken = true;
    if (e.kind == Kind::kPress) {
      pointer_.pressed_this_frame = true;
      pointer_.held = true;
    } else {
      pointer_.released_this_frame = true;
      pointer_.held = false;
    }
  }
  // Keep only what waits for later frames (moves elements; no allocation).
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));
}

void Input::reset() {
  queue_.clear();
  key_queue_.clear();
  key_count_ = 0;
  wheel_ = 0.f;
  text_queue_.clear();
  typed_.clear();
  pointer_ = Pointer{};
}

}  // namespace gt
