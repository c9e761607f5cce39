#pragma once
// Generational handles: a reference that can outlive its target and detects that it is gone.
// One table of slots and generations serves every kind that hands out such references
// (nodes, behaviours, routines, tweens); each keeps its own payload by slot index.

#include <cstdint>
#include <vector>

namespace gt {

/// A slot of a `HandleTable<Tag>` and the generation of the occupant it names. Typed by
/// `Tag`, so ids of different tables do not mix.
template <class Tag, class Generation = std::uint32_t>
struct HandleId {
  std::uint32_t index = 0;
  Generation generation = 0;  // 0 never names a live slot
  bool operator==(const HandleId&) const = default;
};

/// Slots handed out and taken back, each with a generation that counts its occupants. An id
/// names its occupant until the slot is released; a reused slot gets the next generation,
/// which skips 0 when the count wraps, so neither a stale id nor a default one ever names a
/// live slot. Freed slots are reused last-freed first; `grow` adds free slots that are
/// handed out lowest index first. `Generation` is narrow only in tests of the wrap. Main thread.
template <class Tag, class Generation = std::uint32_t>
class HandleTable {
 public:
  using Id = HandleId<Tag, Generation>;

  /// Room for `count` slots in all, so growing up to there does not allocate.
  void reserve(std::size_t count) {
    slots_.reserve(count);
    free_.reserve(count);
  }
  /// Adds `count` free slots.
  void grow(std::uint32_t count) {
    const std::uint32_t base = size();
    slots_.resize(static_cast<std::size_t>(base) + count);
    for (std::uint32_t i = count; i-- > 0;) free_.push_back(base + i);
  }
  bool has_free() const { return !free_.empty(); }

  /// A free slot (a new one when none is free) under its next generation.
  Id acquire() {
    if (free_.empty()) grow(1);
    const std::uint32_t index = free_.back();
    free_.pop_back();
    Slot& slot = slots_[index];
    if (++slot.generation == 0) ++slot.generation;
    slot.live = true;
    return {index, slot.generation};
  }
  /// Frees the slot of `id`; false, and nothing changes, when `id` is stale.
  bool release(Id id) {
    if (!live(id)) return false;
    slots_[id.index].live = false;
    free_.push_back(id.index);
    return true;
  }
  bool live(Id id) const {
    return id.generation != 0 && id.index < size() && slots_[id.index].live &&
           slots_[id.index].generation == id.generation;
  }
  /// The id of the slot's current occupant (or its last one, when free).
  Id id_at(std::uint32_t index) const { return {index, slots_[index].generation}; }
  std::uint32_t size() const { return static_cast<std::uint32_t>(slots_.size()); }

 private:
  struct Slot {
    Generation generation = 0;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

/// Raw pointers by handle. `T` registers itself on construction and releases its slot on
/// destruction; a handle resolves to null once the slot was released.
template <class T>
class SlotTable {
 public:
  using Id = HandleId<T>;

  Id acquire(T* target) {
    const Id id = table_.acquire();
    if (targets_.size() < table_.size()) targets_.resize(table_.size(), nullptr);
    targets_[id.index] = target;
    return id;
  }
  void release(Id id) {
    if (table_.release(id)) targets_[id.index] = nullptr;
  }
  T* resolve(Id id) const { return table_.live(id) ? targets_[id.index] : nullptr; }

 private:
  HandleTable<T> table_;
  std::vector<T*> targets_;
};

}  // namespace gt
