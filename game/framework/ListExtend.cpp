// List and tree extensions.
#include "game/framework/ListExtend.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace brimble {

// Applies one value to every element of a list, and empties an object of its children. Apart from
// the anchored one, the rectangle overloads go through the rectangle's scene object, so they set
// the same properties as the SceneObject overloads. Pointers are used unchecked: a list must hold
// no null, while an empty list does nothing.
void ListExtend::AllToAnchorPos(const std::vector<UiRect*>& list, Vec2 anchorpos) {
  for (UiRect* r : list) r->SetAnchoredPosition(anchorpos);
}
void ListExtend::AllToLocalPostion(const std::vector<UiRect*>& list, Vec3 pos) {
  for (UiRect* r : list) r->Object()->SetLocalPosition(pos);
}
void ListExtend::AllToLocalPostion(const std::vector<SceneObject*>& list, Vec3 pos) {
  for (SceneObject* o : list) o->SetLocalPosition(pos);
}
void ListExtend::AllToPostion(const std::vector<UiRect*>& list, Vec3 pos) {
  for (UiRect* r : list) r->Object()->SetWorldPosition(pos);
}
void ListExtend::AllToPostion(const std::vector<SceneObject*>& list, Vec3 pos) {
  for (SceneObject* o : list) o->SetWorldPosition(pos);
}
void ListExtend::AllToScale(const std::vector<UiRect*>& list, Vec3 scale) {
  for (UiRect* r : list) r->Object()->SetLocalScale(scale);
}
void ListExtend::AllToScale(const std::vector<SceneObject*>& list, Vec3 scale) {
  for (SceneObject* o : list) o->SetLocalScale(scale);
}

SceneObject* TransformExtend::ClearChild(SceneObject* parent) {
  std::vector<SceneObject*> kids;
  // The children are gathered first so that the destroying loop never walks the parent's own child
  // list while Destroy works on it.
  for (const auto& c : parent->Children()) kids.push_back(c.get());
  for (SceneObject* k : kids) Scene::Get().Destroy(k);
  return parent;
}

}  // namespace brimble
