// A pooled object's timed show. The timer is the object's one-slot delay, so it only runs while
// the object is active and a new show replaces the pending return.
#include "game/framework/PoolObjectBase.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/DelayExtend.h"

namespace brimble {

namespace {
const TypeRegistration<PoolObjectBase> reg("PoolObjectBase", [](auto& t) {
  t.Field("initParent", &PoolObjectBase::initParent);
});
}  // namespace

void PoolObjectBase::Awake() {
  initParent = Object()->Parent();
}

bool PoolObjectBase::IsFree() const {
  return !active && !Object()->ActiveInTree();
}

void PoolObjectBase::ShowInParnet(SceneObject* parent, Vec3 pos, bool isLocalPos, float duration) {
  SceneObject* o = Object();
  o->SetActive(true);
  active = true;
  o->SetParent(parent);
  if (isLocalPos)
    o->SetLocalPosition(pos);
  else
    o->SetWorldPosition(pos);
  o->SetLocalScale({1, 1, 1});
  Ref<PoolObjectBase> self(this);
  DelayExtend::Delay(this, duration, [self] {
    PoolObjectBase* p = self.get();
    if (!p) return;
    p->Object()->SetParent(p->initParent.get());
    p->Object()->SetActive(false);
    p->active = false;
  });
}

void PoolObjectBase::Show(Vec3 pos, float duration) {
  SceneObject* o = Object();
  o->SetActive(true);
  active = true;
  o->SetWorldPosition(pos);
  Ref<PoolObjectBase> self(this);
  DelayExtend::Delay(this, duration, [self] {
    PoolObjectBase* p = self.get();
    if (!p) return;
    p->Object()->SetActive(false);
    p->active = false;
  });
}

}  // namespace brimble
