#pragma once
// SDL's mouse, wheel, touch and key events to the input of the frame. Positions arrive in window
// coordinates (mouse) or as fractions of the window (touch) and are queued in drawable pixels,
// so taps land right on high-density displays where the drawable is larger than the window.
// Main thread only.

#include <cstdint>

#include <glm/glm.hpp>

union SDL_Event;

namespace gt {

class Input;

class SdlInput {
 public:
  /// What an event means for the window loop.
  enum class Outcome : std::uint8_t { kNone, kPointer, kKey, kText, kResized, kQuit };

  /// Events go to `input` (Input::main() by default); it must outlive this object.
  explicit SdlInput(Input& input);
  SdlInput();

  /// Handles one event. `window_size` is the window in screen coordinates and
  /// `drawable_size` its framebuffer in pixels, both as they are now.
  Outcome handle(const SDL_Event& event, glm::ivec2 window_size, glm::ivec2 drawable_size);

  /// A point in window coordinates to drawable pixels.
  static glm::vec2 to_drawable(glm::vec2 window_point, glm::ivec2 window_size, glm::ivec2 drawable_size);

  /// The first finger down, which alone drives the pointer; -1 when no finger is down.
  std::int64_t primary_finger() const { return finger_; }

 private:
  Input& input_;
  std::int64_t finger_ = -1;
};

}  // namespace gt
