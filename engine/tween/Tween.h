// The Tween service: animates positions, anchored positions, scales, rotations, colours, alphas,
// fill amounts, spline paths and plain values over time, with easing, delays, loops, sequences
// and completion callbacks. Runs in the frame's tween step (FramePhase::Tweens).
//
// Rules every caller can rely on:
//   - A tween holds Refs, never pointers: it dies silently (no callback, no touch) as soon as
//     its target, or the entity given to SetLink, is destroyed or has its destruction requested.
//   - Tweens keep running while their target is inactive; only destruction or a kill stops them.
//     Panels that want their tweens gone on hide kill them (Tween::Kill(object)).
//   - A tween reads its start value when it starts, after its delay, not when it is created.
//   - A tween created during a frame advances from the next frame on, so a tween of d seconds
//     started by a call at time T completes in the first frame whose time reaches T + d.
//   - Game-time tweens advance with Time::deltaTime; SetUnscaled ones with unscaledDeltaTime.
//   - Completion callbacks run after the final value is applied. A callback may start, kill or
//     complete any tween, itself included, and may destroy objects.
//
// [SECTION] easing  [SECTION] handles  [SECTION] sequences  [SECTION] starting tweens
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace brimble {

class Entity;
class SceneObject;
class UiRect;
class Graphic;
class Image;

//-----------------------------------------------------------------------------
// [SECTION] easing
//-----------------------------------------------------------------------------
// Scene files name these with the same words ("Linear", "OutQuad", "OutBack" ...).
// clang-format off
enum class Ease {
  Default,  // the service's own setting: OutQuad
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on
template <>
struct EnumNames<Ease> {
  static constexpr const char* type = "Ease";
  static constexpr EnumName<Ease> names[] = {{"Default", Ease::Default},
                                             {"Linear", Ease::Linear},
                                             {"InSine", Ease::InSine},
                                             {"OutSine", Ease::OutSine},
                                             {"InOutSine", Ease::InOutSine},
                                             {"InQuad", Ease::InQuad},
                                             {"OutQuad", Ease::OutQuad},
                                             {"InOutQuad", Ease::InOutQuad},
                                             {"InCubic", Ease::InCubic},
                                             {"OutCubic", Ease::OutCubic},
                                             {"InOutCubic", Ease::InOutCubic},
                                             {"InQuart", Ease::InQuart},
                                             {"OutQuart", Ease::OutQuart},
                                             {"InOutQuart", Ease::InOutQuart},
                                             {"InQuint", Ease::InQuint},
                                             {"OutQuint", Ease::OutQuint},
                                             {"InOutQuint", Ease::InOutQuint},
                                             {"InExpo", Ease::InExpo},
                                             {"OutExpo", Ease::OutExpo},
                                             {"InOutExpo", Ease::InOutExpo},
                                             {"InCirc", Ease::InCirc},
                                             {"OutCirc", Ease::OutCirc},
                                             {"InOutCirc", Ease::InOutCirc},
                                             {"InBack", Ease::InBack},
                                             {"OutBack", Ease::OutBack},
                                             {"InOutBack", Ease::InOutBack},
                                             {"InElastic", Ease::InElastic},
                                             {"OutElastic", Ease::OutElastic},
                                             {"InOutElastic", Ease::InOutElastic},
                                             {"InBounce", Ease::InBounce},
                                             {"OutBounce", Ease::OutBounce},
                                             {"InOutBounce", Ease::InOutBounce}};
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

bool EaseFromName(std::string_view name, Ease& out);  // false (out unchanged) for an unknown name
const char* EaseName(Ease e);                         // "OutQuad"; "Default" for Default
float Evaluate(Ease e, float t);  // t in 0..1 -> eased fraction; 0 -> 0 and 1 -> 1 for every kind

enum class LoopType {
  Restart,  // each cycle starts again from the start value
  Yoyo,     // every second cycle runs backwards, ending where the first began
};
template <>
struct EnumNames<LoopType> {
  static constexpr const char* type = "LoopType";
  static constexpr EnumName<LoopType> names[] = {{"Restart", LoopType::Restart},
                                                 {"Yoyo", LoopType::Yoyo}};
};

//-----------------------------------------------------------------------------
// [SECTION] handles
//-----------------------------------------------------------------------------
// A cheap copyable handle. A default handle, or one whose tween completed or was killed, is
// dead: every call on it is a no-op and IsActive() is false. Settings are meant to be made
// right after the tween is created, before its first frame.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle& SetEase(Ease e);          // Default keeps the service's default
  TweenHandle& SetDelay(float seconds);  // wait before starting (once, not per loop)
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless; 1: once
  TweenHandle& OnComplete(std::function<void()> fn);  // after the final value; replaces earlier
  TweenHandle& SetUnscaled(bool on = true);   // advance with real time, ignoring Time::timeScale
  TweenHandle& SetLink(const Entity* owner);  // also die when `owner` dies (for callbacks' sake)
  void Kill(bool complete = false);  // complete: jump to the end value and run OnComplete first
  bool IsActive() const;             // alive: waiting for its delay or running
  float Elapsed() const;             // seconds since it was started, delay included; 0 if dead
  float Duration() const;            // one cycle in seconds (a sequence: its whole length)
  bool operator==(const TweenHandle&) const = default;

 private:
  friend class Sequence;
  friend struct TweenAccess;
  uint32_t index_ = 0;
  uint32_t gen_ = 0;  // 0 never names a tween
};

//-----------------------------------------------------------------------------
// [SECTION] sequences
//-----------------------------------------------------------------------------
// A timeline of tweens, intervals and callbacks that plays as one tween. Tweens put into a
// sequence stop running on their own; the sequence drives them. The layout is fixed when the
// sequence starts, so its children's settings must be made before then.
// A sequence dies with the entity given to NewSequence / SetLink; without one it dies once
// every child tween's target is gone.
class Sequence {
 public:
  Sequence() = default;
  Sequence& Append(TweenHandle t);  // after everything so far
  Sequence& Join(TweenHandle t);    // at the start of the item added last
  Sequence& Insert(float atSeconds, TweenHandle t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
  Sequence& SetEase(Ease e);  // over the whole timeline; sequences are Linear unless set
  Sequence& SetDelay(float seconds);
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
  Sequence& OnComplete(std::function<void()> fn);
  Sequence& SetUnscaled(bool on = true);  // the whole timeline, children included
  Sequence& SetLink(const Entity* owner);
  void Kill(bool complete = false);
  bool IsActive() const { return handle_.IsActive(); }
  float Duration() const { return handle_.Duration(); }
  TweenHandle Handle() const { return handle_; }    // to nest it in another sequence
  operator TweenHandle() const { return handle_; }  // NOLINT: a sequence is a tween

 private:
  friend struct TweenAccess;
  TweenHandle handle_;
};

//-----------------------------------------------------------------------------
// [SECTION] starting tweens
//-----------------------------------------------------------------------------
// Positions are in world units, anchored positions in UI units, angles in degrees, durations in
// seconds. A null target gives a dead handle.
namespace Tween {
TweenHandle Move(SceneObject* o, Vec3 world, float seconds);     // world position
TweenHandle MoveX(SceneObject* o, float worldX, float seconds);  // one axis; others untouched
TweenHandle MoveY(SceneObject* o, float worldY, float seconds);
TweenHandle LocalMove(SceneObject* o, Vec3 local, float seconds);  // local position
TweenHandle LocalMoveX(SceneObject* o, float localX, float seconds);
TweenHandle LocalMoveY(SceneObject* o, float localY, float seconds);
TweenHandle AnchorPos(UiRect* r, Vec2 anchored, float seconds);  // anchored position
TweenHandle AnchorPosX(UiRect* r, float x, float seconds);
TweenHandle AnchorPosY(UiRect* r, float y, float seconds);
TweenHandle Scale(SceneObject* o, Vec3 scale, float seconds);  // local scale
TweenHandle Scale(SceneObject* o, float uniform, float seconds);
TweenHandle LocalRotate(SceneObject* o, Vec3 euler, float seconds);  // each axis the shortest way
TweenHandle Color(Graphic* g, brimble::Color c, float seconds);      // all four channels
TweenHandle Fade(Graphic* g, float alpha, float seconds);            // alpha only
TweenHandle FillAmount(Image* i, float fill, float seconds);
// Moves the object's world position along a Catmull-Rom spline from where it stands (when the
// tween starts) through `points`, at an even speed along the curve (the ease shapes it in
// time). `resolution`: samples per segment used to measure the curve. faceAlongPath turns the
// object so that its local +x axis points along the direction of travel.
TweenHandle Path(SceneObject* o, std::vector<Vec3> points, float seconds, int resolution = 10,
                 bool faceAlongPath = false);
// A plain value from `from` to `to`, handed to `set` every frame. Dies with `owner` (may be null:
// then it lives until it completes or is killed).
TweenHandle Float(const Entity* owner, float from, float to, float seconds,
                  std::function<void(float)> set);
Sequence NewSequence(const Entity* owner = nullptr);

// Kills every tween whose target is `target`, and every tween or sequence linked to it (SetLink,
// NewSequence's owner); for a scene object, also those of its components. Tweens inside
// sequences are stopped too. Returns how many were killed.
int Kill(const Entity* target, bool complete = false);
void KillAll(bool complete = false);
int ActiveCount();  // live top-level tweens and sequences (for tests and budgets)

// Advances every tween by this frame's time. The frame runs it in its tween step (step 7); nothing
// else needs to call it.
void Update();
// Kills every tween without completing it and recycles the records: the pool of a fresh start.
// Part of Engine::Reset.
void Reset();
}  // namespace Tween

}  // namespace brimble
