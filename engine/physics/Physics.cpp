/*
 * Steps the 3D world and then the 2D world, gathering their events in one list, and calls
 * component handlers only once both have finished. Each event is offered to both of its objects,
 * and the receiver is checked again before every handler call. Resetting and outlining pass
 * straight to the two worlds.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace brimble {

namespace {

bool gShowVolumes = false;

// Calls the handler method of one component for one event.
void Call(Component* c, const PhysicsEvent& ev, SceneObject& other) {
  using K = PhysicsEvent::Kind;
  if (ev.is2D) {
    if (ev.kind == K::TriggerEnter || ev.kind == K::TriggerExit) {
      if (auto* h = dynamic_cast<ITrigger2DHandler*>(c))
        ev.kind == K::TriggerEnter ? h->OnTriggerEnter2D(other) : h->OnTriggerExit2D(other);
    } else if (auto* h = dynamic_cast<ICollision2DHandler*>(c)) {
      ev.kind == K::CollisionEnter ? h->OnCollisionEnter2D(other) : h->OnCollisionExit2D(other);
    }
  } else {
    if (ev.kind == K::TriggerEnter || ev.kind == K::TriggerExit) {
      if (auto* h = dynamic_cast<ITriggerHandler*>(c))
        ev.kind == K::TriggerEnter ? h->OnTriggerEnter(other) : h->OnTriggerExit(other);
    } else if (auto* h = dynamic_cast<ICollisionHandler*>(c)) {
      ev.kind == K::CollisionEnter ? h->OnCollisionEnter(other) : h->OnCollisionExit(other);
    }
  }
}

// A released, inactive or dying object hears nothing, not even an exit.
bool Receives(const SceneObject* o) {
  return o && o->IsLive() && o->ActiveInTree() && !o->IsDestroying();
}

// Every enabled component of `self`, in order, for as long as `self` stays active: a handler may
// deactivate or destroy either object, or add and remove components.
void DeliverTo(const Ref<SceneObject>& self, const Ref<SceneObject>& other,
               const PhysicsEvent& ev) {
  SceneObject* s = self.get();
  // The other side only has to exist: it may be inactive or being destroyed, so an exit can still
  // name it, but once its Ref is empty the event is dropped.
  if (!Receives(s) || !other) return;
  // Copied as Refs because a handler may change the component list during the loop; a component
  // added meanwhile does not get this event.
  std::vector<Ref<Component>> components;
  components.reserve(s->Components().size());
  for (const auto& c : s->Components()) components.emplace_back(c.get());
  for (const auto& ref : components) {
    s = self.get();
    SceneObject* o = other.get();
    if (!Receives(s) || !o) return;
    Component* c = ref.get();
    if (c && c->Enabled() && c->Object() == s) Call(c, ev, *o);
  }
}

}  // namespace

void Physics::Step(float seconds) {
  std::vector<PhysicsEvent> events;
  Engine::Get().World3D().Step(seconds, events);
  Engine::Get().World2D().Step(seconds, events);
  for (const PhysicsEvent& ev : events) {
    DeliverTo(ev.a, ev.b, ev);
    // If the first delivery deactivated ev.b, this one stops at the Receives check and calls
    // nothing.
    DeliverTo(ev.b, ev.a, ev);
  }
}

void Physics::Reset() {
  Engine::Get().World3D().Reset();
  Engine::Get().World2D().Reset();
}

void Physics::SetShowVolumes(bool on) {
  gShowVolumes = on;
}

bool Physics::ShowVolumes() {
  return gShowVolumes;
}

std::vector<VolumeOutline> Physics::Outlines() {
  std::vector<VolumeOutline> out;
  Engine::Get().World3D().Outlines(out);
  Engine::Get().World2D().Outlines(out);
  return out;
}

}  // namespace brimble
