// The scene's lifecycle and its frame. This file is the one place where the order is fixed.
//
// Creation and activation (run at once, when the change happens, never deferred):
//   - A component gets its creation step (Awake) when its object is first active in the live
//     tree: at load, at its first activation, when an active copy is made (before Instantiate
//     returns), or when it is added to an active object. Objects inactive at load get none until
//     they are activated. Awake runs even for a disabled component; OnEnable follows at once if
//     the component is enabled.
//   - OnEnable / OnDisable each time the component starts / stops being active and enabled.
//     Objects are visited in tree order (parent before children, siblings in order), the
//     components of one object in their order on it.
//   - Deactivating an object stops the routines of every component below it.
//
// The frame itself, its order and its systems, are in Engine.cpp.
//
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

Scene& Scene::Get() {
  static Scene s;
  return s;
}

//-----------------------------------------------------------------------------
// Lifecycle
//-----------------------------------------------------------------------------
void Scene::Sync(Component* c) {
  SceneObject* o = c->object_;
  if (!o || !o->scene_ || o->destroying_) return;
  // A step may destroy its own component (or object); outside a frame that happens at once.
  const Ref<Component> alive(c);
  if (o->activeInTree_ && !c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (!alive) return;
  }
  const bool want = o->activeInTree_ && c->enabled_ && !o->destroying_ && !c->destroying_;
  if (want && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
    if (!alive) return;
    if (!c->started_ && !c->pendingStart_) {
      c->pendingStart_ = true;
      pendingStarts_.push_back(c);
    }
  } else if (!want && c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
    if (!alive) return;
  }
  if (!o->activeInTree_ && !c->routines_.empty()) c->StopAllRoutines();
}

void Scene::SyncTree(SceneObject* root) {
  // Snapshot first: a step may add, move or deactivate objects.
  std::vector<Ref<Component>> comps;
  root->Walk(true, [&](const SceneObject& o) {
    for (const auto& c : o.components_) comps.emplace_back(c.get());
    return true;
  });
  for (auto& r : comps)
    if (Component* c = r.get()) Sync(c);
}

void Scene::OnActiveChanged(SceneObject* object) {
  object->RefreshActive(object->parent_ ? object->parent_->activeInTree_ : true);
  orderDirty_ = true;
  SyncTree(object);
}

void Scene::OnComponentAdded(Component* c) {
  orderDirty_ = true;
  Sync(c);
}

void Scene::OnEnabledChanged(Component* c) {
  orderDirty_ = true;
  Sync(c);
}

//-----------------------------------------------------------------------------
// Tree
//-----------------------------------------------------------------------------
SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  return Adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

SceneObject* Scene::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  SceneObject* t = tree.get();
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(std::move(tree));
  } else {
    t->parent_ = nullptr;
    roots_.push_back(std::move(tree));
  }
  t->SetScene(parent ? parent->scene_ : this);
  t->NotifyParentChanged();
  if (!t->scene_) {  // adopted into a detached template: no lifecycle
    t->RefreshActive(parent->activeInTree_);
    return t;
  }
  OnActiveChanged(t);
  return t;
}

