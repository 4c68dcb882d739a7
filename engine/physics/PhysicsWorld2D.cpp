// The Box2D side. Each object with a 2D body or volume is one Box2D body: of its Rigidbody2D's
// type, or static without one; each volume is a fixture, a sensor when it is a trigger.
//
// Box2D pairs bodies only when one of them is dynamic, but a kinematic picture dragged into a
// standing trigger must still be noticed: those pairs are found by an overlap test of our own
// after the step.
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WorldEntries.h"

namespace brimble {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// World units a kinematic body is driven over one step at most; a longer move is a jump.
constexpr float kMaxDrive = 2;
}  // namespace

struct PhysicsWorld2D::Impl {
  struct Entry {
    SceneObject* object = nullptr;
    Ref<SceneObject> ref;
    Rigidbody2D* rb = nullptr;
    std::vector<Collider2D*> volumes;
    bool dirty = true;
    b2Body* body = nullptr;
    Vec2 velocity;
    float angular = 0;
    Vec2 force;
    Vec2 readPos;  // the object's world position after our last write
    float readRotZ = 0;
    // A kinematic body whose object was moved is driven there over one step (so it pushes what
    // it meets), then gets its own velocity back.
    bool driven = false;
    b2Vec2 drivenTo, ownVelocity;
    float drivenAngle = 0, ownAngular = 0;
    std::vector<Vec2> dims;  // scaled sizes the fixtures were built with
    float unit = 1;          // world units per own unit of its volumes (UI objects: 1/100)
    bool Dynamic() const { return body && body->GetType() == b2_dynamicBody; }
  };

  static Entry* EntryOf(b2Fixture* f) {
    return reinterpret_cast<Entry*>(f->GetBody()->GetUserData().pointer);
  }

  static bool Related(const Entry* a, const Entry* b) {
    return a->object->IsDescendantOf(b->object) || b->object->IsDescendantOf(a->object);
  }

