/*
 * Keeps one journal shared by all probes and registers the probe's members by name for scene files
 * and bindings. Each probe step passes through Note, which appends "object:step"; tests read the
 * order from Journal or count entries with CountOf. Nothing here empties the journal, so earlier
 * entries stay until a caller clears it.
 */
#include "tests/engine/core_probe.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

namespace brimble::test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

int CountOf(const std::string& entry) {
  // Only whole entries match: "A:_Add" does not count "A:_Add3".
  return static_cast<int>(std::count(Journal().begin(), Journal().end(), entry));
}

void Probe::Note(const std::string& step) {
  Journal().push_back(Object()->Name() + ":" + step);
}

namespace {
const TypeRegistration<Probe> reg("Probe", [](auto& t) {
  t.Field("number", &Probe::number)
      .Field("speed", &Probe::speed)
      .Field("flag", &Probe::flag)
      .Field("label", &Probe::label)
      .Field("point", &Probe::point)
      .Field("tint", &Probe::tint)
      .Field("other", &Probe::other)
      .Field("peer", &Probe::peer)
      .Field("numbers", &Probe::numbers)
      .Field("targets", &Probe::targets)
      .Field("peers", &Probe::peers)
      .Field("switches", &Probe::switches)
      .Field("place", &Probe::place)
      .Field("onFire", &Probe::onFire)
      .Field("onText", &Probe::onText)
      .Method("_Fire", &Probe::_Fire)
      .Method("_Add", &Probe::_Add)
      .Method("_Say", &Probe::_Say)
      .Method("_Toggle", &Probe::_Toggle)
      .Method("_Speed", &Probe::_Speed);
});
}  // namespace

}  // namespace brimble::test
