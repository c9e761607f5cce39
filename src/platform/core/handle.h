#pragma once
// Generational handles: a reference that can outlive its target and detects that it is gone.

#include <cstdint>
#include <vector>

namespace gt {

/// A slot table of raw pointers with generations. `T` registers itself on construction and
/// releases its slot on destruction; a handle resolves to null once the slot was released.
template <class T>
class SlotTable {
 public:
  struct Id {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live slot
    bool operator==(const Id&) const = default;
  };

  Id acquire(T* target) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({nullptr, 0});
    }
    Slot& slot = slots_[index];
    slot.target = target;
    ++slot.generation;
    if (slot.generation == 0) ++slot.generation;
    return {index, slot.generation};
  }

  void release(Id id) {
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
    slots_[id.index].target = nullptr;
    free_.push_back(id.index);
  }

  T* resolve(Id id) const {
    if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.target : nullptr;
  }

 private:
  struct Slot {
    T* target;
    std::uint32_t generation;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace gt
