// Where a mark goes: under the finger first, then on the named object, then at the fixed place.
// When every mark of its kind is busy, the pool shows nothing.
#include "game/components/counters/Event_ShowTureFalse.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/framework/PoolPanel.h"
#include "game/framework/UIManager.h"
#include "game/framework/ZepKit.h"

namespace brimble {

namespace {
using E = Event_ShowTureFalse;
const TypeRegistration<E> reg("Event_ShowTureFalse", [](auto& t) {
  t.Field("showtouchpos", &E::showtouchpos)
      .Field("trans_true", &E::trans_true)
      .Field("pos_true", &E::pos_true)
      .Field("anchor_true", &E::anchor_true)
      .Field("trans_false", &E::trans_false)
      .Field("pos_false", &E::pos_false)
      .Field("anchor_false", &E::anchor_false)
      .Method("_ShowTrue", &E::_ShowTrue)
      .Method("_ShowFalse", &E::_ShowFalse);
});

// The place and its kind for one mark.
void Place(bool showtouchpos, SceneObject* trans, Vec3 pos, bool anchor, Vec3& at, bool& isAnchor) {
  if (showtouchpos) {
    at = ZepKit::ScreenToUgui(Vec3(Input::MousePosition()));
    isAnchor = true;
  } else if (trans) {
    at = trans->WorldPosition();
    isAnchor = false;
  } else {
    at = pos;
    isAnchor = anchor;
  }
}
}  // namespace

void Event_ShowTureFalse::_ShowTrue() {
  Vec3 at;
  bool isAnchor = true;
  Place(showtouchpos, trans_true.get(), pos_true, anchor_true, at, isAnchor);
  if (PoolPanel* p = UIManager::GetPanel<PoolPanel>()) p->ShowTrue(at, isAnchor);
}

void Event_ShowTureFalse::_ShowFalse() {
  Vec3 at;
  bool isAnchor = true;
  Place(showtouchpos, trans_false.get(), pos_false, anchor_false, at, isAnchor);
  if (PoolPanel* p = UIManager::GetPanel<PoolPanel>()) p->ShowFalse(at, isAnchor);
}

}  // namespace brimble
