/*
 * Sorts SDL events into calls on Input and returns an outcome that tells the window loop what kind
 * of event it was. Mouse and finger positions both become drawable pixels before they are queued.
 * Between calls it remembers which finger drives the pointer, so a touch is followed from down to
 * up.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include "platform/input/input.h"
#include "platform/input/keys.h"

namespace gt {
// The key header spells these codes as plain numbers without including SDL, so a mismatch with
// SDL's values stops the build here.
static_assert(keys::kBackspace == SDLK_BACKSPACE && keys::kEscape == SDLK_ESCAPE && keys::kF11 == SDLK_F11);
static_assert(keys::of('Z') == SDLK_z && keys::of('1') == SDLK_1);
static_assert(keys::kShift == KMOD_SHIFT && keys::kCtrl == KMOD_CTRL && keys::kAlt == KMOD_ALT &&
              keys::kGui == KMOD_GUI);

namespace {
glm::vec2 window_to_drawable(int x, int y, glm::ivec2 window, glm::ivec2 drawable) {
  return SdlInput::to_drawable({static_cast<float>(x), static_cast<float>(y)}, window, drawable);
}
}  // namespace

glm::vec2 SdlInput::to_drawable(glm::vec2 p, glm::ivec2 window, glm::ivec2 drawable) {
  // With a window 400 wide and a drawable 800 wide, x = 100 becomes 200. A window side of 0 counts
  // as 1, which avoids a division by zero.
  return p * glm::vec2(drawable) / glm::vec2(glm::max(window, glm::ivec2(1)));
}

SdlInput::SdlInput(Input& input) : input_(input) {}
SdlInput::SdlInput() : SdlInput(Input::main()) {}

SdlInput::Outcome SdlInput::handle(const SDL_Event& e, glm::ivec2 window, glm::ivec2 drawable) {
  switch (e.type) {
    case SDL_QUIT:
      return Outcome::kQuit;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        return Outcome::kResized;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return Outcome::kQuit;
      return Outcome::kNone;
    // SDL also reports touches as mouse events; the finger events below are the real ones.
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Outcome::kNone;
      glm::vec2 p = window_to_drawable(e.button.x, e.button.y, window, drawable);
      input_.inject_press(p.x, p.y);
      return Outcome::kPointer;
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Outcome::kNone;
      glm::vec2 p = window_to_drawable(e.button.x, e.button.y, window, drawable);
      input_.inject_release(p.x, p.y);
      return Outcome::kPointer;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return Outcome::kNone;
      glm::vec2 p = window_to_drawable(e.motion.x, e.motion.y, window, drawable);
      input_.inject_move(p.x, p.y);
      return Outcome::kPointer;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
      // The first finger down claims the pointer until it lifts. A second finger still down then
      // does not take over; the next new touch does.
      if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = id;
      if (id != finger_) return Outcome::kNone;  // only the first finger is the pointer
      // Touch positions are fractions, so 0.5 on a drawable 1080 wide gives 540 and the window
      // size is not needed.
      glm::vec2 p{e.tfinger.x * static_cast<float>(drawable.x), e.tfinger.y * static_cast<float>(drawable.y)};
      if (e.type == SDL_FINGERDOWN) {
        input_.inject_press(p.x, p.y);
      } else if (e.type == SDL_FINGERUP) {
        input_.inject_release(p.x, p.y);
        finger_ = -1;
      } else {
        input_.inject_move(p.x, p.y);
      }
      return Outcome::kPointer;
    }
    // Typing, for a text field that has the keyboard.
    case SDL_TEXTINPUT:
      input_.inject_text(e.text.text);
      return Outcome::kText;
    case SDL_KEYDOWN: {
      // Backspace and Return also edit the text field that has the keyboard (repeats too).
      const bool edits = e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_RETURN ||
                         e.key.keysym.sym == SDLK_KP_ENTER;
      // Comes before the repeat check so that a held Backspace keeps deleting. A first press is
      // also queued as a key below and returns kKey.
      if (edits) input_.inject_text(e.key.keysym.sym == SDLK_BACKSPACE ? "\b" : "\n");
      // Held keys repeat; a desktop shortcut acts once per press.
      if (e.key.repeat) return edits ? Outcome::kText : Outcome::kNone;
      input_.inject_key(e.key.keysym.sym, e.key.keysym.mod);
      return Outcome::kKey;
    }
    case SDL_MOUSEWHEEL: {
      float notches = e.wheel.preciseY;
      // A flipped wheel reports the opposite sign; negating it keeps positive as away from the
      // user.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      input_.inject_wheel(notches);
      return Outcome::kPointer;
    }
    default:
      return Outcome::kNone;
  }
}

}  // namespace gt
