// UiRect layout: the anchor model and the two-way sync with the object's transform.
#include "engine/ui/UiRect.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {

template <>
struct FieldTraits<AnchorBoth> {
  static std::string Kind() { return "Vec2"; }
  static bool ParseText(std::string_view s, AnchorBoth& out, LoadContext& ctx) {
    Vec2 v;
    if (!ParseVec2(s, v)) return ctx.Fail("bad vector \"" + std::string(s) + "\"");
    *out.min = v;
    *out.max = v;
    return true;
  }
  static bool ParseNode(const pugi::xml_node& node, AnchorBoth& out, LoadContext& ctx) {
    std::string_view text;
    return NodeValue(node, text, ctx) && ParseText(text, out, ctx);
  }
  // anchorMin and anchorMax copy themselves; the pointers must keep pointing at their own rect.
  static void Copy(const AnchorBoth&, AnchorBoth&, const CopyContext&) {}
  static std::string Format(const AnchorBoth& v) {
    return *v.min == *v.max ? FieldTraits<Vec2>::Format(*v.min) : std::string();
  }
};

namespace {
const TypeRegistration<UiRect> reg("UiRect", [](auto& t) {
  t.Field("pos", &UiRect::pos)
      .Field("size", &UiRect::size)
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("anchor", &UiRect::anchor)
      .Field("pivot", &UiRect::pivot);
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

void UiRect::Sync() const {
  SceneObject* o = Object();
  if (!o) return;
  auto& self = const_cast<UiRect&>(*this);  // the sync only ever runs on a live, mutable rect
  const Vec2 ref = AnchorReference();
  const Vec3 lp = o->LocalPosition();
  auto fromTransform = [&] { self.pos = lp.xy() * kUnitsPerWorld - ref; };
  auto toTransform = [&] {
    Vec2 p = (ref + pos) / kUnitsPerWorld;
    if (p.x != lp.x || p.y != lp.y) o->SetLocalPosition({p.x, p.y, lp.z});
  };
  if (!synced_) {
    // A fresh rect: its anchored position wins, unless it was left at zero while the object was
    // placed by its transform (an "pos" attribute on the object, or code before the first sync).
    if (pos == Vec2{} && (lp.x != 0 || lp.y != 0))
      fromTransform();
    else
      toTransform();
  } else if (pos != syncedPos_) {
    toTransform();  // the field was written directly
  } else if (o->TransformVersion() != syncedVersion_) {
    fromTransform();  // code moved or re-parented the object: where it is now is the truth
  } else if (ref != syncedRef_) {
    toTransform();  // the parent's size or the anchors changed: keep the anchored position
  }
  syncedPos_ = pos;
  syncedRef_ = AnchorReference();
  syncedVersion_ = o->TransformVersion();
  synced_ = true;
}

Vec2 UiRect::AnchoredPosition() const {
  Sync();
  return pos;
}

void UiRect::SetAnchoredPosition(Vec2 p) {
  Sync();
  pos = p;
  Sync();
}

void UiRect::SetSizeDelta(Vec2 s) {
  Sync();
  size = s;
  Sync();
}

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
  Sync();
  anchorMin = min;
  anchorMax = max;
  Sync();
}

void UiRect::SetPivot(Vec2 p) {
  Sync();
  pivot = p;
  Sync();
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
  Sync();
  return Object()->WorldPosition();
}

void UiRect::SetWorldPosition(Vec3 p) {
  Sync();
  Object()->SetWorldPosition(p);
  Sync();
}

Vec3 UiRect::LocalUiToWorld(Vec2 p) const {
  Sync();
  return Object()->TransformPoint(Vec3(p / kUnitsPerWorld));
}

void UiRect::Awake() {
  Sync();
}

}  // namespace brimble