  // A volume on a child of a body is not that body's own obstacle.
  struct Filter : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
      return !Related(EntryOf(a), EntryOf(b)) && b2ContactFilter::ShouldCollide(a, b);
    }
  };

  std::unique_ptr<b2World> world;
  Filter filter;
  WorldEntries<Entry> entries;
  PairTracker pairs;

  ~Impl() { DropWorld(); }

  void DropWorld() {
    for (auto& e : entries) {
      e->body = nullptr;
      e->dirty = true;
    }
    world.reset();
  }

  void DropBody(Entry& e) {
    if (e.body && world) world->DestroyBody(e.body);
    e.body = nullptr;
  }

  Entry* Find(const SceneObject* o) const { return entries.Find(o); }

  void DropIfEmpty(Entry* e) {
    if (!e || !WorldEntries<Entry>::Empty(*e)) return;
    DropBody(*e);
    entries.Erase(*e);
    if (entries.empty()) DropWorld();  // the next level starts from a cold world
  }

  // Scaled half extents (radius in x for a circle) and offset of a volume, world units.
  // `u` is the volume's UnitScale(), looked up once per rebuild: it asks for the object's UiRect.
  static void Measure(const Collider2D& c, float u, Vec2& half, Vec2& offset) {
    const Vec3 s = c.Object()->LossyScale();
    const Vec2 ext = c.Extents();
    if (c.GetShape() == Collider2D::Shape::Circle) {
      half = {std::max(ext.x * u * std::max(std::fabs(s.x), std::fabs(s.y)), 1e-3f), 0};
    } else {
      half = {std::max(std::fabs(ext.x * u * s.x), 1e-3f),
              std::max(std::fabs(ext.y * u * s.y), 1e-3f)};
    }
    offset = {c.offset.x * u * s.x, c.offset.y * u * s.y};
    // Level files are checked for sizes Box2D cannot take (PhysicsLimits.cpp); a scale set while
    // playing is held inside them here, so a body's inertia never overflows into Box2D's abort.
    constexpr float kMaxHalf = 10000.f;  // world units
    for (float* v : {&half.x, &half.y})
      *v = std::isfinite(*v) ? std::min(*v, kMaxHalf) : 1e-3f;
    for (float* v : {&offset.x, &offset.y})
      *v = std::isfinite(*v) ? std::clamp(*v, -kMaxHalf, kMaxHalf) : 0.f;
  }

  // Whether the volumes still measure what they were built with (no allocation: every step).
  static bool SameDims(const Entry& e) {
    if (e.dims.size() != e.volumes.size() * 2) return false;
    for (size_t i = 0; i < e.volumes.size(); ++i) {
      Vec2 half, offset;
      Measure(*e.volumes[i], e.unit, half, offset);
      if (half != e.dims[2 * i] || offset != e.dims[2 * i + 1]) return false;
    }
    return true;
  }

  std::vector<Vec2> CurrentDims(const Entry& e) const {
    std::vector<Vec2> d;
    d.reserve(e.volumes.size() * 2);
    for (const Collider2D* c : e.volumes) {
      Vec2 half, offset;
      Measure(*c, e.unit, half, offset);
      d.push_back(half);
      d.push_back(offset);
    }
    return d;
  }

  void ApplyGravity(Entry& e) const {
    if (!e.body || !e.rb) return;
    e.body->SetGravityScale(e.rb->UseGravity() ? e.rb->gravityScale : 0.f);
  }

  void Rebuild(Entry& e) {
    if (e.Dynamic()) {
      const b2Vec2 v = e.body->GetLinearVelocity();
      e.velocity = {v.x, v.y};
      e.angular = e.body->GetAngularVelocity();
    }
    DropBody(e);
    e.dirty = false;
    e.unit = e.volumes.empty() ? 1.f : e.volumes.front()->UnitScale();
    e.dims = CurrentDims(e);
    const SceneObject& o = *e.object;
    const Vec3 p = o.WorldPosition();
    b2BodyDef def;
    def.position.Set(p.x, p.y);
    def.angle = o.WorldRotationZ() * kDeg2Rad;
    def.allowSleep = false;  // a body woken by a script must never miss a push
    def.userData.pointer = reinterpret_cast<uintptr_t>(&e);
    def.type = b2_staticBody;
    if (e.rb) {
      switch (e.rb->bodyType) {
        case RigidbodyType2D::Dynamic:
          def.type = b2_dynamicBody;
          break;
        case RigidbodyType2D::Kinematic:
          def.type = b2_kinematicBody;
          break;
        case RigidbodyType2D::Static:
          def.type = b2_staticBody;
          break;
      }
    }
    e.body = world->CreateBody(&def);
    for (const Collider2D* c : e.volumes) {
      Vec2 half, offset;
      Measure(*c, e.unit, half, offset);
      b2PolygonShape box;
      b2CircleShape circle;
      b2FixtureDef fd;
      if (c->GetShape() == Collider2D::Shape::Circle) {
        circle.m_radius = half.x;
        circle.m_p.Set(offset.x, offset.y);
        fd.shape = &circle;
      } else {
        box.SetAsBox(half.x, half.y, b2Vec2(offset.x, offset.y), 0);
        fd.shape = &box;
      }
      fd.density = 1;
      fd.friction = 0.4f;
      fd.isSensor = c->isTrigger;
      fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
      e.body->CreateFixture(&fd);
    }
    if (e.Dynamic()) {
      b2MassData md;
      e.body->GetMassData(&md);
      const float mass = std::isfinite(e.rb->mass) ? std::clamp(e.rb->mass, 1e-4f, 1e6f) : 1.f;
      if (md.mass > 0) md.I *= mass / md.mass;
      md.mass = mass;
      e.body->SetMassData(&md);
      e.body->SetLinearVelocity(b2Vec2(e.velocity.x, e.velocity.y));
      e.body->SetAngularVelocity(e.angular);
    }
    ApplyGravity(e);
    e.readPos = {p.x, p.y};
    e.readRotZ = o.WorldRotationZ();
  }

  // A released tree (out of the live scene) or one being destroyed runs nothing: its body leaves
  // the native world, to be rebuilt where its object is if it comes back.
  static bool SitsOut(const Entry& e) { return !e.object->IsLive() || e.object->IsDestroying(); }

  void BeforeStep(Entry& e, float seconds) {
    if (SitsOut(e)) {
      if (e.Dynamic()) {  // keep the motion for its return
        const b2Vec2 v = e.body->GetLinearVelocity();
        e.velocity = {v.x, v.y};
        e.angular = e.body->GetAngularVelocity();
      }
      DropBody(e);
      e.dirty = true;
      return;
    }
    if (!e.dirty && !SameDims(e)) e.dirty = true;
    if (e.dirty) Rebuild(e);
    const SceneObject& o = *e.object;
    const Vec2 p = o.WorldPosition().xy();
    const float rz = o.WorldRotationZ();
    // Moved by something else since our last write (a drag, a tween, a script): follow it.
    if (p != e.readPos || rz != e.readRotZ) {
      b2Body& b = *e.body;
      const b2Vec2 to(p.x, p.y);
      const float angle = rz * kDeg2Rad;
      if (b.GetType() == b2_kinematicBody && (to - b.GetPosition()).Length() < kMaxDrive) {
        e.driven = true;
        e.drivenTo = to;
        e.drivenAngle = angle;
        e.ownVelocity = b.GetLinearVelocity();
        e.ownAngular = b.GetAngularVelocity();
        b.SetLinearVelocity((1.f / seconds) * (to - b.GetPosition()));
        b.SetAngularVelocity((angle - b.GetAngle()) / seconds);
      } else {
        b.SetTransform(to, angle);
      }
      e.readPos = p;
      e.readRotZ = rz;
    }
    if (e.Dynamic() && e.force != Vec2{})
      e.body->ApplyForceToCenter(b2Vec2(e.force.x, e.force.y), true);
    e.force = {};
  }

  // Dynamic bodies, and kinematic ones given a velocity, move themselves: write them back.
  void AfterStep(Entry& e) {
    if (!e.body || e.body->GetType() == b2_staticBody) return;
    if (e.driven) {  // exactly where its object is, moving as it did before
      e.driven = false;
      e.body->SetTransform(e.drivenTo, e.drivenAngle);
      e.body->SetLinearVelocity(e.ownVelocity);
      e.body->SetAngularVelocity(e.ownAngular);
      return;
    }
    SceneObject& o = *e.object;
    const b2Vec2 p = e.body->GetPosition();
    const Vec3 old = o.WorldPosition();
    o.SetWorldPosition({p.x, p.y, old.z});
    o.SetWorldRotationZ(e.body->GetAngle() / kDeg2Rad);
    e.readPos = o.WorldPosition().xy();
    e.readRotZ = o.WorldRotationZ();
  }

  void CollectPairs() {
    pairs.BeginStep();
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) {
      if (!c->IsTouching()) continue;
      b2Fixture* fa = c->GetFixtureA();
      b2Fixture* fb = c->GetFixtureB();
      pairs.Touch(EntryOf(fa)->ref, fa->IsSensor(), EntryOf(fb)->ref, fb->IsSensor());
    }
    // Triggers among bodies that are not dynamic, which Box2D never pairs.
    for (auto& e : entries) {
      if (!e->body || e->Dynamic()) continue;
      for (b2Fixture* f = e->body->GetFixtureList(); f; f = f->GetNext()) {
        if (!f->IsSensor()) continue;
        struct Query : b2QueryCallback {
          Impl* impl;
          Entry* self;
          b2Fixture* sensor;
          bool ReportFixture(b2Fixture* g) override {
            Entry* other = EntryOf(g);
            if (other == self || other->Dynamic() || (!self->rb && !other->rb) ||
                Related(self, other))
              return true;
            if (b2TestOverlap(sensor->GetShape(), 0, g->GetShape(), 0,
                              sensor->GetBody()->GetTransform(), g->GetBody()->GetTransform()))
              impl->pairs.Touch(self->ref, true, other->ref, g->IsSensor());
            return true;
          }
        } q;
        q.impl = this;
        q.self = e.get();
        q.sensor = f;
        world->QueryAABB(&q, f->GetAABB(0));
      }
    }
  }
};

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::Add(Rigidbody2D& body) {
  assert(!impl_->Find(body.Object()) || !impl_->Find(body.Object())->rb);  // one per object
  auto& e = impl_->entries.AddBody(body, *body.Object());
  e.velocity = body.velocity;
  e.angular = 0;
  e.force = {};
  body.inWorld_ = true;
}

