// WorldEntries: the bookkeeping both physics worlds keep alike. One entry per object that has a
// body or a volume, kept in registration order (so that a run repeats bit for bit) and found by
// its object; an entry leaves when its object has neither any more. Engine-internal.
#pragma once
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"

namespace brimble {

class SceneObject;

// `Entry` has `SceneObject* object`, `Ref<SceneObject> ref`, a body pointer `rb` and a list
// `volumes`; each world adds its own native parts.
template <class Entry>
class WorldEntries {
 public:
  // The object's entry, made at the end of the order when it has none.
  Entry& For(SceneObject& o) {
    auto it = byObject_.find(&o);
    if (it != byObject_.end()) return *it->second;
    auto e = std::make_unique<Entry>();
    e->object = &o;
    e->ref = &o;
    Entry* raw = e.get();
    entries_.push_back(std::move(e));
    byObject_[&o] = raw;
    return *raw;
  }
  Entry* Find(const SceneObject* o) const {
    auto it = byObject_.find(o);
    return it == byObject_.end() ? nullptr : it->second;
  }
  // Whether `e` holds neither a body nor a volume: the world drops its native parts, then Erase.
  static bool Empty(const Entry& e) { return !e.rb && e.volumes.empty(); }
  void Erase(Entry& e) {
    byObject_.erase(e.object);
    entries_.erase(std::find_if(entries_.begin(), entries_.end(),
                                [&](const auto& p) { return p.get() == &e; }));
  }

  // Registers `body` (one per object); the world then sets what it keeps of the body's motion.
  template <class Body>
  Entry& AddBody(Body& body, SceneObject& o) {
    Entry& e = For(o);
    e.rb = &body;
    e.dirty = true;
    return e;
  }
  // The entry `body` was registered in, with the body taken out of it; null when it was not.
  template <class Body>
  Entry* RemoveBody(const Body& body, const SceneObject* o) {
    Entry* e = Find(o);
    if (!e || e->rb != &body) return nullptr;
    e->rb = nullptr;
    e->dirty = true;
    return e;
  }
  template <class Volume>
  Entry& AddVolume(Volume& volume, SceneObject& o) {
    Entry& e = For(o);
    e.volumes.push_back(&volume);
    e.dirty = true;
    return e;
  }
  template <class Volume>
  Entry* RemoveVolume(const Volume& volume, const SceneObject* o) {
    Entry* e = Find(o);
    if (!e) return nullptr;
    std::erase(e->volumes, &volume);
    e->dirty = true;
    return e;
  }

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<std::unique_ptr<Entry>> entries_;  // registration order
  std::unordered_map<const SceneObject*, Entry*> byObject_;
};

}  // namespace brimble
