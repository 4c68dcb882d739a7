// DestroyEffect: a pooled burst. Show launches every piece (DestroyBase) at a world position; the
// effect is busy until the last piece has shrunk away, then it hides and is free in its pool.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/DestroyBase.h"
#include "game/framework/PoolObjectBase.h"

namespace brimble {

class DestroyEffect : public Extends<DestroyEffect, PoolObjectBase> {
 public:
  std::vector<Ref<DestroyBase>> spheres;  // the pieces: its active descendants', on creation
  int completecount = 0;                  // pieces finished since the last Show

  // Collects the pieces. Replaces the pooled object's creation step: initParent stays empty.
  void Awake() override;
  using PoolObjectBase::Show;
  void Show(Vec3 pos);   // plays the burst at a world position
  void ChildComplete();  // one piece has finished
};

}  // namespace brimble
