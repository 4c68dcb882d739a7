/*
 * Compares the switches with the key by index and fires only if the loop ends without a mismatch.
 */
#include "game/components/counters/MutilBoolCheckBehaivour.h"

#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
using M = MutilBoolCheckBehaivour;
const TypeRegistration<M> reg("MutilBoolCheckBehaivour", [](auto& t) {
  t.Field("boolPasskey", &M::boolPasskey)
      .Field("checkmutils", &M::checkmutils)
      .Field("onCheckSuccess", &M::onCheckSuccess)
      .Method("CheckPass", &M::CheckPass);
});
}  // namespace

void MutilBoolCheckBehaivour::CheckPass() {
  // This bound keeps boolPasskey[i] valid below. A longer key is accepted and its extra entries
  // are ignored.
  if (!missing_.Check(boolPasskey.size() >= checkmutils.size(), *this,
                      "key for every switch (boolPasskey is shorter than checkmutils)"))
    return;
  for (size_t i = 0; i < checkmutils.size(); ++i) {
    const MutilBoolBehaviour* s = checkmutils[i].get();
    // Shares missing_ with the length check, so whichever problem comes first is the one logged.
    if (!missing_.Check(s != nullptr, *this, "switch in checkmutils")) return;
    if (boolPasskey[i] != s->bool_value) return;
  }
  onCheckSuccess.Invoke();
}

}  // namespace brimble
