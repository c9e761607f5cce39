#pragma once
// What differs between the desktop and the browser build, in one small seam: who turns the
// frame loop, whether work may go to other threads, making saved data durable, where the font
// is, and the vibration call. host_desktop.cpp and host_web.cpp each give one side; the build
// picks one.

#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <type_traits>

namespace gt::host {

#ifdef __EMSCRIPTEN__
/// The browser paces the frame loop (a turn each display frame) and shows the frames itself:
/// the loop neither sleeps between turns nor waits for the GPU.
inline constexpr bool kBrowserPaced = true;
#else
inline constexpr bool kBrowserPaced = false;
#endif

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
/// The single-threaded browser build: what would go to a thread runs on the caller.
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

/// Runs `job` on a thread of its own, or right now on the caller where there are no threads;
/// the future holds what it returns.
template <class Job>
std::future<std::invoke_result_t<Job>> run_async(Job&& job) {
  if constexpr (kThreads) {
    return std::async(std::launch::async, std::forward<Job>(job));
  } else {
    std::packaged_task<std::invoke_result_t<Job>()> task(std::forward<Job>(job));
    auto done = task.get_future();
    task();
    return done;
  }
}

/// Turns `turn` until it returns false. The desktop turns it here and returns; the browser
/// calls it once a display frame and this never returns (the caller's locals stay alive).
void run_frame_loop(std::function<bool()> turn);

/// The picture stays as it is for `seconds` unless an event comes: the browser stops calling
/// the loop until then or until the page sees a touch, a key or a resize. The desktop sleeps in
/// its loop instead.
void idle_for(double seconds);

/// A committed write to the data folder: the browser copies the folder to its durable
/// storage soon after (writes close together share one copy); the desktop's files already are.
void storage_written();

/// The interface font file matching a fontconfig pattern; empty when none is there.
std::string find_font(std::string_view pattern);

/// The page's test hook (`window.gtState()`) reads the game's state through `state`, the
/// driver's state JSON. Ignored on the desktop, whose tests use the headless driver.
void expose_state(std::function<std::string()> state);

/// A text field has the focus (or lost it): the browser then gives its hidden text box the
/// focus, so a phone shows its keyboard. The desktop's SDL text input is enough.
void show_keyboard(bool on);

/// Makes the allocator give each large block its own mapping, handed back when the block is
/// freed, for the life of the process. Start-up's temporaries (sprite pixels, mip levels,
/// parsed level files, the driver's shader compiles) then leave nothing resident behind them;
/// play allocates nothing. Where the allocator has no such setting, nothing changes.
void return_large_blocks_on_free();

/// Vibrates through the platform's own call for `ms` milliseconds. False where there is none
/// (the caller then tries SDL's haptic devices).
bool vibrate(int ms);

}  // namespace gt::host
