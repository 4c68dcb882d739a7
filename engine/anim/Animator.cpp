// The animator: clip text, sampling, playback, triggers and clip events.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/ui/Graphic.h"

namespace brimble {

//-----------------------------------------------------------------------------
// Clip text
//-----------------------------------------------------------------------------
namespace {
// One row of the table that ties the word used in clip text to the property it drives.
struct PropertyName {
  const char* name;
  AnimProperty property;
};
// Parse looks words up here and Format writes them from here, so a new AnimProperty needs a row
// for both directions to work. The error text in Parse lists these words by hand and has to be
// extended with it.
constexpr PropertyName kProperties[] = {
    {"scale", AnimProperty::Scale},   {"scalex", AnimProperty::ScaleX},
    {"scaley", AnimProperty::ScaleY}, {"x", AnimProperty::PosX},
    {"y", AnimProperty::PosY},        {"rot", AnimProperty::Rotation},
    {"alpha", AnimProperty::Alpha},
};

const char* NameOf(AnimProperty p) {
  for (const auto& e : kProperties)
    if (e.property == p) return e.name;
  // Reached when a property has no row in the table; Parse would reject the "?" if it read the
  // text back.
  return "?";
}

// Splits at runs of whitespace. The words are views into `s`, so they are valid only as long as
// the text behind it.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t j = i;
    while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
    // Trailing whitespace leaves i and j both at the end, and this test keeps that from adding an
    // empty word.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// "<seconds>:<rest>" with seconds >= 0.
bool TimePrefix(std::string_view word, float& time, std::string_view& rest) {
  const size_t colon = word.find(':');
  if (colon == std::string_view::npos) return false;
  rest = word.substr(colon + 1);
  // `rest` is already set when this fails, so callers must look at the result first. The
  // comparison also turns away a NaN time.
  return ParseFloat(word.substr(0, colon), time) && time >= 0;
}
}  // namespace

bool AnimationClip::Parse(std::string_view text, AnimationClip& out, std::string& error) {
  text = Trim(text);
  const size_t colon = text.find(':');
  // Without a colon, substr takes the whole text, so the name can still be quoted in the error
  // below.
  const auto head = Words(text.substr(0, colon));
  if (head.empty()) {
    error = "clip \"" + std::string(text) + "\" has no name";
    return false;
  }
  // Everything is collected in a local clip and moved to `out` at the very end, so a failed parse
  // leaves the caller's clip as it was.
  AnimationClip c;
  c.name = std::string(head[0]);
  const std::string where = "clip \"" + c.name + "\": ";
  auto isTrack = [](std::string_view w) {
    return w == "event" || std::any_of(std::begin(kProperties), std::end(kProperties),
                                       [&](const PropertyName& p) { return w == p.name; });
  };
  // A forgotten colon is not always a missing one, because keys contain colons too. In "Show scale
  // 0:0.3" the first colon belongs to the key, the head becomes Show, scale, 0, and the track word
  // in second place gives the mistake away.
  if (colon == std::string_view::npos || (head.size() > 1 && isTrack(head[1]))) {
    error = where + "no ':' between the name and the tracks";
    return false;
  }
  for (size_t i = 1; i < head.size(); ++i) {
    if (head[i] == "loop") {
      c.loop = true;
    } else if (head[i].substr(0, 5) == "next=" && head[i].size() > 5) {
      c.next = std::string(head[i].substr(5));
    } else {
      error = where + "unknown setting \"" + std::string(head[i]) + "\" (loop or next=<clip>)";
      return false;
    }
  }
  if (c.loop && !c.next.empty()) {
    error = where + "a looping clip never ends, so it has no next clip";
    return false;
  }
  const std::string_view body = Trim(text.substr(colon + 1));
  // A name and a colon with nothing behind them is accepted: the clip has no tracks and length 0.
  if (!body.empty()) {
    for (std::string_view part : SplitList(body, ',')) {
      const auto words = Words(part);
      if (words.empty()) {
        error = where + "an empty track (two commas in a row?)";
        return false;
      }
      if (words[0] == "event") {
        AnimEvent e;
        std::string_view method;
        if (words.size() != 2 || !TimePrefix(words[1], e.time, method) || method.empty()) {
          error = where + "an event is written \"event <seconds>:<Method>\", not \"" +
                  std::string(part) + "\"";
          return false;
        }
        e.method = std::string(method);
        // An event later than the last key lengthens the clip, and the tracks hold their last
        // values until then.
        c.length = std::max(c.length, e.time);
        c.events.push_back(std::move(e));
        continue;
      }
      AnimTrack track;
      const auto* prop = std::find_if(std::begin(kProperties), std::end(kProperties),
                                      [&](const PropertyName& p) { return words[0] == p.name; });
      if (prop == std::end(kProperties)) {
        error = where + "\"" + std::string(words[0]) +
                "\" is not one of scale, scalex, scaley, x, y, rot, alpha or event";
        return false;
      }
      track.property = prop->property;
      // The ease may stand anywhere among the keys and still shapes the whole track; if several
      // are given, the last one counts.
      for (size_t i = 1; i < words.size(); ++i) {
        const std::string_view w = words[i];
        if (w.substr(0, 5) == "ease=") {
          if (!EaseFromName(w.substr(5), track.ease)) {
            error = where + "unknown ease \"" + std::string(w.substr(5)) + "\"";
            return false;
          }
          continue;
        }
        AnimKey k;
        std::string_view value;
        if (!TimePrefix(w, k.time, value) || !ParseFloat(value, k.value)) {
          error = where + "\"" + std::string(w) + "\" in the " + prop->name +
                  " track is not a key <seconds>:<value>";
          return false;
        }
        // Equal times are allowed and make a jump: with keys 1:5 and 1:9 between others, the value
        // approaches 5 and is 9 from second 1 on. Sample relies on times never decreasing.
        if (!track.keys.empty() && k.time < track.keys.back().time) {
          error = where + "the keys of the " + std::string(prop->name) +
                  " track go back in time at \"" + std::string(w) + "\"";
          return false;
        }
        track.keys.push_back(k);
      }
      if (track.keys.empty()) {
        error = where + "the " + std::string(prop->name) + " track has no keys";
        return false;
      }
      c.length = std::max(c.length, track.keys.back().time);
      c.tracks.push_back(std::move(track));
    }
  }
  out = std::move(c);
  return true;
}

// Tracks are written before events, whatever order the text had them in. A Linear ease is left out
// because it is what Parse assumes.
std::string AnimationClip::Format() const {
  std::string s = name;
  if (loop) s += " loop";
  if (!next.empty()) s += " next=" + next;
  s += ":";
  bool first = true;
  for (const AnimTrack& t : tracks) {
    s += first ? " " : ", ";
    first = false;
    s += NameOf(t.property);
    if (t.ease != Ease::Linear) s += std::string(" ease=") + EaseName(t.ease);
    for (const AnimKey& k : t.keys) s += " " + FormatFloat(k.time) + ":" + FormatFloat(k.value);
  }
  for (const AnimEvent& e : events) {
    s += first ? " " : ", ";
    first = false;
    s += "event " + FormatFloat(e.time) + ":" + e.method;
  }
  return s;
}

float AnimTrack::Sample(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above guarantee that t lies strictly inside the keys, so b is neither the
  // first key nor the end and b - 1 exists. Linear keys 0:0.3 and 0.35:1 at t = 0.175 give a
  // fraction of 0.5 and the value 0.3 + 0.7 * 0.5 = 0.65.
  const auto b = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float x, const AnimKey& k) { return x < k.time; });
  const auto a = b - 1;
  const float span = b->time - a->time;  // > 0: a->time <= t < b->time
  return a->value + (b->value - a->value) * Evaluate(ease, (t - a->time) / span);
}

