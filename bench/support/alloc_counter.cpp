/*
 * Replaces the global operator new and delete so that each allocation made through them raises an
 * atomic counter before malloc or aligned_alloc supplies the memory. A second counter rises only
 * on the thread that initialised this file's statics. Nothing resets either one, so a caller reads
 * it before and after the measured work and subtracts.
 */
#include "support/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {
std::atomic<std::size_t> counter{0};
std::atomic<std::size_t> main_counter{0};
const std::thread::id main_thread = std::this_thread::get_id();

void count() {
  counter.fetch_add(1, std::memory_order_relaxed);
  if (std::this_thread::get_id() == main_thread) main_counter.fetch_add(1, std::memory_order_relaxed);
}

void* counted(std::size_t size) {
  count();
  // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* counted_aligned(std::size_t size, std::align_val_t align) {
  count();
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become (100 + 63) / 64 *
  // 64 = 128.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace gt::bench {
std::size_t allocations() { return counter.load(std::memory_order_relaxed); }
std::size_t main_thread_allocations() { return main_counter.load(std::memory_order_relaxed); }
}  // namespace gt::bench

// GCC pairs these with the replaced deletes below; its mismatch warning does not see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, std::align_val_t align) { return counted_aligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return counted_aligned(size, align); }
// free() takes blocks from malloc and aligned_alloc alike, so the delete forms ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
