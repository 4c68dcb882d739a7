// PairTracker: turns "these pairs touch after this step" into enter and exit events. Pairs are
// named by their two objects and whether each side is a trigger volume, so rebuilding a body's
// native objects does not read as leaving and entering again. Events keep the order in which the
// world listed the pairs, which is the same run to run.
#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/PhysicsWorld3D.h"

namespace brimble {

class SceneObject;

class PairTracker {
 public:
  void BeginStep();  // forget the pairs of the step being built
  // One touching pair of this step; repeats are ignored.
  void Touch(const Ref<SceneObject>& a, bool triggerA, const Ref<SceneObject>& b, bool triggerB);
  // Appends exits (pairs gone since the last step), then entries (new pairs).
  void EndStep(bool is2D, std::vector<PhysicsEvent>& events);
  void Clear();  // forget everything without events
  bool Empty() const { return previous_.empty(); }

 private:
  struct Key {
    uint32_t sa, ga, sb, gb;
    bool ta, tb;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Pair {
    Key key;
    Ref<SceneObject> a, b;
    bool trigger;
  };
  std::vector<Pair> previous_, current_;
  std::unordered_set<Key, KeyHash> previousSet_, currentSet_;
};

}  // namespace brimble