//-----------------------------------------------------------------------------
// Playback
//-----------------------------------------------------------------------------
int Animator::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into `clips`, so changing that list can leave it dangling.
const AnimationClip* Animator::FindClip(std::string_view name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &clips[static_cast<size_t>(i)];
}

// Reports problems but changes nothing; playback looks names up again when it needs them and copes
// with a missing one.
void Animator::Awake() {
  const std::string where = Object()->Path() + ": ";
  for (size_t i = 0; i < clips.size(); ++i) {
    // IndexOf returns the first match, so a later clip of the same name gets an index other than
    // its own.
    if (IndexOf(clips[i].name) != static_cast<int>(i))
      Log::Error("Animator",
                 where + "two clips are named \"" + clips[i].name + "\"; the first one plays");
    if (!clips[i].next.empty() && IndexOf(clips[i].next) < 0)
      Log::Error("Animator", where + "clip \"" + clips[i].name + "\" hands over to \"" +
                                 clips[i].next +
                                 "\", which is no clip here; it holds its last pose instead");
    for (const AnimTrack& t : clips[i].tracks)
      if (t.property == AnimProperty::Alpha && !Object()->GetComponent<Graphic>())
        Log::Warn("Animator", where + "clip \"" + clips[i].name +
                                  "\" fades, but the object has no picture or text");
  }
  if (!defaultClip.empty() && IndexOf(defaultClip) < 0)
    Log::Error("Animator", where + "the default clip \"" + defaultClip + "\" is no clip here");
}

