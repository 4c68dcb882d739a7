// Visits remembered in the settings store.
#include "game/components/counters/VisitCountBehaviour.h"

#include <limits>

#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "game/framework/StoredNumber.h"

namespace brimble {

void VisitCountBehaviour::Start() {
  if (key.empty()) {
    // Content error: without a key every level would share one count.
    Log::Error("VisitCountBehaviour", Object()->Path() + ": no key, the visit is not counted");
    return;
  }
  // A damaged or tampered count reads as none (StoredInt reports it), and a count at the top of
  // the range stays there rather than wrapping round to a first visit.
  const int before = StoredInt("VisitCountBehaviour", StoreKey(), 0, 0,
                               std::numeric_limits<int>::max());
  visits = before == std::numeric_limits<int>::max() ? before : before + 1;
  SettingsStore::Get().SetInt(StoreKey(), visits);
  if (before == 0)
    onFirstVisit.Invoke();
  else
    onReturnVisit.Invoke();
}

void VisitCountBehaviour::_ForgetVisits() {
  if (!key.empty()) SettingsStore::Get().SetInt(StoreKey(), 0);
}

namespace {
const TypeRegistration<VisitCountBehaviour> reg("VisitCountBehaviour", [](auto& t) {
  t.Field("key", &VisitCountBehaviour::key)
      .Field("visits", &VisitCountBehaviour::visits)
      .Field("onFirstVisit", &VisitCountBehaviour::onFirstVisit)
      .Field("onReturnVisit", &VisitCountBehaviour::onReturnVisit)
      .Method("_ForgetVisits", &VisitCountBehaviour::_ForgetVisits);
});
}  // namespace

}  // namespace brimble
