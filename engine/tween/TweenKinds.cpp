// The tweens of a scene object's transform and of a path through points: how each kind reads its
// start value and writes the value at an eased fraction, and the calls that start them.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenInternal.h"

namespace brimble::tween_detail {
namespace {

SceneObject* Obj(Entity* e) {
  return static_cast<SceneObject*>(e);
}
Vec3 V(const float* f) {
  return {f[0], f[1], f[2]};
}
void Put(float* f, Vec3 v) {
  f[0] = v.x;
  f[1] = v.y;
  f[2] = v.z;
}
Vec3 LerpV(const Rec& r, float e) {
  return Lerp(V(r.from), V(r.to), e);
}
float Lerp1(const Rec& r, float e) {
  return Lerp(r.from[0], r.to[0], e);
}

const KindOps kMove{[](Rec& r, Entity* t) { Put(r.from, Obj(t)->WorldPosition()); },
                    [](Rec& r, Entity* t, float e) { Obj(t)->SetWorldPosition(LerpV(r, e)); }};
const KindOps kMoveX{[](Rec& r, Entity* t) { r.from[0] = Obj(t)->WorldPosition().x; },
                     [](Rec& r, Entity* t, float e) {
                       Vec3 p = Obj(t)->WorldPosition();
                       p.x = Lerp1(r, e);
                       Obj(t)->SetWorldPosition(p);
                     }};
const KindOps kMoveY{[](Rec& r, Entity* t) { r.from[0] = Obj(t)->WorldPosition().y; },
                     [](Rec& r, Entity* t, float e) {
                       Vec3 p = Obj(t)->WorldPosition();
                       p.y = Lerp1(r, e);
                       Obj(t)->SetWorldPosition(p);
                     }};
const KindOps kLocalMove{[](Rec& r, Entity* t) { Put(r.from, Obj(t)->LocalPosition()); },
                         [](Rec& r, Entity* t, float e) { Obj(t)->SetLocalPosition(LerpV(r, e)); }};
const KindOps kLocalMoveX{[](Rec& r, Entity* t) { r.from[0] = Obj(t)->LocalPosition().x; },
                          [](Rec& r, Entity* t, float e) {
                            Vec3 p = Obj(t)->LocalPosition();
                            p.x = Lerp1(r, e);
                            Obj(t)->SetLocalPosition(p);
                          }};
const KindOps kLocalMoveY{[](Rec& r, Entity* t) { r.from[0] = Obj(t)->LocalPosition().y; },
                          [](Rec& r, Entity* t, float e) {
                            Vec3 p = Obj(t)->LocalPosition();
                            p.y = Lerp1(r, e);
                            Obj(t)->SetLocalPosition(p);
                          }};
const KindOps kScale{[](Rec& r, Entity* t) { Put(r.from, Obj(t)->LocalScale()); },
                     [](Rec& r, Entity* t, float e) { Obj(t)->SetLocalScale(LerpV(r, e)); }};

// The signed angle in (-180, 180] that turns `from` into `to`.
float ShortestDelta(float from, float to) {
  float d = std::fmod(to - from, 360.f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}
// from[] keeps the start angles, to[] the requested end angles; the delta is worked out when the
// tween starts so that it goes the short way from wherever the object then is.
const KindOps kRotate{[](Rec& r, Entity* t) { Put(r.from, Obj(t)->LocalEuler()); },
                      [](Rec& r, Entity* t, float e) {
                        if (e == 1) {  // land on the angles asked for, not on an equivalent one
                          Obj(t)->SetLocalEuler(V(r.to));
                          return;
                        }
                        Vec3 v;
                        float* out[3] = {&v.x, &v.y, &v.z};
                        for (int i = 0; i < 3; ++i)
                          *out[i] = r.from[i] + ShortestDelta(r.from[i], r.to[i]) * e;
                        Obj(t)->SetLocalEuler(v);
                      }};

// Uniform Catmull-Rom through p1..p2 with neighbours p0 and p3.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
          (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}
Vec3 CatmullRomTangent(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float t2 = t * t;
  return ((p2 - p0) + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * (2 * t) +
          (p1 * 3 - p0 - p2 * 3 + p3) * (3 * t2)) *
         0.5f;
}

// Point (or tangent) at spline parameter u in 0..segments. The ends are mirrored so that the
// curve starts and ends heading along its first and last chord.
Vec3 PathEval(const PathData& d, float u, bool tangent) {
  const auto& w = d.points;
  const int segs = static_cast<int>(w.size()) - 1;
  int s = std::clamp(static_cast<int>(std::floor(u)), 0, segs - 1);
  const float t = std::clamp(u - static_cast<float>(s), 0.f, 1.f);
  const Vec3 p1 = w[s], p2 = w[s + 1];
  const Vec3 p0 = s > 0 ? w[s - 1] : p1 * 2 - p2;
  const Vec3 p3 = s + 2 <= segs ? w[s + 2] : p2 * 2 - p1;
  return tangent ? CatmullRomTangent(p0, p1, p2, p3, t) : CatmullRom(p0, p1, p2, p3, t);
}

void FaceAlong(SceneObject* o, Vec3 dir) {
  const float horizontal = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  if (horizontal < 1e-6f && std::fabs(dir.z) < 1e-6f) return;  // standing still: keep the heading
  Vec3 e = o->LocalEuler();
  e.y = std::atan2(-dir.z, horizontal) / kDeg2Rad;  // pitch, for the components that read it
  o->SetLocalEuler(e);
  if (horizontal >= 1e-6f) o->SetWorldRotationZ(std::atan2(dir.y, dir.x) / kDeg2Rad);
}

// Arc length of the spline between parameters u0 and u1 (within one segment), by three-point
// Gauss-Legendre quadrature of the speed.
float ArcLength(const PathData& d, float u0, float u1) {
  constexpr float x[3] = {-0.7745967f, 0.f, 0.7745967f};
  constexpr float w[3] = {5.f / 9, 8.f / 9, 5.f / 9};
  const float half = (u1 - u0) / 2, mid = (u0 + u1) / 2;
  float sum = 0;
  for (int i = 0; i < 3; ++i) sum += w[i] * PathEval(d, mid + half * x[i], true).Length();
  return sum * half;
}

// Pieces of arc measured per sample when the tween starts; the parameter is solved at as many
// evenly spaced arc lengths.
constexpr int kPiecesPerSample = 8;

// Measures the path once: its length, and the parameter (with its rate of change per table step)
// at evenly spaced arc lengths, each refined by Newton steps on the measured pieces.
void SolveArcLength(PathData& d) {
  const int segs = static_cast<int>(d.points.size()) - 1;
  const int pieces = segs * d.resolution * kPiecesPerSample;
  const float step = static_cast<float>(segs) / static_cast<float>(pieces);
  std::vector<float> at(static_cast<size_t>(pieces) + 1, 0.f);  // arc length at each piece's end
  for (int k = 0; k < pieces; ++k)
    at[k + 1] = at[k] + ArcLength(d, static_cast<float>(k) * step, static_cast<float>(k + 1) * step);
  d.total = at.back();
  d.paramAt.assign(static_cast<size_t>(pieces) + 1, static_cast<float>(segs));
  d.slopeAt.assign(static_cast<size_t>(pieces) + 1, 0.f);
  const float perStep = d.total / static_cast<float>(pieces);  // arc length between table entries
  int k = 0;
  for (int i = 0; i <= pieces; ++i) {
    const float dist = perStep * static_cast<float>(i);
    while (k + 1 < pieces && at[k + 1] < dist) ++k;
    const float u0 = static_cast<float>(k) * step;
    const float len = at[k + 1] - at[k];
    float u = u0 + (len > 0 ? std::clamp((dist - at[k]) / len, 0.f, 1.f) : 0.f) * step;
    if (i == pieces) u = static_cast<float>(segs);
    float speed = PathEval(d, u, true).Length();
    for (int n = 0; n < 2 && i < pieces && speed > 1e-6f; ++n) {
      u = std::clamp(u - (at[k] + ArcLength(d, u0, u) - dist) / speed, u0, u0 + step);
      speed = PathEval(d, u, true).Length();
    }
    d.paramAt[i] = u;
    d.slopeAt[i] = speed > 1e-6f ? perStep / speed : 0.f;
  }
  // Where the curve stands still the rate is unknown: take the neighbours' secant.
  for (int i = 0; i <= pieces; ++i)
    if (d.slopeAt[i] == 0.f)
      d.slopeAt[i] = d.paramAt[std::min(i + 1, pieces)] - d.paramAt[std::max(i - 1, 0)];
}

// Spline parameter at arc length `dist`: cubic Hermite between the table's entries, so the speed
// along the curve stays even between them too.
float ParamAt(const PathData& d, float dist) {
  const size_t last = d.paramAt.size() - 1;
  const float x = std::clamp(dist / d.total, 0.f, 1.f) * static_cast<float>(last);
  const size_t i = std::min(static_cast<size_t>(x), last - 1);
  const float t = x - static_cast<float>(i), t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * d.paramAt[i] + (t3 - 2 * t2 + t) * d.slopeAt[i] +
         (3 * t2 - 2 * t3) * d.paramAt[i + 1] + (t3 - t2) * d.slopeAt[i + 1];
}

const KindOps kPath{[](Rec& r, Entity* t) {
                      PathData& d = *r.path;
                      d.points.insert(d.points.begin(), Obj(t)->WorldPosition());
                      if (d.points.size() >= 2) SolveArcLength(d);
                    },
                    [](Rec& r, Entity* t, float e) {
                      const PathData& d = *r.path;
                      SceneObject* o = Obj(t);
                      if (d.points.size() < 2) return;
                      const float total = d.total;
                      const float u = total <= 0 ? static_cast<float>(d.points.size() - 1)
                                                 : ParamAt(d, std::clamp(e, 0.f, 1.f) * total);
                      Vec3 pos = e >= 1 ? d.points.back() : PathEval(d, u, false);
                      // Ease kinds that overshoot ask for points past the ends: carry on along the
                      // end tangent.
                      if ((e < 0 || e > 1) && total > 0) {
                        const Vec3 tan = PathEval(d, u, true);
                        const float len = tan.Length();
                        const float beyond = (e < 0 ? e : e - 1) * total;
                        if (len > 1e-6f) pos = pos + tan * (beyond / len);
                      }
                      o->SetWorldPosition(pos);
                      if (d.face) FaceAlong(o, PathEval(d, u, true));
                    }};

TweenHandle MakeObjectTween(const KindOps& ops, SceneObject* o, Vec3 to, float seconds) {
  const float v[3] = {to.x, to.y, to.z};
  return Create(&ops, o, v, 3, seconds);
}
TweenHandle MakeAxisTween(const KindOps& ops, SceneObject* o, float to, float seconds) {
  return Create(&ops, o, &to, 1, seconds);
}

}  // namespace
}  // namespace brimble::tween_detail

namespace brimble::Tween {

using namespace tween_detail;

TweenHandle Move(SceneObject* o, Vec3 world, float seconds) {
  return MakeObjectTween(kMove, o, world, seconds);
}
TweenHandle MoveX(SceneObject* o, float worldX, float seconds) {
  return MakeAxisTween(kMoveX, o, worldX, seconds);
}
TweenHandle MoveY(SceneObject* o, float worldY, float seconds) {
  return MakeAxisTween(kMoveY, o, worldY, seconds);
}
TweenHandle LocalMove(SceneObject* o, Vec3 local, float seconds) {
  return MakeObjectTween(kLocalMove, o, local, seconds);
}
TweenHandle LocalMoveX(SceneObject* o, float localX, float seconds) {
  return MakeAxisTween(kLocalMoveX, o, localX, seconds);
}
TweenHandle LocalMoveY(SceneObject* o, float localY, float seconds) {
  return MakeAxisTween(kLocalMoveY, o, localY, seconds);
}
TweenHandle Scale(SceneObject* o, Vec3 scale, float seconds) {
  return MakeObjectTween(kScale, o, scale, seconds);
}
TweenHandle Scale(SceneObject* o, float uniform, float seconds) {
  return MakeObjectTween(kScale, o, {uniform, uniform, uniform}, seconds);
}
TweenHandle LocalRotate(SceneObject* o, Vec3 euler, float seconds) {
  return MakeObjectTween(kRotate, o, euler, seconds);
}

TweenHandle Path(SceneObject* o, std::vector<Vec3> points, float seconds, int resolution,
                 bool faceAlongPath) {
  TweenHandle h = Create(&kPath, o, nullptr, 0, seconds);
  if (Rec* r = Resolve(h)) {
    r->path = std::make_unique<PathData>();
    r->path->points = std::move(points);
    r->path->resolution = std::max(1, resolution);
    r->path->face = faceAlongPath;
  }
  return h;
}

}  // namespace brimble::Tween
