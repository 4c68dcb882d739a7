// The scene's lifecycle: when components get their creation, enable, disable and destroy steps,
// and the guard that holds tree changes back while a step runs (Scene.h). The frame, its order,
// its systems and Scene::Frame, which runs them, are written down once, in Engine.cpp.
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
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Stop.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

Scene& Scene::Get() {
  static Scene s;
  return s;
}

//-----------------------------------------------------------------------------
// The guard
//-----------------------------------------------------------------------------
void Scene::Leave() {
  // A stop unwinding through the steps leaves the queues to the shutdown that follows it.
  if (depth_ > 1 || std::uncaught_exceptions() > 0) {
    --depth_;
    return;
  }
  // The outermost call drains at depth 1, so that the destroy steps it runs queue what they
  // destroy instead of freeing it under the drain.
  struct Down {
    int& depth;
    ~Down() { --depth; }
  } down{depth_};
  Drain();
}

void Scene::Drain() {
  for (;;) {
    RunDestruction();
    if (!loadPending_) return;
    loadPending_ = false;
    auto roots = std::move(pendingLoad_);
    pendingLoad_.clear();
    SwapScene(std::move(roots));
  }
}

//-----------------------------------------------------------------------------
// Lifecycle
//-----------------------------------------------------------------------------
void Scene::Sync(Component* c) {
  SceneObject* o = c->object_;
  if (!o || !o->scene_ || o->destroying_) return;
  // A step may free its own component at once (RemoveComponentImmediate, ReleaseChild).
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
  Dispatch guard(*this);
  object->RefreshActive(object->parent_ ? object->parent_->activeInTree_ : true);
  orderDirty_ = true;
  SyncTree(object);
}

void Scene::OnComponentAdded(Component* c) {
  Dispatch guard(*this);
  orderDirty_ = true;
  Sync(c);
}

void Scene::OnEnabledChanged(Component* c) {
  Dispatch guard(*this);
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
  const Ref<SceneObject> made(t);
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(std::move(tree));
  } else {
    t->parent_ = nullptr;
    roots_.push_back(std::move(tree));
  }
  t->SetScene(parent ? parent->scene_ : this);
  if (!t->scene_) {  // adopted into a detached template: no lifecycle
    t->NotifyParentChanged();
    t->RefreshActive(parent->activeInTree_);
    return t;
  }
  {
    Dispatch guard(*this);
    t->NotifyParentChanged();
    OnActiveChanged(t);
  }  // drained here when nothing runs around this call: the copy may be gone
  return made.get();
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
    std::vector<std::pair<const Component*, Component*>>& pairs, const CallSite& caller) {
  auto dst = std::make_unique<SceneObject>(src.Name());
  dst->SetTag(src.Tag());
  dst->SetTransform(src.GetTransform());
  if (!src.ActiveSelf()) dst->SetActive(false);
  ctx.map[&src] = dst.get();
  for (const auto& c : src.Components()) {
    const TypeInfo* t = c->Type();
    if (!t || !t->create) {
      const Component& kind = *c;  // typeid of a plain reference: no call to evaluate inside it
      Stop("Scene", "cannot copy \"" + src.Path() + "\" for " + caller.file + ":" +
                        std::to_string(caller.line) + ": its component " +
                        TypeRegistry::ClassName(typeid(kind)) +
                        (t ? " is abstract" : " is not registered"));
    }
    std::unique_ptr<Component> copy = t->create();
    if (!c->Enabled()) copy->SetEnabled(false);
    pairs.emplace_back(c.get(), copy.get());
    ctx.map[c.get()] = copy.get();
    dst->AddComponent(std::move(copy));
  }
  // Children are linked directly: the active flags are settled once for the whole copy, so the
  // cost stays linear in the number of objects whatever the depth.
  for (const auto& ch : src.Children()) {
    auto child = CloneShape(*ch, ctx, pairs, caller);
    child->parent_ = dst.get();
    dst->children_.push_back(std::move(child));
  }
  return dst;
}

std::unique_ptr<SceneObject> Scene::CloneDetached(const SceneObject& original, CallSite caller) {
  CopyContext ctx;
  std::vector<std::pair<const Component*, Component*>> pairs;
  auto tree = CloneShape(original, ctx, pairs, caller);
  tree->RefreshActive(true);
  for (auto& [src, dst] : pairs)
    for (const FieldInfo* f : src->Type()->AllFields()) f->copy(src, dst, ctx);
  return tree;
}

