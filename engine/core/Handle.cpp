// The slot table behind Ref: index plus generation, free slots reused, generation 0 never live.
#include "engine/core/Handle.h"

#include <vector>

namespace brimble {
namespace {
struct SlotEntry {
  Entity* ptr = nullptr;
  uint32_t gen = 1;
};
struct SlotTable {
  std::vector<SlotEntry> slots;
  std::vector<uint32_t> free;
  uint32_t live = 0;
};
SlotTable& Table() {
  // Never destroyed: entities that die during static destruction (templates cached by Resources,
  // objects held by other statics) still retire their slots here, in whatever order the statics go.
  static SlotTable* t = new SlotTable;
  return *t;
}
}  // namespace

Entity::Entity() {
  SlotTable& t = Table();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[slot_].ptr = this;
  gen_ = t.slots[slot_].gen;
  ++t.live;
}

Entity::~Entity() {
  SlotTable& t = Table();
  SlotEntry& e = t.slots[slot_];
  e.ptr = nullptr;
  if (++e.gen == 0) e.gen = 1;  // wrap past 0: 0 means "never set"
  t.free.push_back(slot_);
  --t.live;
}

namespace detail {
Entity* ResolveEntity(uint32_t slot, uint32_t gen) {
  const SlotTable& t = Table();
  if (slot >= t.slots.size()) return nullptr;
  const SlotEntry& e = t.slots[slot];
  return e.gen == gen ? e.ptr : nullptr;
}
uint32_t LiveEntityCount() {
  return Table().live;
}
}  // namespace detail
}  // namespace brimble
