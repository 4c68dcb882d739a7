/*
 * Implements a tree node that owns its children and components and keeps plain back pointers to
 * its parent and scene. World position, rotation and scale are not stored: they are worked out
 * from the parent chain on each call, and the world setters convert back to local values.
 * Structure edits move the owning pointer from one list to another, then bring the parent pointer,
 * the cached tree-active flag and the components' parent-changed step up to date. With a scene
 * set, activation, adoption and new components are handed to the scene; without one, the node
 * refreshes its flags itself and runs no creation or enable steps.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "engine/core/Scene.h"

namespace brimble {
namespace {
Vec3 RotateZ(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
float SafeDiv(float a, float b) {
  return b == 0 ? 0 : a / b;
}
}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// Without these explicit clears the members would go in reverse order of declaration, which takes
// components_ before children_.
SceneObject::~SceneObject() {
  // Children and components go before the slot of this object retires, children first.
  children_.clear();
  components_.clear();
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (scene_) {
    scene_->OnActiveChanged(this);
  } else {
    // With no scene there are no steps to run, so only the cached flags of this subtree are
    // recomputed.
    RefreshActive(parent_ ? parent_->activeInTree_ : true);
  }
}

// Only the cached flag changes. A child that is itself on under an inactive parent gets false here
// but keeps activeSelf_, so it comes back when the parent does.
void SceneObject::RefreshActive(bool parentActive) {
  activeInTree_ = parentActive && activeSelf_;
  for (auto& c : children_) c->RefreshActive(activeInTree_);
}

void SceneObject::SetScene(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetScene(scene);
}

//-----------------------------------------------------------------------------
// transform
//-----------------------------------------------------------------------------
Vec3 SceneObject::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then translate, then the same in the parent. With scale 2, rotation 90 and
  // position (3,0), local (1,0) becomes (2,0), (0,2) and finally (3,2).
  const Vec3& s = transform_.localScale;
  Vec3 v{local.x * s.x, local.y * s.y, local.z * s.z};
  v = RotateZ(v, transform_.localEuler.z) + transform_.localPosition;
  return parent_ ? parent_->TransformPoint(v) : v;
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in the opposite order, so the outermost ancestor is undone first. With
  // the values above, (3,2) goes to (0,2), (2,0) and back to (1,0).
  Vec3 w = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 v = RotateZ(w - transform_.localPosition, -transform_.localEuler.z);
  const Vec3& s = transform_.localScale;
  // An axis scaled to 0 has lost its coordinate, so it comes back as 0 instead of infinity or NaN.
  return {SafeDiv(v.x, s.x), SafeDiv(v.y, s.y), SafeDiv(v.z, s.z)};
}

Vec3 SceneObject::WorldPosition() const {
  return parent_ ? parent_->TransformPoint(transform_.localPosition) : transform_.localPosition;
}

void SceneObject::SetWorldPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// The sum is not wrapped: 270 under a parent at 180 reads 450.
float SceneObject::WorldRotationZ() const {
  float r = 0;
  for (const SceneObject* o = this; o; o = o->parent_) r += o->transform_.localEuler.z;
  return r;
}

void SceneObject::SetWorldRotationZ(float degrees) {
  Vec3 e = transform_.localEuler;
  // A target of 90 under a parent at 30 stores 60; the x and y angles stay as they were.
  e.z = degrees - (parent_ ? parent_->WorldRotationZ() : 0.f);
  SetLocalEuler(e);
}

Vec3 SceneObject::LossyScale() const {
  Vec3 s{1, 1, 1};
  for (const SceneObject* o = this; o; o = o->parent_) {
    s.x *= o->transform_.localScale.x;
    s.y *= o->transform_.localScale.y;
    s.z *= o->transform_.localScale.z;
  }
  return s;
}

//-----------------------------------------------------------------------------
// tree
//-----------------------------------------------------------------------------
int SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->Roots() : children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  // A detached top-level object ends up searching its own children, finds no match and reports 0.
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;  // top-level order is the order of loading
  auto& list = parent_->children_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  const int n = static_cast<int>(list.size());
  // The index counts positions after the object has been taken out: in A, B, C, moving A to 1
  // gives B, A, C. Clamping to n turns the huge index of SetAsLastSibling into an append.
  index = std::clamp(index, 0, n);
  list.insert(list.begin() + index, std::move(self));
  if (scene_) scene_->OnStructureChanged();
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

// An empty path gives this object, and empty or "." parts are skipped, so "A//B" equals "A/B".
// Going above the top with ".." gives null. There is no backtracking: if the first child "A" has
// no "B", a second "A" is not tried.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = cur->parent_;
      continue;
    }
    const SceneObject* next = nullptr;
    for (const auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    cur = next;
  }
  return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::FindInTree(std::string_view name, bool includeInactive) {
  SceneObject* found = nullptr;
  Walk(includeInactive, [&](const SceneObject& o) {
    if (o.name_ == name) found = const_cast<SceneObject*>(&o);
    return found == nullptr;
  });
  return found;
}

SceneObject* SceneObject::AddChild(std::string name) {
  return AdoptChild(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject* SceneObject::AdoptChild(std::unique_ptr<SceneObject> child) {
  if (scene_) return scene_->Adopt(std::move(child), this);
  SceneObject* c = child.get();
  c->parent_ = this;
  children_.push_back(std::move(child));
  // Runs before the active refresh, so the components still see the old ActiveInTree value here.
  // Only the adopted object's own components are told, not those of its descendants.
  c->NotifyParentChanged();
  c->RefreshActive(activeInTree_);
  return c;
}

// Null when `child` is not a direct child. The child keeps its scene pointer, which lets SetParent
// move it within the scene; ReleaseChild clears it afterwards.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<SceneObject> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  if (scene_) scene_->OnStructureChanged();
  return out;
}

std::unique_ptr<SceneObject> SceneObject::ReleaseChild(SceneObject* child) {
  std::unique_ptr<SceneObject> out = DetachChild(child);
  // Out of the scene: a pass running now reads it through handles and skips it.
  if (out && out->scene_) out->SetScene(nullptr);
  return out;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  assert(!(parent && parent->IsDescendantOf(this)) && "SetParent: would make a cycle");
  std::optional<Scene::Dispatch> guard;  // the parent-changed steps may destroy this object
  if (scene_) guard.emplace(*scene_);
  // The world pose has to be read before the detach, which clears parent_ and with it the chain
  // these values come from.
  const Vec3 world = WorldPosition();
  const float worldRot = WorldRotationZ();
  std::unique_ptr<SceneObject> self;
  if (parent_) {
    self = parent_->DetachChild(this);
  } else if (scene_) {
    auto& roots = scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == this; });
    assert(it != roots.end());
    self = std::move(*it);
    roots.erase(it);
  } else {
    assert(false &&
           "SetParent: a detached top-level object is owned by its holder; use AdoptChild");
    return;
  }
  Scene* scene = scene_;
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    scene->roots_.push_back(std::move(self));
  }
  // The local scale is left alone, so the world size can change under a scaled parent. World x 10
  // under an unrotated parent at 4 with scale 2 becomes local x 3.
  if (worldPositionStays) {
    SetWorldPosition(world);
    SetWorldRotationZ(worldRot);
  }
  NotifyParentChanged();
  if (scene) {
    scene->OnStructureChanged();
    scene->OnActiveChanged(this);
  } else {
    RefreshActive(parent_ ? parent_->activeInTree_ : true);
  }
}

void SceneObject::NotifyParentChanged() {
  // By index: a component is not expected to add or remove components here, but may.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnParentChanged();
}

//-----------------------------------------------------------------------------
// components
//-----------------------------------------------------------------------------
Component* SceneObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  if (!scene_) return raw;
  // The handle yields null once the component is destroyed, where `raw` would be left dangling.
  const Ref<Component> added(raw);
  scene_->OnComponentAdded(raw);  // the outermost call drains: its creation step may destroy it
  return added.get();
}

void SceneObject::RemoveComponentImmediate(Component* c) {
  auto it =
      std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  std::optional<Scene::Dispatch> guard;  // what the steps destroy waits until this returns
  if (scene_) guard.emplace(*scene_);
  // Each flag is cleared before its step, so a nested removal does not run that step twice. A
  // component that never woke gets no destroy step.
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) {
    c->awoken_ = false;  // once, even if the step below removes or destroys it again
    c->OnDestroy();
  }
  // The destroy step may have added components, or removed this one: find it again.
  it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  // A nested call already erased it; `c` may be freed by now, so it is only compared as an
  // address.
  if (it == components_.end()) return;
  components_.erase(it);
  if (scene_) scene_->OnStructureChanged();
}

}  // namespace brimble