void PhysicsWorld2D::Remove(Rigidbody2D& body) {
  if (!body.inWorld_) return;
  body.inWorld_ = false;
  impl_->DropIfEmpty(impl_->entries.RemoveBody(body, body.Object()));
}

void PhysicsWorld2D::Add(Collider2D& volume) {
  impl_->entries.AddVolume(volume, *volume.Object());
  volume.inWorld_ = true;
}

void PhysicsWorld2D::Remove(Collider2D& volume) {
  if (!volume.inWorld_) return;
  volume.inWorld_ = false;
  impl_->DropIfEmpty(impl_->entries.RemoveVolume(volume, volume.Object()));
}

void PhysicsWorld2D::Changed(const SceneObject& object) {
  if (Impl::Entry* e = impl_->Find(&object)) e->dirty = true;
}

size_t PhysicsWorld2D::ObjectCount() const {
  return impl_->entries.size();
}

void PhysicsWorld2D::Step(float seconds, std::vector<PhysicsEvent>& events) {
  Impl& m = *impl_;
  if (m.entries.empty()) {  // the last objects left: their pairs end
    m.pairs.BeginStep();
    m.pairs.EndStep(true, events);
    return;
  }
  if (!m.world) {
    m.world = std::make_unique<b2World>(b2Vec2(0, -Physics::kGravity));
    m.world->SetContactFilter(&m.filter);
  }
  for (auto& e : m.entries) m.BeforeStep(*e, seconds);
  m.world->Step(seconds, kVelocityIterations, kPositionIterations);
  for (auto& e : m.entries) m.AfterStep(*e);
  m.CollectPairs();
  m.pairs.EndStep(true, events);
}

