// The Bullet side. Each object with a body or a volume is an Entry with up to two native parts: a
// solid part (the body with its solid volumes, or the standing solid volumes of an object without
// a body) and a trigger part (its trigger volumes, which follow the object and push nothing). A
// dynamic body with only trigger volumes is one part that moves but pushes nothing.
//
// Everything that is not a dynamic body is a kinematic Bullet object fed from its object's
// transform through a motion state, so Bullet sees it move and dynamic bodies are pushed, not
// teleported through. A dynamic body is moved from its object only when something else moved the
// object since the body last wrote its pose back.
#include "engine/physics/PhysicsWorld3D.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <LinearMath/btQuickprof.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WorldEntries.h"

namespace brimble {

namespace {

constexpr float kSolidTouch = 0.005f;  // resting contacts hover around zero distance

btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

// The object's 3D rotation: its own x and y angles over its world z angle, applied z, then x,
// then y (the editor's order).
btQuaternion ObjectRotation(const SceneObject& o) {
  const Vec3 e = o.LocalEuler();
  const btQuaternion qx(btVector3(1, 0, 0), e.x * kDeg2Rad);
  const btQuaternion qy(btVector3(0, 1, 0), e.y * kDeg2Rad);
  const btQuaternion qz(btVector3(0, 0, 1), o.WorldRotationZ() * kDeg2Rad);
  return qy * qx * qz;
}

// The inverse of ObjectRotation: degrees about x, y and z.
Vec3 EulerOf(const btQuaternion& q) {
  const btMatrix3x3 m(q);
  const float sx = std::clamp(static_cast<float>(-m[1][2]), -1.f, 1.f);
  const float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(static_cast<float>(m[0][2]), static_cast<float>(m[2][2]));
    z = std::atan2(static_cast<float>(m[1][0]), static_cast<float>(m[1][1]));
  } else {  // gimbal lock: put the whole turn on y
    y = std::atan2(static_cast<float>(-m[2][0]), static_cast<float>(m[0][0]));
    z = 0;
  }
  return {x / kDeg2Rad, y / kDeg2Rad, z / kDeg2Rad};
}

// Drag as level designers know it (v /= 1 + drag * dt each step) as Bullet's damping (v *= (1 -
// d)^dt).
float Damping(float drag, float dt) {
  if (drag <= 0) return 0;
  return std::clamp(1.f - std::pow(1.f / (1.f + drag * dt), 1.f / dt), 0.f, 1.f);
}

}  // namespace

struct PhysicsWorld3D::Impl {
  struct Entry;
  struct Part {
    Entry* entry = nullptr;
    bool trigger = false;
    bool dynamic = false;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // children, then the compound
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
  };
  struct Entry {
    SceneObject* object = nullptr;
    Ref<SceneObject> ref;
    Rigidbody* rb = nullptr;
    std::vector<Collider*> volumes;
    bool dirty = true;
    std::unique_ptr<Part> solid, trig;
    Vec3 velocity, angular;  // used when the body (re)enters the native world
    Vec3 force, impulse;     // waiting for the next step
    Vec3 readPos;            // the object's world position after our last write
    float readRotZ = 0;
    Vec2 readTilt;           // its own x and y angles after our last write
    std::vector<Vec3> dims;  // scaled sizes the parts were built with, to notice changes
    float unit = 1;          // world units per own unit of its volumes (UI objects: 1/100)
    Part* Moving() const { return solid && solid->dynamic ? solid.get() : nullptr; }
  };

