/*
 * Feeds hand-built SDL events to SdlInput::handle and checks both the outcome it returns and what
 * the Input behind it then reports. Each test follows the same path: handle queues pointer or text
 * input, begin_frame publishes it, and only then are pointer() and typed() read. Window size and
 * drawable size go in with every event, because the expected positions are in drawable pixels.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/input/input.h"
#include "platform/input/sdl_input.h"

namespace gt {
namespace {

// Coordinates go into the union member that matches the type, since SDL_Event overlays motion and
// button. Passing SDL_TOUCH_MOUSEID as which marks the event as SDL's copy of a touch.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

constexpr glm::ivec2 kWindow{540, 960};
constexpr glm::ivec2 kRetina{1080, 1920};  // a HiDPI display doubles the drawable

TEST(SdlInput, MouseTurnsIntoDrawablePixelsOnHighDensityDisplays) {
  Input input;
  SdlInput sdl(input);
  EXPECT_EQ(sdl.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 250), kWindow, kRetina), SdlInput::Outcome::kPointer);
  input.begin_frame();
  EXPECT_TRUE(input.pointer().pressed_this_frame);
  // The drawable is twice the window on each axis, so 100 * 1080 / 540 = 200 and 250 * 1920 / 960
  // = 500.
  EXPECT_EQ(input.pointer().position, glm::vec2(200.f, 500.f));
  sdl.handle(mouse(SDL_MOUSEMOTION, 110, 260), kWindow, kRetina);
  sdl.handle(mouse(SDL_MOUSEBUTTONUP, 120, 270), kWindow, kRetina);
  input.begin_frame();
  EXPECT_TRUE(input.pointer().released_this_frame);
  // Motion and release fall in one frame, and the last event gives the position: (120, 270)
  // doubled.
  EXPECT_EQ(input.pointer().position, glm::vec2(240.f, 540.f));

  // Same sizes: no scaling.
  sdl.handle(mouse(SDL_MOUSEBUTTONDOWN, 33, 44), kWindow, kWindow);
  input.begin_frame();
  EXPECT_EQ(input.pointer().position, glm::vec2(33.f, 44.f));
}

TEST(SdlInput, TouchDrivesThePointerAndItsMouseEchoIsIgnored) {
  Input input;
  SdlInput sdl(input);
  sdl.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), kWindow, kRetina);
  // SDL's synthetic mouse copy of the same touch must not press a second time.
  EXPECT_EQ(sdl.handle(mouse(SDL_MOUSEBUTTONDOWN, 135, 480, SDL_TOUCH_MOUSEID), kWindow, kRetina),
            SdlInput::Outcome::kNone);
  // A second finger is not the pointer.
  EXPECT_EQ(sdl.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), kWindow, kRetina), SdlInput::Outcome::kNone);
  EXPECT_EQ(sdl.primary_finger(), 7);
  // Only finger 7's press was queued; the echo and finger 8 added nothing.
  EXPECT_EQ(input.queued(), 1u);
  input.begin_frame();
  EXPECT_TRUE(input.pointer().pressed_this_frame);
  // Fractions scale by the drawable alone: 0.25 * 1080 = 270 and 0.5 * 1920 = 960.
  EXPECT_EQ(input.pointer().position, glm::vec2(270.f, 960.f));

  // Lifting finger 8 must leave finger 7 as the pointer, or the motion and release that follow
  // would be lost.
  sdl.handle(finger(SDL_FINGERUP, 8, 0.9f, 0.9f), kWindow, kRetina);
  sdl.handle(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), kWindow, kRetina);
  sdl.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.5f), kWindow, kRetina);
  input.begin_frame();
  EXPECT_TRUE(input.pointer().released_this_frame);
  EXPECT_EQ(input.pointer().position, glm::vec2(540.f, 960.f));
  EXPECT_EQ(sdl.primary_finger(), -1) << "the next finger down becomes the pointer";
}

TEST(SdlInput, WindowEventsSayResizeAndQuit) {
  Input input;
  SdlInput sdl(input);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  EXPECT_EQ(sdl.handle(e, kWindow, kWindow), SdlInput::Outcome::kResized);
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_EQ(sdl.handle(e, kWindow, kWindow), SdlInput::Outcome::kQuit);
  e.type = SDL_QUIT;
  EXPECT_EQ(sdl.handle(e, kWindow, kWindow), SdlInput::Outcome::kQuit);
  // Right clicks are not taps.
  SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
  right.button.button = SDL_BUTTON_RIGHT;
  EXPECT_EQ(sdl.handle(right, kWindow, kWindow), SdlInput::Outcome::kNone);
  // Resize, close, quit and the right click all leave the pointer queue empty.
  EXPECT_EQ(input.queued(), 0u);
}

TEST(SdlInput, TypingReachesTheFrameWithBackspaceAndReturn) {
  Input input;
  SdlInput sdl(input);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The two bytes after the 4 are one UTF-8 character, so this also checks that multi-byte text
  // arrives whole.
  std::strcpy(text.text.text, "4\xC3\xA9");
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_EQ(sdl.handle(text, kWindow, kWindow), SdlInput::Outcome::kText);
  for (SDL_Keycode k : {SDLK_BACKSPACE, SDLK_a, SDLK_RETURN}) {
    key.key.keysym.sym = k;
    sdl.handle(key, kWindow, kWindow);
  }
  EXPECT_EQ(input.typed(), "");
  input.begin_frame();
  EXPECT_EQ(input.typed(), "4\xC3\xA9\b\n") << "Backspace and Return reach the text field; letters come as SDL text events";
  // A frame without new events starts with empty text, so nothing is typed twice.
  input.begin_frame();
  EXPECT_EQ(input.typed(), "");
}

}  // namespace
}  // namespace gt
