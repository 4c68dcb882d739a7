// The four swaps: 1 and 2, 1 and 3, 2 and 1, 2 and 3, each a pair of linear anchored-position
// tweens played together.
#include "game/components/actions/Event_Exchange.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
using E = Event_Exchange;
const TypeRegistration<E> reg("Event_Exchange", [](auto& t) {
  t.Field("obj1", &E::obj1)
      .Field("obj2", &E::obj2)
      .Field("obj3", &E::obj3)
      .Field("exchangeTime", &E::exchangeTime)
      .Field("onExchangeEnd", &E::onExchangeEnd)
      .Field("_initAPos", &E::_initAPos)
      .Field("_initBPos", &E::_initBPos)
      .Field("_initCPos", &E::_initCPos)
      .Method("_ExchangePos", &E::_ExchangePos);
});
}  // namespace

// The recorded positions serve every later _ExchangePos, which moves the objects to these fixed
// places and never reads where they currently stand.
void Event_Exchange::Start() {
  if (UiRect* a = obj1.get()) _initAPos = a->AnchoredPosition();
  if (UiRect* b = obj2.get()) _initBPos = b->AnchoredPosition();
  if (UiRect* c = obj3.get()) _initCPos = c->AnchoredPosition();
}

void Event_Exchange::_ExchangePos() {
  UiRect* o1 = obj1.get();
  UiRect* o2 = obj2.get();
  UiRect* o3 = obj3.get();
  // Each object takes part in the swaps, so a single missing one cancels the whole shuffle, and
  // onExchangeEnd is not invoked.
  if (!missing_.Check(o1 && o2 && o3, *this, "obj1, obj2 or obj3")) return;
  const float t = exchangeTime;
  auto move = [t](UiRect* r, Vec2 to) { return Tween::AnchorPos(r, to, t).SetEase(Ease::Linear); };
  const Vec2 A = _initAPos, B = _initBPos, C = _initCPos;
  Ref<Event_Exchange> self(this);
  // Append starts a step after the previous one has ended, and Join runs its tween alongside. Read
  // as the objects standing at A, B, C, the order goes from 1 2 3 to 2 1 3, 2 3 1, 1 3 2 and back
  // to 1 2 3. With exchangeTime 0.2 that takes 0.8 s.
  Tween::NewSequence(this)
      .Append(move(o1, B))
      .Join(move(o2, A))
      .Append(move(o1, C))
      .Join(move(o3, B))
      .Append(move(o2, C))
      .Join(move(o1, A))
      .Append(move(o2, B))
      .Join(move(o3, C))
      .OnComplete([self] {
        if (Event_Exchange* e = self.get()) e->onExchangeEnd.Invoke();
      });
}

}  // namespace brimble
