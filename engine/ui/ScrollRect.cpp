// ScrollRect: dragging, wheel steps, gliding and clamping of a vertical list.
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<ScrollRect> reg("ScrollRect", [](auto& t) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("vertical", &ScrollRect::vertical)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("onValueChanged", &ScrollRect::onValueChanged)
      .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
});
// Smaller corrections are ignored, so rounding noise does not move the content and fire
// onValueChanged every frame.
constexpr float kEpsilon = 0.01f;  // UI units
}  // namespace

UiRect* ScrollRect::View() const {
  if (UiRect* v = viewport.get()) return v;
  return Object()->GetComponent<UiRect>();
}

void ScrollRect::Awake() {
  // Must come before View(), which falls back to this rectangle when no viewport is set.
  if (!Object()->GetComponent<UiRect>()) Object()->AddComponent<UiRect>();
  UiRect* v = View();
  if (v && !v->Object()->GetComponent<RectMask>()) v->Object()->AddComponent<RectMask>();
}

float ScrollRect::PixelsPerUi() const {
  const UiRect* v = View();
  if (!v) return 1;
  const UiAffine m = LocalUiToScreen(*v->Object());
  const float k = std::sqrt(m.c * m.c + m.d * m.d);  // length of the local y axis on screen
  // OnDrag divides by this, so a collapsed axis yields 1 instead of 0.
  return k > 0 ? k : 1;
}

// Carries the content's edges through world space into the viewport's frame, so they compare
// directly with the viewport's edges even if the two are scaled differently. On false the outputs
// stay unset and must not be read.
bool ScrollRect::Extents(float& ct, float& cb, float& vt, float& vb) const {
  const UiRect* c = content.get();
  const UiRect* v = View();
  if (!c || !v || c == v) return false;
  const UiRectArea cr = c->Rect();
  const SceneObject* vo = v->Object();
  ct = vo->InverseTransformPoint(c->LocalUiToWorld({0, cr.y + cr.height})).y *
       UiRect::kUnitsPerWorld;
  cb = vo->InverseTransformPoint(c->LocalUiToWorld({0, cr.y})).y * UiRect::kUnitsPerWorld;
  const UiRectArea vr = v->Rect();
  vt = vr.y + vr.height;
  vb = vr.y;
  return true;
}

void ScrollRect::MoveContent(Vec2 d) {
  UiRect* c = content.get();
  UiRect* v = View();
  if (!c || !v || (d.x == 0 && d.y == 0)) return;
  const SceneObject* vo = v->Object();
  // Subtracting two transformed points cancels the viewport's position and leaves the step with
  // its rotation and scale.
  const Vec3 w0 = vo->TransformPoint({0, 0, 0});
  const Vec3 w1 = vo->TransformPoint(Vec3(d / UiRect::kUnitsPerWorld));
  c->SetWorldPosition(c->WorldPosition() + (w1 - w0));
  onValueChanged.Invoke();
}

void ScrollRect::Clamp() {
  float ct, cb, vt, vb;
  if (!Extents(ct, cb, vt, vb)) return;
  float dy = 0;
  // With a view from -400 to 400 and content 1000 tall whose top is at 350, dy is 50 and the
  // bottom goes from -650 to -600.
  if (ct - cb <= vt - vb)
    dy = vt - ct;  // all of it fits: keep it at the top
  else if (ct < vt)
    dy = vt - ct;
  else if (cb > vb)
    dy = vb - cb;
  if (std::fabs(dy) > kEpsilon) {
    MoveContent({0, dy});
    velocity_.y = 0;
  }
}

float ScrollRect::VerticalNormalizedPosition() const {
  float ct, cb, vt, vb;
  if (!Extents(ct, cb, vt, vb)) return 1;
  const float range = (ct - cb) - (vt - vb);
  if (range <= kEpsilon) return 1;
  // With a range of 200 and the view's bottom at -400, a content bottom at -600 gives 1 and one at
  // -400 gives 0.
  return std::clamp((vb - cb) / range, 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
  float ct, cb, vt, vb;
  if (!Extents(ct, cb, vt, vb)) return;
  const float range = (ct - cb) - (vt - vb);
  if (range <= kEpsilon) return Clamp();
  // The inverse of VerticalNormalizedPosition: n = 0.25 with range 200 and vb = -400 puts the
  // content's bottom at -450.
  const float targetBottom = vb - std::clamp(n, 0.f, 1.f) * range;
  MoveContent({0, targetBottom - cb});
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
  if (!vertical) return;
  dragging_ = true;
  velocity_ = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!vertical || !dragging_) return;
  const float dy = e.delta.y / PixelsPerUi();
  MoveContent({0, dy});
  Clamp();
  // A frame without elapsed time counts as 1/60 second, which avoids dividing by zero.
  const float dt = Time::unscaledDeltaTime > 0 ? Time::unscaledDeltaTime : 1.f / 60.f;
  velocity_.y = Lerp(velocity_.y, dy / dt, 0.5f);  // smoothed, so one jittery frame does not fling
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
  // With inertia the speed is kept, and LateUpdate glides on from it.
  if (!inertia) velocity_ = {};
}

void ScrollRect::OnScroll(const PointerEventData& e) {
  if (!vertical) return;
  // A positive wheel step lowers the content, which reveals what lies nearer its top.
  MoveContent({0, -e.scrollDelta.y * scrollSensitivity});
  velocity_ = {};
  Clamp();
}

void ScrollRect::LateUpdate() {
  const float dt = Time::unscaledDeltaTime;
  if (!dragging_ && inertia && std::fabs(velocity_.y) > 1.f && dt > 0) {
    MoveContent({0, velocity_.y * dt});
    // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a speed
    // of 500 falls to about 67.5 after one second however many frames that took. At 1 unit per
    // second or less the branch below stops it.
    velocity_.y *= std::pow(decelerationRate, dt);
  } else if (!dragging_) {
    velocity_ = {};
  }
  Clamp();  // also after the content changed size or the viewport moved
}

}  // namespace brimble
