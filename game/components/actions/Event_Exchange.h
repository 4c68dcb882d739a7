// Event_Exchange: the cup shuffle. Three UI objects swap places pairwise in four animated steps
// and end where they started; the eye has to follow one of them.
#pragma once
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class UiRect;

class Event_Exchange : public Extends<Event_Exchange, ObjectBaseBehaviour> {
 public:
  Ref<UiRect> obj1, obj2, obj3;          // the three shuffled objects
  float exchangeTime = 0.2f;             // seconds of one swap
  EventList onExchangeEnd;               // after the last swap, 4 x exchangeTime after the call
  Vec2 _initAPos, _initBPos, _initCPos;  // their anchored positions on the first frame

  void Start() override;  // records A, B and C
  void _ExchangePos();

 private:
  MissingPart missing_;
};

}  // namespace brimble
