#include "game/components/actions/Event_GetClild.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<Event_GetClild> reg("Event_GetClild", [](auto& t) {
  t.Field("child", &Event_GetClild::child).Method("_GetChild", &Event_GetClild::_GetChild);
});
}  // namespace

void Event_GetClild::_GetChild() {
  SceneObject* c = child.get();
  if (!missing_.Check(c != nullptr, *this, "child")) return;
  // Adopting an ancestor would cut the tree loose; a level that asks for it gets nothing.
  if (Object()->IsDescendantOf(c)) return;
  c->SetParent(Object(), true);
}

}  // namespace brimble