SceneObject* Scene::Find(std::string_view path) const {
  // Split "A/B/C" into names; an object matches when its own name and its ancestors' names end
  // with the path.
  std::vector<std::string_view> names;
  for (std::string_view rest = path; !rest.empty();) {
    size_t slash = rest.find('/');
    names.push_back(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  if (names.empty()) return nullptr;
  SceneObject* found = nullptr;
  Walk(false, [&](const SceneObject& o) {
    const SceneObject* cur = &o;
    for (size_t i = names.size(); i-- > 0;) {
      if (!cur || cur->Name() != names[i]) return true;
      cur = cur->Parent();
    }
    found = const_cast<SceneObject*>(&o);
    return false;
  });
  return found;
}

void Scene::DontDestroyOnLoad(SceneObject* object) {
  object->Root()->persistent_ = true;
}

//-----------------------------------------------------------------------------
// Copies
//-----------------------------------------------------------------------------
std::unique_ptr<SceneObject> Scene::CloneShape(
    const SceneObject& src, CopyContext& ctx,
    std::vector<std::pair<const Component*, Component*>>& pairs) {
  auto dst = std::make_unique<SceneObject>(src.Name());
  dst->SetTag(src.Tag());
  dst->SetTransform(src.GetTransform());
  if (!src.ActiveSelf()) dst->SetActive(false);
  ctx.map[&src] = dst.get();
  for (const auto& c : src.Components()) {
    const TypeInfo* t = c->Type();
    assert(t && t->create && "Instantiate: every component of a copied tree must be registered");
    std::unique_ptr<Component> copy = t->create();
    if (!c->Enabled()) copy->SetEnabled(false);
    pairs.emplace_back(c.get(), copy.get());
    ctx.map[c.get()] = copy.get();
    dst->AddComponent(std::move(copy));
  }
  // Children are linked directly: the active flags are settled once for the whole copy, so the
  // cost stays linear in the number of objects whatever the depth.
  for (const auto& ch : src.Children()) {
    auto child = CloneShape(*ch, ctx, pairs);
    child->parent_ = dst.get();
    dst->children_.push_back(std::move(child));
  }
  return dst;
}

std::unique_ptr<SceneObject> Scene::CloneDetached(const SceneObject& original) {
  CopyContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  auto tree = CloneShape(original, ctx, pairs);
  tree->RefreshActive(true);
  for (auto& [src, dst] : pairs)
    for (const FieldInfo* f : src->Type()->AllFields()) f->copy(src, dst, ctx);
  return tree;
}

SceneObject* Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
  return Adopt(CloneDetached(original), parent);
}

//-----------------------------------------------------------------------------
// Destruction
//-----------------------------------------------------------------------------
void Scene::Destroy(SceneObject* object) {
  if (!object || object->destroying_) return;
  if (!object->scene_) {  // a template or detached tree is simply freed by its owner
    assert(false && "Destroy: not a live object");
    return;
  }
  object->Walk(true, [](const SceneObject& x) {
    const_cast<SceneObject&>(x).destroying_ = true;
    return true;
  });
  orderDirty_ = true;
  destroyObjects_.emplace_back(object);
  if (!inFrame_ && !batchingDestruction_) RunDestruction();
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;  // no more steps from here, even later in this frame's passes
  destroyComponents_.emplace_back(component);
  orderDirty_ = true;
  if (!inFrame_) RunDestruction();
}

void Scene::Shutdown(SceneObject* object) {
  // Disable steps top-down, then destroy steps children first.
  std::vector<SceneObject*> objs;
  object->Walk(true, [&](const SceneObject& o) {
    objs.push_back(const_cast<SceneObject*>(&o));
    return true;
  });
  for (SceneObject* o : objs)
    for (auto& c : o->components_)
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
  for (auto it = objs.rbegin(); it != objs.rend(); ++it)
    for (auto& c : (*it)->components_) {
      c->routines_.clear();
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
    }
}

void Scene::RunDestruction() {
  // A destroy step may request more destruction: loop until the queues are empty.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : comps)
      if (Component* c = r.get()) c->object_->RemoveComponentImmediate(c);
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& r : objs) {
      SceneObject* o = r.get();
      if (!o) continue;  // already gone with an ancestor
      Shutdown(o);
      if (o->parent_) {
        o->parent_->DetachChild(o);  // freed here
      } else {
        auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == o; });
        if (it != roots_.end()) roots_.erase(it);
      }
    }
    orderDirty_ = true;
  }
}

void Scene::Clear() {
  for (auto& r : roots_) {
    r->Walk(true, [](const SceneObject& x) {
      const_cast<SceneObject&>(x).destroying_ = true;
      return true;
    });
    Shutdown(r.get());
  }
  roots_.clear();
  pendingStarts_.clear();
  routineOwners_.clear();
  destroyObjects_.clear();
  destroyComponents_.clear();
  messages_.clear();
  pendingLoad_.clear();
  loadPending_ = false;
  order_.clear();
  orderDirty_ = true;
  loadCount_ = 0;
}

