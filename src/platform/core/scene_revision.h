#pragma once
// A count that goes up whenever something the interface's layout reads may have changed: a
// transform, a node shown or hidden, made, destroyed, moved in the tree, a behaviour added or
// switched on or off, an interface element's settings. The layout notes the count it was made
// at and is made again only once it moved. Writes that change nothing leave it alone, and so
// do writes to nodes the layout never reads (see Node::read_by_interface): a frame in which
// only the board moves keeps the interface's layout.

#include <atomic>
#include <cstdint>
#include <utility>

namespace gt {

class SceneRevision {
 public:
  static std::uint64_t now() { return count_.load(std::memory_order_relaxed); }
  static void bump() { count_.fetch_add(1, std::memory_order_relaxed); }
  /// Assigns `value` to `field` and counts the change when it is one and `counts`.
  template <class T, class U>
  static void set(T& field, U&& value, bool counts = true) {
    if (field == value) return;
    field = std::forward<U>(value);
    if (counts) bump();
  }

 private:
  static inline std::atomic<std::uint64_t> count_{0};
};

}  // namespace gt
