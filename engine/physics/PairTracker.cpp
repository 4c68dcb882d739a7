/*
 * Finds enter and exit events by comparing this step's touching pairs with the last step's.
 * BeginStep, Touch and EndStep must run in that order; the sets answer membership while the
 * vectors keep the order of events.
 */
#include "engine/physics/PairTracker.h"

#include <tuple>

#include "engine/core/SceneObject.h"

namespace brimble {

size_t PairTracker::KeyHash::operator()(const Key& k) const {
  size_t h = k.sa * 0x9E3779B1u;
  h ^= (k.ga + 0x7F4A7C15u + (h << 6) + (h >> 2));
  h ^= (k.sb * 0x85EBCA77u + (h << 6) + (h >> 2));
  h ^= (k.gb + 0xC2B2AE3Du + (h << 6) + (h >> 2));
  return h ^ (static_cast<size_t>(k.ta) << 1) ^ static_cast<size_t>(k.tb);
}

void PairTracker::BeginStep() {
  current_.clear();
  currentSet_.clear();
}

void PairTracker::Touch(const Ref<SceneObject>& a, bool triggerA, const Ref<SceneObject>& b,
                        bool triggerB) {
  SceneObject* pa = a.get();
  SceneObject* pb = b.get();
  if (!pa || !pb) return;
  Key k{pa->Slot(), pa->Generation(), pb->Slot(), pb->Generation(), triggerA, triggerB};
  // Sort the sides so that either argument order gives one key: slots 7 and 3 become 3 and 7. The
  // references in the Pair stay as passed.
  if (std::tie(k.sa, k.ga, k.ta) > std::tie(k.sb, k.gb, k.tb)) {
    std::swap(k.sa, k.sb);
    std::swap(k.ga, k.gb);
    std::swap(k.ta, k.tb);
  }
  if (!currentSet_.insert(k).second) return;
  current_.push_back({k, a, b, triggerA || triggerB});
}

void PairTracker::EndStep(bool is2D, std::vector<PhysicsEvent>& events) {
  using K = PhysicsEvent::Kind;
  for (const Pair& p : previous_)
    if (!currentSet_.count(p.key))
      events.push_back({p.trigger ? K::TriggerExit : K::CollisionExit, is2D, p.a, p.b});
  for (const Pair& p : current_)
    if (!previousSet_.count(p.key))
      events.push_back({p.trigger ? K::TriggerEnter : K::CollisionEnter, is2D, p.a, p.b});
  // Swap only after both loops have compared the steps; BeginStep then clears the older pairs.
  std::swap(previous_, current_);
  std::swap(previousSet_, currentSet_);
  BeginStep();
}

void PairTracker::Clear() {
  previous_.clear();
  previousSet_.clear();
  BeginStep();
}

}  // namespace brimble
