/*
 * Registers each behaviour in one slot table, so that its id resolves to null after destruction.
 */
#include "platform/core/behaviour.h"

namespace gt {
namespace {
SlotTable<Behaviour>& behaviour_slots() {
  static SlotTable<Behaviour> table;
  return table;
}
std::uint64_t next_seq = 0;
}  // namespace

Behaviour::Behaviour() : id_(behaviour_slots().acquire(this)), seq_(++next_seq) {}

Behaviour::~Behaviour() { behaviour_slots().release(id_); }

Behaviour* Behaviour::resolve(Id id) {
  Behaviour* b = behaviour_slots().resolve(id);
  // A behaviour marked dead resolves to null even before its destructor frees the slot.
  return (b && !b->dead_) ? b : nullptr;
}

bool Behaviour::is_active() const {
  return enabled_ && !dead_ && node_ && node_->active_in_hierarchy() && !node_->is_destroying();
}

}  // namespace gt
