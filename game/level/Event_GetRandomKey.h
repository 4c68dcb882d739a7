// Event_GetRandomKey: a reward placed next to a text label. When it appears it draws one key (four
// times in five) or two, writes "X 1" or "X 2" on the label, and two seconds later flies that many
// keys from its place to the counter; its list runs when they have arrived.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace brimble {

class Event_GetRandomKey : public Extends<Event_GetRandomKey, Component> {
 public:
  int key = 1;                // the keys granted: 1 or 2
  EventList onTweenComplete;  // editor: run once the keys have arrived

  void Awake() override;

  static void SeedRandom(uint32_t seed);  // the draw's dice, for repeatable runs
};

}  // namespace brimble
