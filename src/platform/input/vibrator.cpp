/*
 * Counts each vibration request, then offers it to the host and, if the host does not take it, to
 * an SDL haptic device opened on demand. A search that finds nothing is not repeated until
 * set_device_enabled(false) resets it.
 */
#include "platform/input/vibrator.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/log/log.h"
#include "platform/host/host.h"

namespace gt {

Vibrator& Vibrator::main() {
  static Vibrator v;
  return v;
}

void Vibrator::vibrate(float seconds) {
  ++count_;
  if (!enabled_) return;
  // Negative seconds become 0 first, because casting a negative float to an unsigned type is
  // undefined. The default 0.15 gives 150 ms.
  const auto ms = static_cast<Uint32>(std::max(seconds, 0.f) * 1000.f);
  if (host::vibrate(static_cast<int>(ms))) return;
  if (!tried_) open_device();
  if (!haptic_) return;
  if (SDL_HapticRumblePlay(haptic_, 0.6f, ms) != 0) log_warning("vibration failed: {}", SDL_GetError());
}

int Vibrator::take_count() { return std::exchange(count_, 0); }

void Vibrator::set_device_enabled(bool on) {
  enabled_ = on;
  if (on || !tried_) return;
  // With no haptic_ the subsystem is not running: open_device() already released it or never got
  // it started, so a second quit would unbalance SDL's count.
  if (haptic_) {
    SDL_HapticClose(haptic_);
    haptic_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  tried_ = false;
}

void Vibrator::open_device() {
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    log_info("vibration: no haptic support ({})", SDL_GetError());
    return;
  }
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
      haptic_ = h;
    else
      SDL_HapticClose(h);
  }
  if (!haptic_) {
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    log_info("vibration: no device can vibrate; the switch has no effect here");
  }
}

}  // namespace gt