void PhysicsWorld2D::Reset() {
  impl_->DropWorld();
  impl_->pairs.Clear();
}

void PhysicsWorld2D::AddForce(Rigidbody2D& body, Vec2 force, ForceMode mode) {
  Impl::Entry* e = body.inWorld_ ? impl_->Find(body.Object()) : nullptr;
  if (!e || body.bodyType != RigidbodyType2D::Dynamic) return;
  if (mode == ForceMode::Force) {
    e->force += force;
  } else if (e->Dynamic()) {
    e->body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  } else {
    e->velocity += force / std::max(body.mass, 1e-4f);
  }
}

void PhysicsWorld2D::SetVelocity(Rigidbody2D& body, Vec2 v) {
  Impl::Entry* e = body.inWorld_ ? impl_->Find(body.Object()) : nullptr;
  if (!e) return;
  e->velocity = v;
  if (e->body && e->body->GetType() != b2_staticBody) e->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

Vec2 PhysicsWorld2D::Velocity(const Rigidbody2D& body) const {
  const Impl::Entry* e = body.inWorld_ ? impl_->Find(body.Object()) : nullptr;
  if (!e) return {};
  if (e->body) {
    const b2Vec2 v = e->body->GetLinearVelocity();
    return {v.x, v.y};
  }
  return e->velocity;
}

void PhysicsWorld2D::SetAngularVelocity(Rigidbody2D& body, float w) {
  Impl::Entry* e = body.inWorld_ ? impl_->Find(body.Object()) : nullptr;
  if (!e) return;
  e->angular = w;
  if (e->body && e->body->GetType() != b2_staticBody) e->body->SetAngularVelocity(w);
}

float PhysicsWorld2D::AngularVelocity(const Rigidbody2D& body) const {
  const Impl::Entry* e = body.inWorld_ ? impl_->Find(body.Object()) : nullptr;
  if (!e) return 0;
  return e->body ? e->body->GetAngularVelocity() : e->angular;
}

void PhysicsWorld2D::SetGravity(Rigidbody2D& body) {
  if (Impl::Entry* e = body.inWorld_ ? impl_->Find(body.Object()) : nullptr)
    impl_->ApplyGravity(*e);
}

void PhysicsWorld2D::Outlines(std::vector<VolumeOutline>& out) const {
  for (const auto& e : impl_->entries) {
    const SceneObject& o = *e->object;
    const Vec3 pos = o.WorldPosition();
    const float rz = o.WorldRotationZ();
    const float c = std::cos(rz * kDeg2Rad), s = std::sin(rz * kDeg2Rad);
    for (const Collider2D* v : e->volumes) {
      Vec2 half, offset;
      Impl::Measure(*v, v->UnitScale(), half, offset);
      VolumeOutline ol;
      ol.round = v->GetShape() == Collider2D::Shape::Circle;
      ol.trigger = v->isTrigger;
      ol.half = {half.x, half.y, 0};
      ol.rotationZ = rz;
      ol.center = pos + Vec3{offset.x * c - offset.y * s, offset.x * s + offset.y * c, 0};
      out.push_back(ol);
    }
  }
}

}  // namespace brimble
