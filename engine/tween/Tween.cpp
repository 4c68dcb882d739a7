// The Tween service's core: the record pool, time, loops, sequences, kills, and the transform,
// path and value kinds. The UI kinds live in TweenUi.cpp.
//
// Every tween is a pure function of its elapsed time once its start value is captured: a frame
// adds time and renders the tween at that time. Loops, Yoyo and sequences are all just ways of
// mapping a time to a fraction, which keeps rewinding a sequence exact.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/tween/TweenInternal.h"

namespace brimble::tween_detail {

//-----------------------------------------------------------------------------
// Extra data of paths and sequences
//-----------------------------------------------------------------------------
struct PathData {
  std::vector<Vec3> points;  // waypoints; the start point is put in front when the tween starts
  int resolution = 10;
  bool face = false;
  std::vector<float> cum;  // arc length at each sample, resolution samples per segment
};

struct SeqItem {
  enum class Kind : uint8_t { Append, Join, Insert, Interval, Callback, InsertCallback } kind;
  TweenHandle tween;         // Append, Join, Insert
  float value = 0;           // Insert / InsertCallback time, Interval length
  std::function<void()> fn;  // Callback
  // Layout, fixed when the sequence starts.
  double start = 0;
  double span = 0;
  bool fired = false;  // callback fired in the current pass
};

struct SeqData {
  std::vector<SeqItem> items;
  bool laidOut = false;
  long long cycle = -1;  // loop cycle rendered last
  double local = 0;      // timeline time rendered last
};

namespace {

constexpr double kEndless = std::numeric_limits<double>::infinity();

struct Pool {
  std::vector<Rec> recs;
  std::vector<uint32_t> active;  // top-level live tweens in creation order
  std::vector<uint32_t> freeList;
  std::vector<uint32_t> toFree;  // dead records, recycled after the current update
  bool updating = false;
};

Pool& P() {
  static Pool p;
  return p;
}

Rec* RecAt(uint32_t index, uint32_t gen) {
  Pool& p = P();
  if (gen == 0 || index >= p.recs.size()) return nullptr;
  Rec& r = p.recs[index];
  return r.gen == gen && r.state == Rec::State::Live ? &r : nullptr;
}

uint32_t Allocate() {
  Pool& p = P();
  uint32_t index;
  if (!p.freeList.empty()) {
    index = p.freeList.back();
    p.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(p.recs.size());
    p.recs.emplace_back();
  }
  Rec& r = p.recs[index];
  const uint32_t gen = r.gen;
  r = Rec{};
  r.gen = gen;
  r.state = Rec::State::Live;
  r.createdFrame = Scene::Get().InFrame() ? Time::frameCount : -1;
  return index;
}

// The scene object whose destruction ends a tween of `e`.
SceneObject* ObjectOf(Entity* e) {
  if (auto* o = dynamic_cast<SceneObject*>(e)) return o;
  if (auto* c = dynamic_cast<Component*>(e)) return c->Object();
  return nullptr;
}

bool Gone(const Ref<Entity>& e, const Ref<SceneObject>& o) {
  if (!e) return true;
  SceneObject* obj = o.get();
  return obj && obj->IsDestroying();
}

// Whether a record may still touch its target.
bool Alive(const Rec& r) {
  if (r.hasTarget && Gone(r.target, r.object)) return false;
  if (r.hasLink && Gone(r.link, r.linkObject)) return false;
  return true;
}

void KillRecord(uint32_t index);

void Release(Rec& r) {
  r.state = Rec::State::Dead;
  r.onComplete = nullptr;
  r.setter = nullptr;
  r.path.reset();
  std::unique_ptr<SeqData> seq = std::move(r.seq);
  if (seq)
    for (auto& item : seq->items)
      if (item.tween.IsActive()) KillRecord(TweenAccess::Index(item.tween));
}

void KillRecord(uint32_t index) {
  Pool& p = P();
  Rec& r = p.recs[index];
  if (r.state != Rec::State::Live) return;
  Release(p.recs[index]);
  p.toFree.push_back(index);
}

// Runs a callback taken out of the record first, so it may kill or reuse anything.
void Fire(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> fn = slot;
  fn();
}

//-----------------------------------------------------------------------------
// Rendering a tween at a time
//-----------------------------------------------------------------------------
double CycleLength(const Rec& r);
double Span(const Rec& r) {  // delay plus every cycle; endless inside a sequence counts once
  const double cyc = CycleLength(r);
  return r.delay + (r.loops < 0 ? kEndless : cyc * r.loops);
}

void LayOut(Rec& r);

double CycleLength(const Rec& r) {
  if (r.seq) {
    LayOut(const_cast<Rec&>(r));
    double end = 0;
    for (auto& item : r.seq->items) end = std::max(end, item.start + item.span);
    return end;
  }
  return std::max(0.f, r.duration);
}

// Renders a record at time t (delay included). Returns true when t reaches the record's end.
bool Render(uint32_t index, double t, bool forward);

void Capture(Rec& r) {
  r.started = true;
  if (r.seq) {
    LayOut(r);
    r.seq->laidOut = true;  // from now on the timeline is fixed
  }
  if (r.ops && r.ops->capture) r.ops->capture(r, r.target.get());
}

void ApplyFraction(Rec& r, float p) {
  const float e = Evaluate(r.ease, p);
  if (r.ops) r.ops->apply(r, r.target.get(), e);
}

// Works out where each item sits on the timeline. Until the sequence starts this is redone on
// every query, so asking for a duration while building one changes nothing.
void LayOut(Rec& r) {
  SeqData& s = *r.seq;
  if (s.laidOut) return;
  double end = 0, lastStart = 0;
  for (auto& item : s.items) {
    Rec* child = Resolve(item.tween);
    double span = 0;
    if (child) {
      span = Span(*child);
      if (std::isinf(span)) span = child->delay + CycleLength(*child);  // one cycle in a sequence
    }
    switch (item.kind) {
      case SeqItem::Kind::Append:
        item.start = end;
        break;
      case SeqItem::Kind::Join:
        item.start = lastStart;
        break;
      case SeqItem::Kind::Insert:
        item.start = std::max(0.f, item.value);
        break;
      case SeqItem::Kind::Interval:
        item.start = end;
        span = std::max(0.f, item.value);
        break;
      case SeqItem::Kind::Callback:
        item.start = end;
        break;
      case SeqItem::Kind::InsertCallback:
        item.start = std::max(0.f, item.value);
        break;
    }
    item.span = span;
    lastStart = item.start;
    end = std::max(end, item.start + item.span);
  }
}

// Renders a sequence's timeline at `local` (0..cycle length), firing what it passes going forward.
void RenderTimeline(uint32_t index, double local, bool forward) {
  Pool& p = P();
  const size_t n = p.recs[index].seq->items.size();
  for (size_t i = 0; i < n; ++i) {
    Rec& r = p.recs[index];
    if (r.state != Rec::State::Live || !r.seq) return;  // a callback killed the sequence
    SeqItem& item = r.seq->items[i];
    if (item.kind == SeqItem::Kind::Callback || item.kind == SeqItem::Kind::InsertCallback) {
      if (forward && !item.fired && local >= item.start) {
        item.fired = true;
        std::function<void()> fn = item.fn;
        if (fn) fn();
      }
      continue;
    }
    if (item.kind == SeqItem::Kind::Interval) continue;
    const TweenHandle h = item.tween;  // `item` may go away with the sequence in a callback
    Rec* child = Resolve(h);
    if (!child || !Alive(*child)) continue;
    const double t = std::clamp(local - item.start, 0.0, item.span);
    if (!child->started && local < item.start) continue;  // not reached yet
    child->elapsed = t;
    const bool done = Render(TweenAccess::Index(h), t, forward);
    Rec* c = Resolve(h);
    if (c && done && forward && !c->donePass) {
      c->donePass = true;
      Fire(c->onComplete);
    } else if (c && !done) {
      c->donePass = false;
    }
  }
}

void RewindTimeline(uint32_t index) {
  Pool& p = P();
  for (size_t i = p.recs[index].seq->items.size(); i-- > 0;) {
    Rec& r = p.recs[index];
    if (r.state != Rec::State::Live || !r.seq) return;
    SeqItem& item = r.seq->items[i];
    item.fired = false;
    Rec* child = Resolve(item.tween);
    if (!child || !Alive(*child)) continue;
    child->donePass = false;
    if (child->started) Render(TweenAccess::Index(item.tween), 0, false);
  }
}

bool Render(uint32_t index, double t, bool forward) {
  Pool& p = P();
  {
    Rec& r = p.recs[index];
    if (t < r.delay && !r.started) return false;
    if (!r.started) Capture(r);
  }
  Rec& r = p.recs[index];
  const double cyc = CycleLength(r);
  const double span = Span(r);
  const double local = std::max(0.0, t - r.delay);
  const bool done = t >= span;
  long long cycle;
  double within;
  if (cyc <= 0) {
    cycle = r.loops < 0 ? 0 : r.loops - 1;
    within = 1;
  } else if (done) {
    cycle = r.loops - 1;
    within = cyc;
  } else {
    cycle = static_cast<long long>(std::floor(local / cyc));
    within = local - static_cast<double>(cycle) * cyc;
  }
  const bool backward = r.loopType == LoopType::Yoyo && (cycle % 2) == 1;
  if (!r.seq) {
    float frac = cyc <= 0 ? 1.f : static_cast<float>(within / cyc);
    if (backward) frac = 1 - frac;
    ApplyFraction(r, frac);
    return done;
  }
  // A sequence: map the cycle time through its ease, then drive the children.
  SeqData& s = *r.seq;
  if (s.cycle >= 0 && cycle != s.cycle) {
    // Finish the cycle we were in, then start the new one from its beginning.
    const bool wasBackward = r.loopType == LoopType::Yoyo && (s.cycle % 2) == 1;
    RenderTimeline(index, wasBackward ? 0 : cyc, !wasBackward);
    Rec& again = p.recs[index];
    if (again.state != Rec::State::Live || !again.seq) return false;
    if (again.loopType == LoopType::Restart)
      RewindTimeline(index);
    else
      for (auto& item : again.seq->items) item.fired = false;
  }
  Rec& rr = p.recs[index];
  if (rr.state != Rec::State::Live || !rr.seq) return false;
  rr.seq->cycle = cycle;
  double frac = cyc <= 0 ? 1.0 : within / cyc;
  if (backward) frac = 1 - frac;
  // Linear (the usual case) stays in double so steps land exactly on their start times.
  const Ease seqEase = rr.ease == Ease::Default ? Ease::Linear : rr.ease;
  const double mapped =
      seqEase == Ease::Linear
          ? frac * cyc
          : static_cast<double>(Evaluate(seqEase, static_cast<float>(frac))) * cyc;
  rr.seq->local = mapped;
  RenderTimeline(index, mapped, forward && !backward);
  return done;
}

//-----------------------------------------------------------------------------
// Kinds: transforms, paths, values
//-----------------------------------------------------------------------------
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

// Spline parameter at arc length `dist`: find the sample, then a few Newton steps inside it, so
// that the object moves at an even speed whatever the curve does between samples.
float ParamAt(const PathData& d, float dist) {
  const auto it = std::upper_bound(d.cum.begin(), d.cum.end(), dist);
  const size_t k = std::clamp<size_t>(static_cast<size_t>(it - d.cum.begin()), 1, d.cum.size() - 1);
  const float a = d.cum[k - 1], b = d.cum[k];
  const float step = 1.f / static_cast<float>(d.resolution);
  const float u0 = static_cast<float>(k - 1) * step;
  float u = u0 + (b > a ? (dist - a) / (b - a) : 1.f) * step;
  for (int i = 0; i < 3; ++i) {
    const float speed = PathEval(d, u, true).Length();
    if (speed < 1e-6f) break;
    u = std::clamp(u - (ArcLength(d, u0, u) - (dist - a)) / speed, u0, u0 + step);
  }
  return u;
}

const KindOps kPath{[](Rec& r, Entity* t) {
                      PathData& d = *r.path;
                      d.points.insert(d.points.begin(), Obj(t)->WorldPosition());
                      d.cum.assign(1, 0.f);
                      const int samples = (static_cast<int>(d.points.size()) - 1) * d.resolution;
                      const float step = 1.f / static_cast<float>(d.resolution);
                      for (int k = 0; k < samples; ++k)
                        d.cum.push_back(d.cum.back() + ArcLength(d, static_cast<float>(k) * step,
                                                                 static_cast<float>(k + 1) * step));
                    },
                    [](Rec& r, Entity* t, float e) {
                      const PathData& d = *r.path;
                      SceneObject* o = Obj(t);
                      if (d.points.size() < 2) return;
                      const float total = d.cum.back();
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

const KindOps kFloat{[](Rec&, Entity*) {},
                     [](Rec& r, Entity*, float e) {
                       if (r.setter) {
                         std::function<void(float)> set = r.setter;  // may kill this tween
                         set(Lerp1(r, e));
                       }
                     }};

TweenHandle MakeObjectTween(const KindOps& ops, SceneObject* o, Vec3 to, float seconds) {
  const float v[3] = {to.x, to.y, to.z};
  return Create(&ops, o, v, 3, seconds);
}
TweenHandle MakeAxisTween(const KindOps& ops, SceneObject* o, float to, float seconds) {
  return Create(&ops, o, &to, 1, seconds);
}

}  // namespace

//-----------------------------------------------------------------------------
// Records
//-----------------------------------------------------------------------------
Rec* Resolve(TweenHandle h) {
  return RecAt(TweenAccess::Index(h), TweenAccess::Gen(h));
}

TweenHandle Create(const KindOps* ops, Entity* target, const float* to, int count, float seconds) {
  if (!target) return {};
  const uint32_t index = Allocate();
  Rec& r = P().recs[index];
  r.ops = ops;
  r.hasTarget = true;
  r.target = target;
  r.object = ObjectOf(target);
  for (int i = 0; i < count && i < 4; ++i) r.to[i] = to[i];
  r.duration = std::max(0.f, seconds);
  P().active.push_back(index);
  return TweenAccess::Make(index, r.gen);
}

namespace {

// Sequence-making helpers
Rec* SeqRec(TweenHandle h) {
  Rec* r = Resolve(h);
  return r && r->seq ? r : nullptr;
}

void AddItem(TweenHandle seqHandle, SeqItem item) {
  Rec* s = SeqRec(seqHandle);
  if (!s) return;
  if (s->started) {
    Log::Warn("Tween", "a sequence cannot change once it has started");
    return;
  }
  if (item.kind == SeqItem::Kind::Append || item.kind == SeqItem::Kind::Join ||
      item.kind == SeqItem::Kind::Insert) {
    Rec* child = Resolve(item.tween);
    if (!child) return;  // dead tweens (a null target) add nothing, not even time
    if (child == s || child->inSequence || child->started || child->elapsed > 0) {
      Log::Warn("Tween", "a tween can join one sequence, before it has started, and not itself");
      return;
    }
    child->inSequence = true;  // Update drops it from the top-level list
    child->createdFrame = -1;
  }
  Rec* again = SeqRec(seqHandle);  // Resolve may not move records, but stay explicit
  again->seq->items.push_back(std::move(item));
}

// A sequence without a link dies once every child tween it drives has lost its target.
bool OrphanedSequence(const Rec& r) {
  if (r.hasLink || !r.seq) return false;
  bool anyTween = false;
  for (const auto& item : r.seq->items) {
    if (item.kind != SeqItem::Kind::Append && item.kind != SeqItem::Kind::Join &&
        item.kind != SeqItem::Kind::Insert)
      continue;
    const Rec* c = Resolve(item.tween);
    if (!c) continue;  // killed by hand: no say either way
    anyTween = true;
    if (Alive(*c) && !(c->seq && OrphanedSequence(*c))) return false;
  }
  return anyTween;
}

void CompleteRecord(uint32_t index) {
  Pool& p = P();
  {
    Rec& r = p.recs[index];
    if (r.state != Rec::State::Live) return;
    if (!Alive(r)) {
      KillRecord(index);
      return;
    }
    double end = Span(r);
    if (std::isinf(end)) {
      // Endless: land on the forward end of one cycle.
      r.loops = 1;
      r.loopType = LoopType::Restart;
      end = Span(r);
    }
    r.elapsed = end;
  }
  Render(index, p.recs[index].elapsed, true);
  Rec& r = p.recs[index];
  if (r.state != Rec::State::Live) return;
  std::function<void()> fn = std::move(r.onComplete);
  KillRecord(index);
  if (fn) fn();
}

}  // namespace
}  // namespace brimble::tween_detail

namespace brimble {

using namespace tween_detail;

//-----------------------------------------------------------------------------
// TweenHandle
//-----------------------------------------------------------------------------
TweenHandle& TweenHandle::SetEase(Ease e) {
  if (Rec* r = Resolve(*this)) r->ease = e;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (Rec* r = Resolve(*this)) r->delay = std::max(0.f, seconds);
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (Rec* r = Resolve(*this)) {
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (Rec* r = Resolve(*this)) r->onComplete = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::SetUnscaled(bool on) {
  if (Rec* r = Resolve(*this)) r->unscaled = on;
  return *this;
}
TweenHandle& TweenHandle::SetLink(const Entity* owner) {
  if (Rec* r = Resolve(*this)) {
    Entity* e = const_cast<Entity*>(owner);
    r->hasLink = e != nullptr;
    r->link = e;
    r->linkObject = e ? ObjectOf(e) : nullptr;
  }
  return *this;
}
void TweenHandle::Kill(bool complete) {
  if (!Resolve(*this)) return;
  if (complete)
    CompleteRecord(index_);
  else
    KillRecord(index_);
}
bool TweenHandle::IsActive() const {
  return Resolve(*this) != nullptr;
}
float TweenHandle::Elapsed() const {
  const Rec* r = Resolve(*this);
  return r ? static_cast<float>(r->elapsed) : 0.f;
}
float TweenHandle::Duration() const {
  Rec* r = Resolve(*this);
  return r ? static_cast<float>(CycleLength(*r)) : 0.f;
}

//-----------------------------------------------------------------------------
// Sequence
//-----------------------------------------------------------------------------
Sequence& Sequence::Append(TweenHandle t) {
  AddItem(handle_, {SeqItem::Kind::Append, t, 0, nullptr});
  return *this;
}
Sequence& Sequence::Join(TweenHandle t) {
  AddItem(handle_, {SeqItem::Kind::Join, t, 0, nullptr});
  return *this;
}
Sequence& Sequence::Insert(float atSeconds, TweenHandle t) {
  AddItem(handle_, {SeqItem::Kind::Insert, t, atSeconds, nullptr});
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  AddItem(handle_, {SeqItem::Kind::Interval, {}, seconds, nullptr});
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  AddItem(handle_, {SeqItem::Kind::Callback, {}, 0, std::move(fn)});
  return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  AddItem(handle_, {SeqItem::Kind::InsertCallback, {}, atSeconds, std::move(fn)});
  return *this;
}
Sequence& Sequence::SetEase(Ease e) {
  handle_.SetEase(e);
  return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
  handle_.SetDelay(seconds);
  return *this;
}
Sequence& Sequence::SetLoops(int loops, LoopType type) {
  handle_.SetLoops(loops, type);
  return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> fn) {
  handle_.OnComplete(std::move(fn));
  return *this;
}
Sequence& Sequence::SetUnscaled(bool on) {
  handle_.SetUnscaled(on);
  return *this;
}
Sequence& Sequence::SetLink(const Entity* owner) {
  handle_.SetLink(owner);
  return *this;
}
void Sequence::Kill(bool complete) {
  handle_.Kill(complete);
}

//-----------------------------------------------------------------------------
// Starting tweens
//-----------------------------------------------------------------------------
namespace Tween {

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

TweenHandle Float(const Entity* owner, float from, float to, float seconds,
                  std::function<void(float)> set) {
  const uint32_t index = Allocate();
  Rec& r = P().recs[index];
  r.ops = &kFloat;
  r.from[0] = from;
  r.to[0] = to;
  r.duration = std::max(0.f, seconds);
  r.setter = std::move(set);
  if (owner) {  // the owner is its target, so Kill(owner) finds it
    Entity* e = const_cast<Entity*>(owner);
    r.hasTarget = true;
    r.target = e;
    r.object = ObjectOf(e);
  }
  P().active.push_back(index);
  return TweenAccess::Make(index, r.gen);
}

Sequence NewSequence(const Entity* owner) {
  const uint32_t index = Allocate();
  Rec& r = P().recs[index];
  r.seq = std::make_unique<SeqData>();
  r.ease = Ease::Linear;
  P().active.push_back(index);
  Sequence s = TweenAccess::MakeSequence(TweenAccess::Make(index, r.gen));
  if (owner) s.SetLink(owner);
  return s;
}

int Kill(const Entity* target, bool complete) {
  if (!target) return 0;
  Pool& p = P();
  const auto* asObject = dynamic_cast<const SceneObject*>(target);
  std::vector<TweenHandle> hits;
  for (uint32_t i = 0; i < p.recs.size(); ++i) {
    const Rec& r = p.recs[i];
    if (r.state != Rec::State::Live) continue;
    Entity* t = r.hasTarget ? r.target.get() : nullptr;
    Entity* l = r.hasLink ? r.link.get() : nullptr;
    const bool match = (t && (t == target || (asObject && r.object.get() == asObject))) ||
                       (l && (l == target || (asObject && r.linkObject.get() == asObject)));
    if (match) hits.push_back(TweenAccess::Make(i, r.gen));
  }
  int count = 0;
  for (TweenHandle h : hits)
    if (h.IsActive()) {
      h.Kill(complete);
      ++count;
    }
  return count;
}

void KillAll(bool complete) {
  Pool& p = P();
  std::vector<TweenHandle> all;
  for (uint32_t i : p.active) {
    const Rec& r = p.recs[i];
    if (r.state == Rec::State::Live && !r.inSequence) all.push_back(TweenAccess::Make(i, r.gen));
  }
  for (TweenHandle h : all) h.Kill(complete);
}

int ActiveCount() {
  int n = 0;
  for (uint32_t i : P().active) {
    const Rec& r = P().recs[i];
    n += r.state == Rec::State::Live && !r.inSequence;
  }
  return n;
}

namespace {
void Recycle();
}

void Update() {
  Pool& p = P();
  assert(!p.updating && "Tween::Update is not re-entrant");
  p.updating = true;
  const float dt = Time::deltaTime, udt = Time::unscaledDeltaTime;
  const long long frame = Time::frameCount;
  const bool inFrame = Scene::Get().InFrame();
  const size_t n = p.active.size();  // tweens made by callbacks wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    const uint32_t index = p.active[i];
    {
      Rec& r = p.recs[index];
      if (r.state != Rec::State::Live || r.inSequence) continue;
      if (inFrame && r.createdFrame == frame) continue;
      if (!Alive(r) || OrphanedSequence(r)) {
        KillRecord(index);
        continue;
      }
      r.elapsed += r.unscaled ? udt : dt;
    }
    const bool done = Render(index, p.recs[index].elapsed, true);
    Rec& r = p.recs[index];
    if (done && r.state == Rec::State::Live) {
      std::function<void()> fn = std::move(r.onComplete);
      KillRecord(index);
      if (fn) fn();
    }
  }
  Recycle();
  p.updating = false;
}

void Reset() {
  assert(!P().updating && "Tween::Reset from inside a tween callback");
  KillAll();
  Recycle();
}

namespace {
// Drops dead and adopted entries, keeping creation order, and frees dead records for reuse (a
// record's generation moves on, so handles to the old tween stay dead).
void Recycle() {
  Pool& p = P();
  p.active.erase(std::remove_if(p.active.begin(), p.active.end(),
                                [&](uint32_t i) {
                                  const Rec& r = p.recs[i];
                                  return r.state != Rec::State::Live || r.inSequence;
                                }),
                 p.active.end());
  for (uint32_t i : p.toFree) {
    Rec& r = p.recs[i];
    r.state = Rec::State::Free;
    if (++r.gen == 0) r.gen = 1;
    p.freeList.push_back(i);
  }
  p.toFree.clear();
}
}  // namespace

}  // namespace Tween
}  // namespace brimble