// Clearing `current_` first means that an empty or unknown default clip leaves nothing playing,
// even if a clip was current before the object was disabled.
void Animator::OnEnable() {
  // Every activation starts over from the default clip, as the object first appeared.
  current_ = -1;
  time_ = 0;
  if (const int i = IndexOf(defaultClip); !defaultClip.empty() && i >= 0) Begin(i);
}

// The single place where a clip becomes current, shared by OnEnable, Play and the handover in
// Update. `index` must be valid. Events at time 0 are not run here; `fresh_` leaves them to the
// next Update that advances the clip.
void Animator::Begin(int index) {
  current_ = index;
  time_ = 0;
  fresh_ = true;
  startFrame_ = Time::frameCount;
  // Counts a restart of the same clip too, which comparing `current_` would not reveal.
  ++generation_;
  // The first pose shows at once, so that nothing is drawn in the pose before the clip.
  Apply(clips[static_cast<size_t>(index)], 0);
}

bool Animator::Play(const std::string& clip) {
  const int i = IndexOf(clip);
  if (i < 0) {
    Log::Warn("Animator", Object()->Path() + ": no clip \"" + clip + "\"; nothing changes");
    return false;
  }
  // A clip begun on an inactive object would be lost anyway, as OnEnable starts over from the
  // default clip.
  if (!IsActiveAndEnabled()) {
    Log::Warn("Animator", Object()->Path() + " is inactive; clip \"" + clip + "\" not played");
    return false;
  }
  Begin(i);
  return true;
}

void Animator::SetTrigger(const std::string& trigger) {
  // Checked here as well as in Play so that the warning speaks of a trigger. An inactive object is
  // still refused by Play, which logs it.
  if (IndexOf(trigger) < 0) {
    Log::Warn("Animator",
              Object()->Path() + ": no clip for the trigger \"" + trigger + "\"; nothing changes");
    return;
  }
  Play(trigger);
}

std::vector<AnimatorClipInfo> Animator::CurrentClips(int layer) const {
  if (layer != 0 || current_ < 0) return {};
  return {AnimatorClipInfo{&clips[static_cast<size_t>(current_)], 1}};
}

bool Animator::IsPlaying() const {
  if (current_ < 0) return false;
  const AnimationClip& c = clips[static_cast<size_t>(current_)];
  // `fresh_` makes a clip of length 0 count as playing until its first Update, although its time
  // has already reached its length.
  return c.loop || fresh_ || time_ < c.length;
}

// Tracks are applied in order, each reading the current transform and replacing just its own part.
// A scale track followed by a scaley track therefore ends with the latter's y, and the z scale is
// never touched.
void Animator::Apply(const AnimationClip& clip, float t) {
  SceneObject* o = Object();
  for (const AnimTrack& track : clip.tracks) {
    const float v = track.Sample(t);
    switch (track.property) {
      case AnimProperty::Scale:
      case AnimProperty::ScaleX:
      case AnimProperty::ScaleY: {
        Vec3 s = o->LocalScale();
        if (track.property != AnimProperty::ScaleY) s.x = v;
        if (track.property != AnimProperty::ScaleX) s.y = v;
        o->SetLocalScale(s);
        break;
      }
      case AnimProperty::PosX:
      case AnimProperty::PosY: {
        Vec3 p = o->LocalPosition();
        (track.property == AnimProperty::PosX ? p.x : p.y) = v;
        o->SetLocalPosition(p);
        break;
      }
      case AnimProperty::Rotation: {
        Vec3 e = o->LocalEuler();
        e.z = v;
        o->SetLocalEuler(e);
        break;
      }
      case AnimProperty::Alpha:
        if (Graphic* g = o->GetComponent<Graphic>()) g->SetAlpha(v);
        break;
    }
  }
}

