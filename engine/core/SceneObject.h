// SceneObject: a node of the scene tree with a name, a tag, an own active flag, a transform, an
// ordered list of children and an ordered list of components. The scene (or, for a template, the
// template's owner) owns it; everything else holds a Ref.
//
// [SECTION] transform  [SECTION] tree  [SECTION] components and queries
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace brimble {

class Scene;

//-----------------------------------------------------------------------------
// [SECTION] transform
//-----------------------------------------------------------------------------
// Local position, rotation (Euler degrees) and scale in world units. The screen is 2D: world
// transforms compose the z rotation and the x/y scale; x/y rotations are kept for the components
// that read angles. `version` bumps on every change, so layouts can tell that code moved a node.
struct Transform {
  Vec3 localPosition;
  Vec3 localEuler;
  Vec3 localScale{1, 1, 1};
  uint32_t version = 0;
};

class SceneObject final : public Entity {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInTree() const { return activeInTree_; }  // own flag and every ancestor's
  void SetActive(bool on);  // runs creation/enable/disable steps at once in the live scene

  bool IsLive() const { return scene_ != nullptr; }  // in the running scene (not a template)
  bool IsDestroying() const { return destroying_; }  // destruction requested this frame

  // [SECTION] transform — world units, degrees
  Vec3 LocalPosition() const { return transform_.localPosition; }
  void SetLocalPosition(Vec3 p) {
    transform_.localPosition = p;
    ++transform_.version;
  }
  Vec3 LocalEuler() const { return transform_.localEuler; }
  void SetLocalEuler(Vec3 e) {
    transform_.localEuler = e;
    ++transform_.version;
  }
  Vec3 LocalScale() const { return transform_.localScale; }
  void SetLocalScale(Vec3 s) {
    transform_.localScale = s;
    ++transform_.version;
  }
  uint32_t TransformVersion() const { return transform_.version; }
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  float WorldRotationZ() const;  // degrees
  void SetWorldRotationZ(float degrees);
  Vec3 LossyScale() const;                // product of the scales up the chain
  Vec3 TransformPoint(Vec3 local) const;  // local point to world
  Vec3 InverseTransformPoint(Vec3 world) const;
  const Transform& GetTransform() const { return transform_; }
  void SetTransform(const Transform& t) {
    transform_ = t;
    ++transform_.version;
  }

  // [SECTION] tree
  SceneObject* Parent() const { return parent_; }
  // Moves under `parent` (null: to the scene's top level). With worldPositionStays the world
  // position is kept; otherwise the local position is. Active state follows the new chain.
  void SetParent(SceneObject* parent, bool worldPositionStays = false);
  size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(size_t i) const { return children_[i].get(); }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped; drawing order of UI siblings
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  SceneObject* Root();
  bool IsDescendantOf(const SceneObject* ancestor) const;  // true for itself
  std::string Path() const;                                // "A/B/C" from the top

  // Relative path "A/B" of child names (".." goes up). First match in sibling order.
  SceneObject* Find(std::string_view path) const;
  // First object named `name` in this subtree (itself included), tree order.
  SceneObject* FindInTree(std::string_view name, bool includeInactive = true);

  // Adds a new child object (at the end). In the live scene its steps run as for a new object.
  SceneObject* AddChild(std::string name);
  // Adopts a detached tree as the last child.
  SceneObject* AdoptChild(std::unique_ptr<SceneObject> child);
  // Releases a child from the tree, for templates and the loader. No lifecycle steps run. A child
  // of the live scene leaves it: from then on it is a detached tree that runs nothing (its bodies
  // sit out of the physics worlds), and the frame's passes skip it even when this is called (and
  // the tree freed) in the middle of one.
  std::unique_ptr<SceneObject> ReleaseChild(SceneObject* child);

  // [SECTION] components and queries
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Returns the new component, or null when its creation step destroyed it and nothing was
  // running around the call (Scene.h, the guard); inside a step it is still there, destroying.
  Component* AddComponent(std::unique_ptr<Component> c);
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Removes a component at once, with its disable and destroy steps; for tests and tools. Safe
  // during a frame: the running pass skips it (Scene::Destroy is the usual way, at step 9).
  void RemoveComponentImmediate(Component* c);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  // The first T on the object at relative path `path` ("A/B"), or null if either is missing.
  template <class T>
  T* FindComponent(std::string_view path) const {
    const SceneObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object, then up the parent chain.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (includeInactive || o->activeInTree_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // This subtree in tree order: the object itself first, then depth-first by sibling order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const SceneObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Walk(includeInactive, [&](const SceneObject& o) {
      for (const auto& c : o.components_)
        if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }
  // Visits this subtree in tree order; `visit` returns false to stop. Inactive subtrees are
  // skipped unless includeInactive.
  template <class F>
  bool Walk(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInTree_) return true;
    if (!visit(*this)) return false;
    for (const auto& ch : children_)
      if (!ch->Walk(includeInactive, visit)) return false;
    return true;
  }

 private:
  friend class Scene;
  void NotifyParentChanged();  // Component::OnParentChanged on each component
  friend class Component;
  void SetScene(Scene* scene);
  std::unique_ptr<SceneObject> DetachChild(SceneObject* child);  // out of children_, nothing else
  void RefreshActive(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInTree_ = true;  // own flag and every ancestor's; kept for templates too
  bool destroying_ = false;
  bool persistent_ = false;  // survives scene loads
  Transform transform_;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace brimble
