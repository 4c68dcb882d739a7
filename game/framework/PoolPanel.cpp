// The mark pool: first inactive pop-up from the front.
#include "game/framework/PoolPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
// Shows tick and cross pop-ups from two preset lists, whose entries are free whenever they are not
// active in the scene. No busy flag is kept, so a pop-up is available again once it is
// deactivated.
const TypeRegistration<PoolPanel> reg("PoolPanel", [](auto& t) {
  t.Field("trueList", &PoolPanel::trueList).Field("falsesList", &PoolPanel::falsesList);
});

template <class T>
T* FirstFree(const std::vector<Ref<T>>& list) {
  // Empty references are skipped, so a gap in the list does no harm.
  for (const auto& r : list)
    if (T* t = r.get(); t && !t->Object()->ActiveInTree()) return t;
  return nullptr;
}
}  // namespace

void PoolPanel::ShowTrue(Vec3 pos, bool anchor) {
  if (TrueUI* t = FirstFree(trueList)) t->Show(pos, anchor);
}

void PoolPanel::ShowFalse(Vec3 pos, bool anchor) {
  if (FalseUI* f = FirstFree(falsesList)) f->Show(pos, anchor);
}

}  // namespace brimble
