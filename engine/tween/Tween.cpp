// The Tween service's core: the record pool, time, loops, sequences, kills and plain values. The
// transform and path kinds live in TweenKinds.cpp, the UI kinds in TweenUi.cpp.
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
// Plain values (the transform and path kinds are in TweenKinds.cpp)
//-----------------------------------------------------------------------------
float Lerp1(const Rec& r, float e) {
  return Lerp(r.from[0], r.to[0], e);
}

const KindOps kFloat{[](Rec&, Entity*) {},
                     [](Rec& r, Entity*, float e) {
                       if (r.setter) {
                         std::function<void(float)> set = r.setter;  // may kill this tween
                         set(Lerp1(r, e));
                       }
                     }};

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