// The range leaves out `from` and includes `to`, so consecutive frames that share a boundary do
// not run an event twice. Called methods may switch clips or destroy this object, hence the checks
// after each event.
void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  const Ref<Component> alive(this);
  const unsigned generation = generation_;
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const AnimEvent& e = clip.events[i];
    // In a looping clip the end is the next cycle's start.
    const float at = clip.loop && e.time >= clip.length ? 0.f : e.time;
    if (!(at > from && at <= to)) continue;
    bool called = false;
    // The components are copied into references first, because a called method may add or remove
    // some while this loop runs. One that has gone by its turn reads as null and is skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& c : Object()->Components()) targets.emplace_back(c.get());
    for (const auto& r : targets) {
      Component* c = r.get();
      const TypeInfo* type = c ? c->Type() : nullptr;
      const MethodInfo* m = type ? type->FindMethod(e.method) : nullptr;
      // A method of the right name that takes an argument does not count as called, so it can
      // still end in the error below.
      if (!m || m->kind != ArgKind::None) continue;
      m->invoke(c, Arg{});
      called = true;
    }
    // Must come before the lines below, which use members of this animator.
    if (!alive) return;
    if (!called)
      Log::Error("Animator", Object()->Path() + ": clip \"" + clip.name + "\" calls " + e.method +
                                 ", but no component here has such a method without arguments");
    if (generation_ != generation || Object()->IsDestroying())
      return;  // an event switched or ended it
  }
}

// Advances the time, applies the pose, then runs the events passed, so that methods called for the
// new time see the object in its new pose. The frame in which a clip began is skipped, since Begin
// has already shown its first pose.
void Animator::Update() {
  if (current_ < 0 || Time::frameCount == startFrame_) return;
  const AnimationClip& clip = clips[static_cast<size_t>(current_)];
  // `fresh_` lets a clip of length 0 through once, so that its events at time 0 still run.
  if (!clip.loop && !fresh_ && time_ >= clip.length) return;  // finished: holds its last pose
  // A negative speed gives 0 here: the clip stands still instead of running backwards.
  const float dt =
      std::max(0.f, (unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed);
  const unsigned generation = generation_;
  // Starting from -1 puts time 0 inside the range that FireEvents tests.
  float from = fresh_ ? -1.f : time_;
  // Cleared before any event runs, because an event may start a clip and Begin sets it again.
  fresh_ = false;
  float to = time_ + dt;
  if (clip.loop) {
    // Without a length the fmod and the loop below could not work. Events run in the first pass,
    // from -1 to 0; later passes go from 0 to 0 and match none.
    if (clip.length <= 0) {
      Apply(clip, 0);
      FireEvents(clip, from, 0);
      return;
    }
    // Whole cycles beyond a few (a long stall) are skipped, not replayed event by event.
    if (to - clip.length * 4 > 0) to = std::fmod(to, clip.length) + clip.length;
    // One pass for each cycle completed. With length 1 and a long stall to 5.3, the line above
    // leaves 1.3, so the loop runs once and playback continues at 0.3.
    while (to >= clip.length) {
      FireEvents(clip, from, std::nextafter(clip.length, 0.f));
      if (generation_ != generation || current_ < 0) return;
      to -= clip.length;
      // The next cycle includes its events at time 0 again.
      from = -1;
    }
    time_ = to;
    Apply(clip, time_);
    FireEvents(clip, from, to);
    return;
  }
  // Clamped so that the last pose is sampled exactly at the end. At length 0.35, a step from 0.34
  // to 0.356 stops at 0.35, and the excess is not carried into the next clip.
  time_ = std::min(to, clip.length);
  Apply(clip, time_);
  FireEvents(clip, from, time_);
  // End events have run by now, and a clip that one of them started takes precedence over `next`.
  if (generation_ != generation || time_ < clip.length || clip.next.empty()) return;
  if (const int n = IndexOf(clip.next); n >= 0) Begin(n);
}

namespace {
// SetTrigger is the one method registered for calls by name; Play is available to code alone.
const TypeRegistration<Animator> reg("Animator", [](auto& t) {
  t.Field("clips", &Animator::clips)
      .Field("defaultClip", &Animator::defaultClip)
      .Field("speed", &Animator::speed)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Method("SetTrigger", &Animator::SetTrigger);
});
}  // namespace

}  // namespace brimble