SceneObject* Scene::Instantiate(const SceneObject& original, SceneObject* parent, CallSite caller) {
  return Adopt(CloneDetached(original, caller), parent);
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
  Dispatch guard(*this);  // carried out when it ends, if nothing runs around this call
  QueueDestroy(object);
}

void Scene::QueueDestroy(SceneObject* object) {
  object->Walk(true, [](const SceneObject& x) {
    const_cast<SceneObject&>(x).destroying_ = true;
    return true;
  });
  orderDirty_ = true;
  destroyObjects_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  Dispatch guard(*this);
  component->destroying_ = true;  // no more steps from here, even later in this frame's passes
  destroyComponents_.emplace_back(component);
  orderDirty_ = true;
}

void Scene::Shutdown(SceneObject* object) {
  // Disable steps top-down, then destroy steps children first. Through handles: a step may still
  // free a component or release a child at once.
  std::vector<Ref<Component>> comps;
  std::vector<size_t> firsts;  // where each object's components start in `comps`
  object->Walk(true, [&](const SceneObject& o) {
    firsts.push_back(comps.size());
    for (const auto& c : o.components_) comps.emplace_back(c.get());
    return true;
  });
  for (auto& r : comps)
    if (Component* c = r.get(); c && c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  for (size_t k = firsts.size(); k-- > 0;) {
    const size_t end = k + 1 < firsts.size() ? firsts[k + 1] : comps.size();
    for (size_t i = firsts[k]; i < end; ++i) {
      Component* c = comps[i].get();
      if (!c) continue;
      c->routines_.clear();
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
    }
  }
}

void Scene::RunDestruction() {
  // Always inside a Dispatch: the steps below queue what they destroy, and the loop runs until
  // the queues are empty.
  assert(depth_ > 0 && "RunDestruction outside the guard");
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
      if (!r) continue;  // a step released and dropped it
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
  // A load asked for by a destroy step is dropped with everything else; what those steps create
  // is destroyed in the next round, and anything still left after a few rounds goes without steps.
  // Every root has its steps before any is freed, as at shutdown; what the steps destroy waits.
  loadPending_ = false;
  pendingLoad_.clear();
  auto standing = [this] {
    std::vector<Ref<SceneObject>> out;
    for (auto& r : roots_)
      if (!r->destroying_) out.emplace_back(r.get());
    return out;
  };
  for (int round = 0; round < 4; ++round) {
    std::vector<Ref<SceneObject>> doomed = standing();
    if (doomed.empty()) break;
    ++depth_;
    struct Down {
      int& depth;
      ~Down() { --depth; }
    } down{depth_};
    for (auto& r : doomed)
      r->Walk(true, [](const SceneObject& x) {
        const_cast<SceneObject&>(x).destroying_ = true;
        return true;
      });
    for (auto& r : doomed)
      if (SceneObject* o = r.get()) Shutdown(o);
    RunDestruction();
    loadPending_ = false;
    pendingLoad_.clear();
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
  if (depth_ > 0) {
    pendingLoad_ = std::move(roots);
    loadPending_ = true;
    return;
  }
  Dispatch guard(*this);
  SwapScene(std::move(roots));
}

void Scene::SwapScene(std::vector<std::unique_ptr<SceneObject>> roots) {
  for (auto& r : roots_)
    if (!r->persistent_ && !r->destroying_) QueueDestroy(r.get());
  RunDestruction();
  ++loadCount_;
  // Make every new root live first, then run the steps over the whole set in tree order.
  std::vector<Ref<SceneObject>> added;
  for (auto& r : roots) {
    r->parent_ = nullptr;
    r->SetScene(this);
    r->RefreshActive(true);
    added.emplace_back(r.get());
    roots_.push_back(std::move(r));
  }
  orderDirty_ = true;
  for (auto& r : added)
    if (SceneObject* o = r.get()) SyncTree(o);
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
  // added during the pass start next frame. Destruction waits for step 9 (the guard), but a
  // component can still be freed or leave the scene at once (RemoveComponentImmediate,
  // ReleaseChild): the handle reads as none, or the object is no longer live.
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = order_[i].get();
    if (c && c->started_ && c->enabled_ && !c->destroying_ && c->object_->activeInTree_ &&
        !c->object_->destroying_ && c->object_->scene_)
      (c->*step)();
  }
}

}  // namespace brimble