  // Bullet may pair two parts only when something can come of it: a dynamic body meets anything;
  // otherwise a trigger meets a volume of an object that has a body.
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      auto* a =
          static_cast<Part*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
      auto* b =
          static_cast<Part*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
      if (!a || !b || a->entry == b->entry) return false;
      // A volume on a child of a body is not that body's own obstacle.
      if (a->entry->object->IsDescendantOf(b->entry->object) ||
          b->entry->object->IsDescendantOf(a->entry->object))
        return false;
      if (a->dynamic || b->dynamic) return true;
      return (a->trigger || b->trigger) && (a->entry->rb || b->entry->rb);
    }
  };

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  Filter filter;
  WorldEntries<Entry> entries;
  PairTracker pairs;

  ~Impl() { DropWorld(); }

  void MakeWorld() {
    // Bullet as packaged times every zone of every step and looks zones up by name: a fifth of
    // an idle step. We never read its profile.
    btSetCustomEnterProfileZoneFunc([](const char*) {});
    btSetCustomLeaveProfileZoneFunc([] {});
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    world->setGravity(btVector3(0, -Physics::kGravity, 0));
    world->getPairCache()->setOverlapFilterCallback(&filter);
  }

  void DropWorld() {
    for (auto& e : entries) {
      DropPart(e->solid);
      DropPart(e->trig);
      e->dirty = true;
    }
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
  }

  void DropPart(std::unique_ptr<Part>& p) {
    if (!p) return;
    if (world && p->body) world->removeRigidBody(p->body.get());
    p.reset();
  }

  Entry* Find(const SceneObject* o) const { return entries.Find(o); }

  void DropIfEmpty(Entry* e) {
    if (!e || !WorldEntries<Entry>::Empty(*e)) return;
    DropPart(e->solid);
    DropPart(e->trig);
    entries.Erase(*e);
    // An empty world starts afresh, so the next level runs exactly as it would from a cold start.
    if (entries.empty()) DropWorld();
  }

  // Scaled size of a volume as built: half extents (or radius in x) and the centre offset.
  // `u` is the volume's UnitScale(), looked up once per rebuild: it asks for the object's UiRect.
  static void Measure(const Collider& c, float u, Vec3& half, Vec3& offset) {
    const SceneObject& o = *c.Object();
    const Vec3 s = o.LossyScale();
    const Vec3 ext = c.Extents();
    if (c.GetShape() == Collider::Shape::Sphere) {
      const float m = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
      half = {std::max(ext.x * u * m, 1e-4f), 0, 0};
    } else {
      half = {std::max(std::fabs(ext.x * u * s.x), 1e-4f),
              std::max(std::fabs(ext.y * u * s.y), 1e-4f),
              std::max(std::fabs(ext.z * u * s.z), 1e-4f)};
    }
    offset = {c.center.x * u * s.x, c.center.y * u * s.y, c.center.z * u * s.z};
  }

  // Whether the volumes still measure what they were built with (no allocation: every step).
  static bool SameDims(const Entry& e) {
    if (e.dims.size() != e.volumes.size() * 2) return false;
    for (size_t i = 0; i < e.volumes.size(); ++i) {
      Vec3 half, offset;
      Measure(*e.volumes[i], e.unit, half, offset);
      if (half != e.dims[2 * i] || offset != e.dims[2 * i + 1]) return false;
    }
    return true;
  }

  std::vector<Vec3> CurrentDims(const Entry& e) const {
    std::vector<Vec3> d;
    d.reserve(e.volumes.size() * 2);
    for (const Collider* c : e.volumes) {
      Vec3 half, offset;
      Measure(*c, e.unit, half, offset);
      d.push_back(half);
      d.push_back(offset);
    }
    return d;
  }

  btTransform ObjectPose(const SceneObject& o) const {
    return btTransform(ObjectRotation(o), ToBt(o.WorldPosition()));
  }

  std::unique_ptr<Part> MakePart(Entry& e, const std::vector<const Collider*>& volumes,
                                 bool trigger, bool dynamic) {
    auto p = std::make_unique<Part>();
    p->entry = &e;
    p->trigger = trigger;
    p->dynamic = dynamic;
    btCollisionShape* shape = nullptr;
    if (volumes.empty()) {
      p->shapes.push_back(std::make_unique<btEmptyShape>());
      shape = p->shapes.back().get();
    } else {
      auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(volumes.size()));
      for (const Collider* c : volumes) {
        Vec3 half, offset;
        Measure(*c, e.unit, half, offset);
        std::unique_ptr<btCollisionShape> child;
        if (c->GetShape() == Collider::Shape::Sphere) {
          child = std::make_unique<btSphereShape>(half.x);
        } else {
          child = std::make_unique<btBoxShape>(ToBt(half));
          // Bullet keeps its margin inside the box: thin boxes (a UI picture is 0.1 deep) need a
          // smaller one.
          child->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
        }
        btTransform local;
        local.setIdentity();
        local.setOrigin(ToBt(offset));
        compound->addChildShape(local, child.get());
        p->shapes.push_back(std::move(child));
      }
      shape = compound.get();
      p->shapes.push_back(std::move(compound));
    }
    const btTransform pose = ObjectPose(*e.object);
    btScalar mass = 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
      mass = std::max(e.rb->mass, 1e-4f);
      shape->calculateLocalInertia(mass, inertia);
    } else {
      p->motion = std::make_unique<btDefaultMotionState>(pose);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, p->motion.get(), shape, inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = 0.5f;
    info.m_restitution = 0;
    p->body = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *p->body;
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    b.setUserPointer(p.get());
    int flags = b.getCollisionFlags();
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.setCollisionFlags(flags);
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.forceActivationState(DISABLE_DEACTIVATION);
    if (dynamic) ApplySettings(e, b);
    world->addRigidBody(p->body.get(), 1, -1);
    return p;
  }

  void ApplySettings(const Entry& e, btRigidBody& b) const {
    const Rigidbody& rb = *e.rb;
    b.setGravity(rb.useGravity ? btVector3(0, -Physics::kGravity, 0) : btVector3(0, 0, 0));
    b.setDamping(Damping(rb.drag, 0.02f), Damping(rb.angularDrag, 0.02f));
    const auto& c = rb.constraints;
    b.setLinearFactor(btVector3(c.Has(RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                c.Has(RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                c.Has(RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    b.setAngularFactor(btVector3(c.Has(RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                 c.Has(RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                 c.Has(RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
  }

  void Rebuild(Entry& e) {
    if (Part* m = e.Moving()) {  // keep the motion across a rebuild
      e.velocity = FromBt(m->body->getLinearVelocity());
      e.angular = FromBt(m->body->getAngularVelocity());
    }
    DropPart(e.solid);
    DropPart(e.trig);
    e.dirty = false;
    e.unit = e.volumes.empty() ? 1.f : e.volumes.front()->UnitScale();
    e.dims = CurrentDims(e);
    std::vector<const Collider*> solids, triggers;
    for (const Collider* c : e.volumes) (c->isTrigger ? triggers : solids).push_back(c);
    const bool dynamic = e.rb && !e.rb->isKinematic;
    if (dynamic && solids.empty()) {
      e.solid = MakePart(e, triggers, true, true);
      triggers.clear();
    } else if (e.rb || !solids.empty()) {
      e.solid = MakePart(e, solids, false, dynamic);
    }
    if (!triggers.empty()) e.trig = MakePart(e, triggers, true, false);
    if (Part* m = e.Moving()) {
      m->body->setLinearVelocity(ToBt(e.velocity) * m->body->getLinearFactor());
      m->body->setAngularVelocity(ToBt(e.angular) * m->body->getAngularFactor());
    }
    e.readPos = e.object->WorldPosition();
    e.readRotZ = e.object->WorldRotationZ();
    e.readTilt = e.object->LocalEuler().xy();
  }

  // A released tree (out of the live scene) or one being destroyed runs nothing: its parts leave
  // the native world, to be rebuilt where its object is if it comes back.
  static bool SitsOut(const Entry& e) { return !e.object->IsLive() || e.object->IsDestroying(); }

  void BeforeStep(Entry& e) {
    if (SitsOut(e)) {
      if (Part* m = e.Moving()) {  // keep the motion for its return
        e.velocity = FromBt(m->body->getLinearVelocity());
        e.angular = FromBt(m->body->getAngularVelocity());
      }
      DropPart(e.solid);
      DropPart(e.trig);
      e.dirty = true;
      return;
    }
    if (!e.dirty && !SameDims(e)) e.dirty = true;
    if (e.dirty) Rebuild(e);
    const SceneObject& o = *e.object;
    const btTransform pose = ObjectPose(o);
    for (Part* p : {e.solid.get(), e.trig.get()}) {
      if (!p || p->dynamic) continue;
      p->motion->setWorldTransform(pose);
    }
    if (Part* m = e.Moving()) {
      btRigidBody& b = *m->body;
      if (o.WorldPosition() != e.readPos || o.WorldRotationZ() != e.readRotZ ||
          o.LocalEuler().xy() != e.readTilt) {
        b.setWorldTransform(pose);
        b.setInterpolationWorldTransform(pose);
      }
      if (e.impulse != Vec3{}) b.applyCentralImpulse(ToBt(e.impulse));
      if (e.force != Vec3{}) b.applyCentralForce(ToBt(e.force));
    }
    e.impulse = e.force = {};
  }

  void AfterStep(Entry& e) {
    Part* m = e.Moving();
    if (!m) return;
    const btTransform& t = m->body->getWorldTransform();
    SceneObject& o = *e.object;
    const Vec3 euler = EulerOf(t.getRotation());
    o.SetWorldPosition(FromBt(t.getOrigin()));
    Vec3 local = o.LocalEuler();
    local.x = euler.x;
    local.y = euler.y;
    o.SetLocalEuler(local);
    o.SetWorldRotationZ(euler.z);
    e.readPos = o.WorldPosition();
    e.readRotZ = o.WorldRotationZ();
    e.readTilt = o.LocalEuler().xy();
  }

  void CollectPairs() {
    pairs.BeginStep();
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const auto* a = static_cast<const Part*>(m->getBody0()->getUserPointer());
      const auto* b = static_cast<const Part*>(m->getBody1()->getUserPointer());
      if (!a || !b) continue;
      const bool trigger = a->trigger || b->trigger;
      const float limit = trigger ? 0.f : kSolidTouch;
      bool touching = false;
      for (int j = 0; j < m->getNumContacts() && !touching; ++j)
        touching = m->getContactPoint(j).getDistance() < limit;
      if (touching) pairs.Touch(a->entry->ref, a->trigger, b->entry->ref, b->trigger);
    }
  }
};

PhysicsWorld3D::PhysicsWorld3D() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld3D::~PhysicsWorld3D() = default;

void PhysicsWorld3D::Add(Rigidbody& body) {
  assert(!impl_->Find(body.Object()) || !impl_->Find(body.Object())->rb);  // one per object
  auto& e = impl_->entries.AddBody(body, *body.Object());
  e.velocity = body.velocity;
  e.angular = body.angularVelocity;
  e.force = e.impulse = {};
  body.inWorld_ = true;
}

void PhysicsWorld3D::Remove(Rigidbody& body) {
  if (!body.inWorld_) return;
  body.inWorld_ = false;
  impl_->DropIfEmpty(impl_->entries.RemoveBody(body, body.Object()));
}

void PhysicsWorld3D::Add(Collider& volume) {
  impl_->entries.AddVolume(volume, *volume.Object());
  volume.inWorld_ = true;
}

void PhysicsWorld3D::Remove(Collider& volume) {
  if (!volume.inWorld_) return;
  volume.inWorld_ = false;
  impl_->DropIfEmpty(impl_->entries.RemoveVolume(volume, volume.Object()));
}

void PhysicsWorld3D::Changed(const SceneObject& object) {
  if (Impl::Entry* e = impl_->Find(&object)) e->dirty = true;
}

size_t PhysicsWorld3D::ObjectCount() const {
  return impl_->entries.size();
}

void PhysicsWorld3D::Step(float seconds, std::vector<PhysicsEvent>& events) {
  Impl& m = *impl_;
  if (m.entries.empty()) {  // the last objects left: their pairs end
    m.pairs.BeginStep();
    m.pairs.EndStep(false, events);
    return;
  }
  if (!m.world) m.MakeWorld();
  for (auto& e : m.entries) m.BeforeStep(*e);
  m.world->stepSimulation(seconds, 0, seconds);
  for (auto& e : m.entries) m.AfterStep(*e);
  m.CollectPairs();
  m.pairs.EndStep(false, events);
}

void PhysicsWorld3D::Reset() {
  impl_->DropWorld();
  impl_->pairs.Clear();
}

void PhysicsWorld3D::AddForce(Rigidbody& body, Vec3 force, ForceMode mode) {
  Impl::Entry* e = body.inWorld_ ? impl_->Find(body.Object()) : nullptr;
  if (!e || body.isKinematic) return;
  if (mode == ForceMode::Force) {
    e->force += force;
  } else if (Impl::Part* p = e->Moving(); p) {
    p->body->applyCentralImpulse(ToBt(force));
  } else {
    e->velocity += force / std::max(body.mass, 1e-4f);
  }
}

void PhysicsWorld3D::SetVelocity(Rigidbody& body, Vec3 v) {
  Impl::Entry* e = body.inWorld_ ? impl_->Find(body.Object()) : nullptr;
  if (!e) return;
  e->velocity = v;
  if (Impl::Part* p = e->Moving(); p)
    p->body->setLinearVelocity(ToBt(v) * p->body->getLinearFactor());
}

Vec3 PhysicsWorld3D::Velocity(const Rigidbody& body) const {
  const Impl::Entry* e = body.inWorld_ ? impl_->Find(body.Object()) : nullptr;
  if (!e) return {};
  if (const Impl::Part* p = e->Moving(); p) return FromBt(p->body->getLinearVelocity());
  return e->velocity;
}

void PhysicsWorld3D::SetAngularVelocity(Rigidbody& body, Vec3 w) {
  Impl::Entry* e = body.inWorld_ ? impl_->Find(body.Object()) : nullptr;
  if (!e) return;
  e->angular = w;
  if (Impl::Part* p = e->Moving(); p)
    p->body->setAngularVelocity(ToBt(w) * p->body->getAngularFactor());
}

Vec3 PhysicsWorld3D::AngularVelocity(const Rigidbody& body) const {
  const Impl::Entry* e = body.inWorld_ ? impl_->Find(body.Object()) : nullptr;
  if (!e) return {};
  if (const Impl::Part* p = e->Moving(); p) return FromBt(p->body->getAngularVelocity());
  return e->angular;
}

void PhysicsWorld3D::SetUseGravity(Rigidbody& body) {
  Impl::Entry* e = body.inWorld_ ? impl_->Find(body.Object()) : nullptr;
  if (!e) return;
  if (Impl::Part* p = e->Moving(); p && e->rb) impl_->ApplySettings(*e, *p->body);
}

void PhysicsWorld3D::Outlines(std::vector<VolumeOutline>& out) const {
  for (const auto& e : impl_->entries) {
    const SceneObject& o = *e->object;
    const Vec3 pos = o.WorldPosition();
    const float rz = o.WorldRotationZ();
    const float c = std::cos(rz * kDeg2Rad), s = std::sin(rz * kDeg2Rad);
    for (const Collider* v : e->volumes) {
      Vec3 half, offset;
      Impl::Measure(*v, v->UnitScale(), half, offset);
      VolumeOutline ol;
      ol.round = v->GetShape() == Collider::Shape::Sphere;
      ol.trigger = v->isTrigger;
      ol.half = half;
      ol.rotationZ = rz;
      ol.center = pos + Vec3{offset.x * c - offset.y * s, offset.x * s + offset.y * c, offset.z};
      out.push_back(ol);
    }
  }
}

}  // namespace brimble
