#pragma once
// A count that goes up whenever something a picture of the scenes is made from may have
// changed: a transform, a node shown or hidden, made, destroyed, moved in the tree, a behaviour
// added or switched on or off, an interface element's settings. Whoever keeps a picture (the
// interface's layout) notes the count it was made at and makes it again only once it moved.
// Writes that change nothing leave it alone, so a frame that only rewrites the same values
// keeps the picture.

#include <atomic>
#include <cstdint>
#include <utility>

namespace gt {

class SceneRevision {
 public:
  static std::uint64_t now() { return count_.load(std::memory_order_relaxed); }
  static void bump() { count_.fetch_add(1, std::memory_order_relaxed); }
  /// Assigns `value` to `field` and counts the change when it is one.
  template <class T, class U>
  static void set(T& field, U&& value) {
    if (field == value) return;
    field = std::forward<U>(value);
    bump();
  }

 private:
  static inline std::atomic<std::uint64_t> count_{0};
};

}  // namespace gt
