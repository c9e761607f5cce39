#pragma once
// Timed routines as C++20 coroutines. A routine is started by a behaviour
// (`start_routine(my_routine())`) and suspends on the waits below. Main thread only.

#include <coroutine>
#include <cstdint>

namespace gt {

enum class WaitKind : std::uint8_t { kNone, kScaled, kUnscaled, kNextFrame, kEndOfFrame };

/// A stopped or finished routine's handle resolves to nothing; stale handles are harmless.
struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::kNone;
    float remaining = 0.f;
    std::uint64_t wait_frame = 0;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from the routine pool, so starting a routine after warm-up allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* ptr, std::size_t size);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Hands the coroutine to the scheduler (used by it only).
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

/// The awaitable of every wait.
struct Wait {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled time: stands still while the time scale is 0.
inline Wait wait_seconds(float seconds) { return {WaitKind::kScaled, seconds}; }
/// Waits `seconds` of real time.
inline Wait wait_seconds_unscaled(float seconds) { return {WaitKind::kUnscaled, seconds}; }
/// Resumes in the routine phase of the next frame.
inline Wait next_frame() { return {WaitKind::kNextFrame, 0.f}; }
/// Resumes after rendering of the current frame (or the next one, if that is past).
inline Wait end_of_frame() { return {WaitKind::kEndOfFrame, 0.f}; }

}  // namespace gt
