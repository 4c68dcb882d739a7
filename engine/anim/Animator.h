// Animator: plays short keyframed clips on its own object (scale, local position, rotation, and
// the alpha of the object's Graphic), one clip at a time on layer 0. A default clip plays when
// the object becomes active; triggers switch to the clip of the same name; a clip may loop, hand
// over to a next clip when it ends, and call methods of the object's components at set times.
//
// Clips are editor fields, one clip per list item, in this form:
//   Show next=Idle: scale ease=OutBack 0:0.3 0.35:1, alpha 0:0 0.2:1, event 0.35:OnShown
//   <name> [loop] [next=<clip>]: <track>, <track>, ...
//   track: scale | scalex | scaley | x | y | rot | alpha, an optional ease=<Ease name> for every
//          segment, then keys <seconds>:<value> in time order. x, y are local position in world
//          units, rot the local z angle in degrees. Between keys values are eased (Linear unless
//          named); before the first and after the last key a track holds the end value.
//   event <seconds>:<Method>: calls the argument-free bindable method of that name on every
//          component of the object that has one, once each time playback passes that time.
// A clip lasts until its last key or event.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/tween/Tween.h"

namespace brimble {

enum class AnimProperty { Scale, ScaleX, ScaleY, PosX, PosY, Rotation, Alpha };

struct AnimKey {
  float time = 0;  // seconds from the clip's start
  float value = 0;
  bool operator==(const AnimKey&) const = default;
};

struct AnimTrack {
  AnimProperty property = AnimProperty::Scale;
  Ease ease = Ease::Linear;     // shapes every segment between two keys
  std::vector<AnimKey> keys;    // at least one, times never decreasing
  float Sample(float t) const;  // the value at `t` seconds
};

struct AnimEvent {
  float time = 0;      // seconds from the clip's start
  std::string method;  // bindable method name, e.g. "Die"
};

struct AnimationClip {
  std::string name;
  bool loop = false;
  std::string next;  // clip that follows when this one ends (never for a looping clip)
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
  float length = 0;  // seconds: the last key or event

  // Reads the text form above; false with a reason naming the bad part.
  static bool Parse(std::string_view text, AnimationClip& out, std::string& error);
  std::string Format() const;  // the text form, which Parse reads back unchanged
};

template <>
struct FieldTraits<AnimationClip> : TextTraits<AnimationClip> {
  static std::string Kind() { return "AnimationClip"; }
  static bool ParseText(std::string_view s, AnimationClip& out, LoadContext& ctx) {
    std::string error;
    return AnimationClip::Parse(s, out, error) || ctx.Fail(error);
  }
  static std::string Format(const AnimationClip& v) { return v.Format(); }
};

// One entry of what an animator plays on a layer; the pointer lives as long as the animator.
struct AnimatorClipInfo {
  const AnimationClip* clip = nullptr;
  float weight = 1;  // always 1: clips switch, they never blend
};

class Animator : public Extends<Animator, Component> {
 public:
  std::vector<AnimationClip> clips;  // editor: one clip per item
  std::string defaultClip;           // editor: plays whenever the object becomes active; "" none
  float speed = 1;                   // playback rate
  bool unscaledTime = false;  // true: runs on real time (overlays shown while time is paused)

  // Switches to the clip named `trigger`, from its start (also when it is already playing). A
  // name no clip has is logged and changes nothing.
  void SetTrigger(const std::string& trigger);
  // Plays `clip` from its start; false (logged) when there is no such clip.
  bool Play(const std::string& clip);
  // What plays on `layer`: one entry on layer 0 while a clip is current (also a finished clip
  // that holds its last pose), none otherwise and on every other layer.
  std::vector<AnimatorClipInfo> CurrentClips(int layer) const;
  const AnimationClip* FindClip(std::string_view name) const;
  float CurrentTime() const { return time_; }  // seconds into the current clip
  bool IsPlaying() const;                      // a clip is current and not yet at its end

  void Awake() override;     // reports clip names that point nowhere
  void OnEnable() override;  // starts the default clip
  void Update() override;    // advances and applies the current clip

 private:
  void Begin(int index);
  void Apply(const AnimationClip& clip, float t);
  // Runs the events of `clip` with from < time <= to (from < 0 includes time 0).
  void FireEvents(const AnimationClip& clip, float from, float to);
  int IndexOf(std::string_view name) const;

  int current_ = -1;
  float time_ = 0;
  bool fresh_ = false;         // events at time 0 are still due
  long long startFrame_ = -1;  // a clip started during a frame advances from the next one
  unsigned generation_ = 0;    // counts clip switches, so an event that switches is noticed
};

}  // namespace brimble
