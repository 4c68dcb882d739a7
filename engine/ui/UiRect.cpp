// UiRect layout: the anchor model and the two-way sync with the object's transform.
#include "engine/ui/UiRect.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
// The shape first and the position last, so a copy lays its position against its final shape
// (the setters keep anchored positions either way).
const TypeRegistration<UiRect> reg("UiRect", [](auto& t) {
  t.Property("anchorMin", &UiRect::AnchorMin, &UiRect::SetAnchorMin)
      .Property("anchorMax", &UiRect::AnchorMax, &UiRect::SetAnchorMax)
      .Property("pivot", &UiRect::Pivot, &UiRect::SetPivot)
      .Property("size", &UiRect::SizeDelta, &UiRect::SetSizeDelta)
      .Property("pos", &UiRect::AnchoredPosition, &UiRect::SetAnchoredPosition)
      // rect="anchor=0.5,1" sets both anchors; copies take the two anchors instead.
      .Property("anchor", &UiRect::AnchorMin, &UiRect::SetBothAnchors, PropertyCopy::No);
});

Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}
Vec2 LerpV(Vec2 a, Vec2 b, Vec2 t) {
  return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)};
}

const UiRect* ParentRectOf(const UiRect& r) {
  const SceneObject* o = r.Object();
  const SceneObject* p = o ? o->Parent() : nullptr;
  return p ? p->GetComponent<UiRect>() : nullptr;
}
}  // namespace

Vec2 UiRect::Size() const {
  const UiRect* p = ParentRectOf(*this);
  Vec2 span = anchorMax - anchorMin;
  if (!p || (span.x == 0 && span.y == 0)) return size;
  return Mul(span, p->Size()) + size;
}

UiRectArea UiRect::Rect() const {
  Vec2 s = Size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

UiRectArea UiRect::ParentRect() const {
  const UiRect* p = ParentRectOf(*this);
  return p ? p->Rect() : UiRectArea{};
}

Vec2 UiRect::AnchorReference() const {
  UiRectArea pr = ParentRect();
  Vec2 psize{pr.width, pr.height};
  return pr.Min() + Mul(LerpV(anchorMin, anchorMax, pivot), psize);
}

void UiRect::Place() const {
  SceneObject* o = Object();
  if (!o) return;
  const Vec2 ref = AnchorReference();
  const Vec3 lp = o->LocalPosition();
  if (!placed_) {
    // A fresh rect on an object its transform has not placed stands at anchored position zero,
    // the anchors' point; an object already placed by its transform stays where it is.
    const Vec2 p = ref / kUnitsPerWorld;
    if (lp.x == 0 && lp.y == 0 && (p.x != 0 || p.y != 0)) o->SetLocalPosition({p.x, p.y, lp.z});
  } else if (o->TransformVersion() == placedVersion_ && ref != placedRef_) {
    // The reference moved under an unmoved object: keep its anchored position.
    const Vec2 p = lp.xy() + (ref - placedRef_) / kUnitsPerWorld;
    o->SetLocalPosition({p.x, p.y, lp.z});
  }
  // Otherwise code moved the transform: where it is is the truth.
  placedRef_ = ref;
  placedVersion_ = o->TransformVersion();
  placed_ = true;
}

void UiRect::SyncTree() const {
  Place();
  if (SceneObject* o = Object())
    for (const auto& child : o->Children())
      if (const UiRect* r = child->GetComponent<UiRect>()) r->SyncTree();
}

Vec2 UiRect::AnchoredPosition() const {
  Place();
  const SceneObject* o = Object();
  return o ? o->LocalPosition().xy() * kUnitsPerWorld - placedRef_ : Vec2{};
}

void UiRect::SetAnchoredPosition(Vec2 p) {
  SceneObject* o = Object();
  if (!o) return;
  Place();
  const Vec3 lp = o->LocalPosition();
  const Vec2 local = (placedRef_ + p) / kUnitsPerWorld;
  if (local.x != lp.x || local.y != lp.y) o->SetLocalPosition({local.x, local.y, lp.z});
  placedVersion_ = o->TransformVersion();
}

// Each shape change lays the subtree against its old references first (taking in what code did
// to the transforms), then against the new ones, keeping the anchored positions.
void UiRect::SetSizeDelta(Vec2 s) {
  SyncTree();
  size = s;
  SyncTree();
}

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
  SyncTree();
  anchorMin = min;
  anchorMax = max;
  SyncTree();
}

void UiRect::SetPivot(Vec2 p) {
  SyncTree();
  pivot = p;
  SyncTree();
}

Vec3 UiRect::LocalScale() const {
  return Object()->LocalScale();
}
void UiRect::SetLocalScale(Vec3 s) {
  Object()->SetLocalScale(s);
}
float UiRect::LocalRotation() const {
  return Object()->LocalEuler().z;
}
void UiRect::SetLocalRotation(float degrees) {
  Vec3 e = Object()->LocalEuler();
  Object()->SetLocalEuler({e.x, e.y, degrees});
}

Vec3 UiRect::WorldPosition() const {
  return Object()->WorldPosition();
}

void UiRect::SetWorldPosition(Vec3 p) {
  Object()->SetWorldPosition(p);
}

Vec3 UiRect::LocalUiToWorld(Vec2 p) const {
  return Object()->TransformPoint(Vec3(p / kUnitsPerWorld));
}

void UiRect::Awake() {
  Place();
}

}  // namespace brimble
