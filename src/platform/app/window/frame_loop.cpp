#include "platform/app/window/frame_loop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/ads/house_ad_service.h"
#include "platform/app/app.h"
#include "platform/app/window/game_window.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/host/host.h"

namespace gt {

FrameLoop::FrameLoop(GameWindow& window) : window_(window), last_(Clock::now()) {
  window_.set_draw_on_demand(true);
}

bool FrameLoop::run_once() {
  // The browser calls every display frame and the loop may not sleep: a still picture skips
  // the turns until its wait is over or an event (a touch, a resize) is queued.
  if (host::kBrowserPaced && wait_ > 0.0 && std::chrono::duration<double>(Clock::now() - last_).count() < wait_ &&
      SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE)
    return true;
  if (!window_.pump_events(host::kBrowserPaced ? 0.0 : wait_)) return false;
  const auto now = Clock::now();
  // Real time, clamped so a stall (a dragged window, a debugger) is not one huge step; a frame
  // after an idle sleep covers the whole sleep, so timers and clocks stay on time.
  float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  dt = std::clamp(dt, 0.f, App::kMaxWindowStep + static_cast<float>(wait_));
  window_.frame(dt);
  window_.present();
  wait_ = window_.frame_drawn() ? 0.0 : idle_wait();
  if (host::kBrowserPaced && wait_ > 0.0) host::idle_for(wait_);
  return true;
}

double FrameLoop::idle_wait() const {
  // An advert on screen counts down and animates by itself: it keeps the display rate.
  if (window_.ads() && window_.ads()->captures_pointer()) return App::kFixedStep;
  double next = App::seconds_until_due();
  if (window_.mixer()) next = std::min(next, window_.mixer()->seconds_until_pending());
  // At least a display frame, so a routine that waits frame by frame does not spin the CPU;
  // at most kIdlePoll, for anything that changes the picture without a timer.
  return std::clamp(next, static_cast<double>(App::kFixedStep), static_cast<double>(App::kIdlePoll));
}

}  // namespace gt
