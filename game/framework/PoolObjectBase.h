// PoolObjectBase: a pooled object. It is shown for a while at a place, then goes back to being
// free (inactive, `active` clear) and, for ShowInParnet, back under the parent it was made under.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace brimble {

class SceneObject;

class PoolObjectBase : public Extends<PoolObjectBase, Component> {
 public:
  Ref<SceneObject> initParent;  // the parent at creation: where ShowInParnet sends it back
  bool active = false;          // in use

  void Awake() override;  // records initParent

  // Shows the object under `parent` for `duration` seconds of game time: at the local position
  // `pos` (isLocalPos) or the world position `pos` (world units), at scale 1. Then it returns
  // under initParent, inactive and free.
  virtual void ShowInParnet(SceneObject* parent, Vec3 pos, bool isLocalPos, float duration);
  // Shows the object at the world position `pos` for `duration` seconds, then frees it.
  virtual void Show(Vec3 pos, float duration);

  // Free for the pool: not flagged and not active in the scene.
  bool IsFree() const;
};

}  // namespace brimble
