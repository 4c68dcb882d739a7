// Inside the Tween service: the tween record and the hooks through which each kind of tween
// reads and writes its target. Only engine/tween includes this.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace brimble::tween_detail {

struct Rec;

// What one kind of tween does to its target. `capture` reads the start value into rec.from
// when the tween starts; `apply` writes the value at eased fraction e.
struct KindOps {
  void (*capture)(Rec& r, Entity* target);
  void (*apply)(Rec& r, Entity* target, float e);
};

struct PathData {
  std::vector<Vec3> points;  // waypoints; the start point is put in front when the tween starts
  int resolution = 10;
  bool face = false;
  float total = 0;  // arc length of the whole path
  // The spline parameter at evenly spaced arc lengths (total * i / (size - 1)), solved once when
  // the tween starts, so that a frame only interpolates in it.
  std::vector<float> paramAt;
  std::vector<float> slopeAt;  // the parameter's change per table entry there
};

struct SeqData;

struct Rec {
  uint32_t gen = 1;
  enum class State : uint8_t { Free, Live, Dead } state = State::Free;
  bool started = false;     // start value captured
  bool inSequence = false;  // driven by a sequence, not by Update
  bool unscaled = false;
  bool donePass = false;   // inside a sequence: completed in the current pass
  bool hasTarget = false;  // dies with target/object
  bool hasLink = false;
  Ease ease = Ease::Default;
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  float duration = 0;
  float delay = 0;
  double elapsed = 0;           // seconds since creation, delay included (double: endless loops)
  long long createdFrame = -1;  // frame it was made in, when made inside a frame
  const KindOps* ops = nullptr;
  Ref<Entity> target;
  Ref<SceneObject> object;  // the target's object (itself for an object)
  Ref<Entity> link;
  Ref<SceneObject> linkObject;
  float from[4] = {0, 0, 0, 0};
  float to[4] = {0, 0, 0, 0};
  std::function<void()> onComplete;
  std::unique_ptr<PathData> path;
  std::unique_ptr<SeqData> seq;
  std::function<void(float)> setter;
};

// Makes a live top-level tween of `ops` on `target` over `seconds` with end value `to`.
TweenHandle Create(const KindOps* ops, Entity* target, const float* to, int count, float seconds);
Rec* Resolve(TweenHandle h);  // null when dead

}  // namespace brimble::tween_detail

namespace brimble {
struct TweenAccess {
  static TweenHandle Make(uint32_t index, uint32_t gen) {
    TweenHandle h;
    h.index_ = index;
    h.gen_ = gen;
    return h;
  }
  static uint32_t Index(TweenHandle h) { return h.index_; }
  static uint32_t Gen(TweenHandle h) { return h.gen_; }
  static Sequence MakeSequence(TweenHandle h) {
    Sequence s;
    s.handle_ = h;
    return s;
  }
};
}  // namespace brimble