//-----------------------------------------------------------------------------
// Loading
//-----------------------------------------------------------------------------
void Scene::LoadScene(std::vector<std::unique_ptr<SceneObject>> roots) {
  if (inFrame_) {
    pendingLoad_ = std::move(roots);
    loadPending_ = true;
    return;
  }
  batchingDestruction_ = true;
  for (auto& r : roots_)
    if (!r->persistent_) Destroy(r.get());
  batchingDestruction_ = false;
  RunDestruction();
  ++loadCount_;
  // Make every new root live first, then run the steps over the whole set in tree order.
  std::vector<SceneObject*> added;
  for (auto& r : roots) {
    r->parent_ = nullptr;
    r->SetScene(this);
    r->RefreshActive(true);
    added.push_back(r.get());
    roots_.push_back(std::move(r));
  }
  orderDirty_ = true;
  for (SceneObject* r : added) SyncTree(r);
}

void Scene::SendMessage(std::string objectName, std::string method, std::string arg) {
  messages_.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

void Scene::DeliverMessages() {
  auto batch = std::move(messages_);
  messages_.clear();
  for (auto& m : batch) {
    SceneObject* o = Find(m.object);
    if (!o) {
      Log::Warn("scene",
                "message \"" + m.method + "\" for \"" + m.object + "\": no such active object");
      continue;
    }
    bool delivered = false;
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c || !c->Type()) continue;
      const MethodInfo* mi = c->Type()->FindMethod(m.method);
      if (!mi || (mi->kind != ArgKind::String && mi->kind != ArgKind::None)) continue;
      mi->invoke(c, mi->kind == ArgKind::String ? Arg{m.arg} : Arg{});
      delivered = true;
    }
    if (!delivered)
      Log::Warn("scene",
                "message \"" + m.method + "\" for \"" + m.object + "\": no component takes it");
  }
}

void Scene::RunFirstFrameSteps() {
  for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      c->pendingStart_ = false;
      if (c->started_ || !c->IsActiveAndEnabled()) continue;  // queued again at its next enable
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::RebuildOrder() {
  order_.clear();
  Walk(false, [&](const SceneObject& o) {
    if (!o.destroying_)
      for (const auto& c : o.components_)
        if (!c->destroying_) order_.emplace_back(c.get());
    return true;
  });
  orderDirty_ = false;
}

void Scene::RequestRoutinePass(Component* c) {
  c->inRoutineList_ = true;
  routineOwners_.emplace_back(c);
}

void Scene::RunRoutines() {
  const double t = Time::time, ut = Time::unscaledTime;
  const long long frame = Time::frameCount;
  auto owners = std::move(routineOwners_);
  routineOwners_.clear();
  for (auto& r : owners) {
    Component* c = r.get();
    if (!c) continue;
    // Disabled components keep running their routines; only an inactive object stops them.
    steppingRoutines_ = c;
    stopSteppingRoutines_ = false;
    const size_t n = c->routines_.size();
    for (size_t i = 0; i < n && !stopSteppingRoutines_; ++i) {
      if (!c->object_->scene_ || !c->object_->activeInTree_ || c->object_->destroying_) break;
      if (c->routines_[i].Ready(t, ut, frame)) c->routines_[i].Resume();
    }
    steppingRoutines_ = nullptr;
    if (stopSteppingRoutines_ || !c->object_->scene_ || !c->object_->activeInTree_ ||
        c->object_->destroying_) {
      c->routines_.clear();
    } else {
      auto& v = c->routines_;
      v.erase(std::remove_if(v.begin(), v.end(), [](const Routine& x) { return x.Done(); }),
              v.end());
    }
    if (c->routines_.empty()) {
      c->inRoutineList_ = false;
    } else {
      routineOwners_.push_back(r);
    }
  }
}

void Scene::RunPass(void (Component::*step)()) {
  if (orderDirty_) RebuildOrder();
  // order_ is only rebuilt between passes, so it is a stable snapshot for this one; components
  // added during the pass start next frame. Destruction waits for step 9, but a component can
  // still be freed or leave the scene at once (RemoveComponentImmediate, ReleaseChild): the
  // handle reads as none, or the object is no longer live.
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = order_[i].get();
    if (c && c->started_ && c->enabled_ && !c->destroying_ && c->object_->activeInTree_ &&
        !c->object_->destroying_ && c->object_->scene_)
      (c->*step)();
  }
}

}  // namespace brimble
