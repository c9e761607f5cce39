/*
 * Supplies the storage, ownership and suspension behind timed coroutines. A coroutine's frame is
 * taken from a size-class pool when it is created and goes back there when its handle is
 * destroyed. A Routine owns that handle until it is released, and awaiting a Wait only records the
 * condition in the promise for the scheduler to read.
 */
#include "platform/routine/routine.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>


#include "platform/core/time.h"
#include "platform/log/log.h"

namespace gt {
namespace {

// Coroutine frames of similar size share a free list; blocks are never returned to the heap.
class FramePool {
 public:
  static constexpr std::size_t kStep = 64;
  static constexpr std::size_t kClasses = 64;  // up to 4 KiB pooled

  void* take(std::size_t size) {
    // Rounds up to whole 64-byte steps: 100 bytes gives class 2, a 128-byte block. give() must see
    // the same size to find the same list.
    std::size_t c = (size + kStep - 1) / kStep;
    if (c >= kClasses) return ::operator new(size);
    auto& list = free_[c];
    if (!list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    if (list.capacity() < 64) list.reserve(64);
    return ::operator new(c * kStep);
  }
  void give(void* p, std::size_t size) {
    std::size_t c = (size + kStep - 1) / kStep;
    if (c >= kClasses) {
      ::operator delete(p);
      return;
    }
    auto& list = free_[c];
    if (list.size() == list.capacity()) list.reserve(list.capacity() * 2 + 64);
    list.push_back(p);
  }

 private:
  std::array<std::vector<void*>, kClasses> free_;
};

FramePool& frame_pool() {
  static FramePool* pool = new FramePool();  // outlives every static routine
  return *pool;
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
  // Rethrowing recovers the exception's type for the log. Nothing escapes, so the coroutine
  // reaches its final suspend and counts as done.
  try {
    throw;
  } catch (const std::exception& e) {
    log_error("routine ended by an exception: {}", e.what());
  } catch (...) {
    log_error("routine ended by an unknown exception");
  }
}

void* Routine::promise_type::operator new(std::size_t size) { return frame_pool().take(size); }

void Routine::promise_type::operator delete(void* ptr, std::size_t size) {
  frame_pool().give(ptr, size);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = kind;
  p.remaining = seconds;
  // The scheduler compares this with the current frame, so a wait never counts the frame it began
  // in.
  p.wait_frame = Time::frame_count();
}

}  // namespace gt
