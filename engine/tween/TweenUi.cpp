// The Tween service's UI kinds: anchored positions of UiRects, colours and alphas of graphics,
// and fill amounts of images. Kept apart so the core never includes the UI headers.
#include "engine/tween/TweenInternal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace brimble {

using tween_detail::Create;
using tween_detail::KindOps;
using tween_detail::Rec;

namespace {

// KindOps hands targets over as plain Entity pointers, and this cast back is unchecked. It holds
// because the AnchorPos calls take a UiRect and pair it with the kAnchor ops; a new kind must
// match its ops to its target type in the same way.
UiRect* R(Entity* e) {
  return static_cast<UiRect*>(e);
}
Graphic* G(Entity* e) {
  return static_cast<Graphic*>(e);
}
Image* I(Entity* e) {
  return static_cast<Image*>(e);
}
// Blends slot i of from and to: 10 to 30 at e = 0.25 gives 15. e is not clamped here, so eases
// that overshoot are not cut off at this point.
float L(const Rec& r, int i, float e) {
  return Lerp(r.from[i], r.to[i], e);
}

const KindOps kAnchor{[](Rec& r, Entity* t) {
                        const Vec2 p = R(t)->AnchoredPosition();
                        r.from[0] = p.x;
                        r.from[1] = p.y;
                      },
                      [](Rec& r, Entity* t, float e) {
                        R(t)->SetAnchoredPosition({L(r, 0, e), L(r, 1, e)});
                      }};
// One axis: the other keeps whatever it is now, so a jump's y tween and a slide's x tween mix.
const KindOps kAnchorX{[](Rec& r, Entity* t) { r.from[0] = R(t)->AnchoredPosition().x; },
                       [](Rec& r, Entity* t, float e) {
                         Vec2 p = R(t)->AnchoredPosition();
                         p.x = L(r, 0, e);
                         R(t)->SetAnchoredPosition(p);
                       }};
// The y value sits in slot 0, not 1, because AnchorPosY hands Create a single float.
const KindOps kAnchorY{[](Rec& r, Entity* t) { r.from[0] = R(t)->AnchoredPosition().y; },
                       [](Rec& r, Entity* t, float e) {
                         Vec2 p = R(t)->AnchoredPosition();
                         p.y = L(r, 0, e);
                         R(t)->SetAnchoredPosition(p);
                       }};
const KindOps kColor{[](Rec& r, Entity* t) {
                       const Color c = G(t)->GetColor();
                       r.from[0] = c.r;
                       r.from[1] = c.g;
                       r.from[2] = c.b;
                       r.from[3] = c.a;
                     },
                     [](Rec& r, Entity* t, float e) {
                       // Writes all four channels from the captured start, so a colour set
                       // elsewhere while this runs is overwritten at the next apply.
                       G(t)->SetColor({L(r, 0, e), L(r, 1, e), L(r, 2, e), L(r, 3, e)});
                     }};
const KindOps kFade{[](Rec& r, Entity* t) { r.from[0] = G(t)->GetColor().a; },
                    [](Rec& r, Entity* t, float e) {
                      // Reads the colour afresh on each apply, so r, g and b changed during the
                      // fade survive and only alpha is replaced.
                      Color c = G(t)->GetColor();
                      c.a = L(r, 0, e);
                      G(t)->SetColor(c);
                    }};
const KindOps kFill{[](Rec& r, Entity* t) { r.from[0] = I(t)->GetFillAmount(); },
                    [](Rec& r, Entity* t, float e) { I(t)->SetFillAmount(L(r, 0, e)); }};

}  // namespace

namespace Tween {

TweenHandle AnchorPos(UiRect* r, Vec2 anchored, float seconds) {
  // The order must match the slots that kAnchor's capture fills: x in 0, y in 1.
  const float v[2] = {anchored.x, anchored.y};
  return Create(&kAnchor, r, v, 2, seconds);
}
TweenHandle AnchorPosX(UiRect* r, float x, float seconds) {
  return Create(&kAnchorX, r, &x, 1, seconds);
}
TweenHandle AnchorPosY(UiRect* r, float y, float seconds) {
  return Create(&kAnchorY, r, &y, 1, seconds);
}
// The type needs its brimble:: qualifier because inside namespace Tween the plain name Color finds
// this function.
TweenHandle Color(Graphic* g, brimble::Color c, float seconds) {
  // Four floats fill Rec's from and to arrays completely; a kind with more values would need
  // larger ones.
  const float v[4] = {c.r, c.g, c.b, c.a};
  return Create(&kColor, g, v, 4, seconds);
}
TweenHandle Fade(Graphic* g, float alpha, float seconds) {
  return Create(&kFade, g, &alpha, 1, seconds);
}
TweenHandle FillAmount(Image* i, float fill, float seconds) {
  return Create(&kFill, i, &fill, 1, seconds);
}

}  // namespace Tween
}  // namespace brimble
