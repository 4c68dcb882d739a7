// The input state of one frame, built from an ordered queue of fed events. Events are applied in
// the order they came; the first one that would give a button a second edge in the same frame
// stops the pass, and it and everything after it wait for the next frame. Stopping the whole pass
// (rather than only that button) keeps every later event, a move after a release for instance,
// in its place relative to the others.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <deque>
#include <limits>
#include <map>
#include <variant>
#include <vector>

#include "engine/core/Time.h"

namespace brimble {

//-----------------------------------------------------------------------------
// Key names
//-----------------------------------------------------------------------------
namespace {

struct KeyNameEntry {
  Key key;
  const char* name;
};

// The first entry of a key is its name; later ones are aliases.
constexpr KeyNameEntry kKeyNames[] = {
    {Key::A, "A"},
    {Key::B, "B"},
    {Key::C, "C"},
    {Key::D, "D"},
    {Key::E, "E"},
    {Key::F, "F"},
    {Key::G, "G"},
    {Key::H, "H"},
    {Key::I, "I"},
    {Key::J, "J"},
    {Key::K, "K"},
    {Key::L, "L"},
    {Key::M, "M"},
    {Key::N, "N"},
    {Key::O, "O"},
    {Key::P, "P"},
    {Key::Q, "Q"},
    {Key::R, "R"},
    {Key::S, "S"},
    {Key::T, "T"},
    {Key::U, "U"},
    {Key::V, "V"},
    {Key::W, "W"},
    {Key::X, "X"},
    {Key::Y, "Y"},
    {Key::Z, "Z"},
    {Key::Num0, "0"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
    {Key::Num5, "5"},
    {Key::Num6, "6"},
    {Key::Num7, "7"},
    {Key::Num8, "8"},
    {Key::Num9, "9"},
    {Key::Space, "Space"},
    {Key::Return, "Return"},
    {Key::Return, "Enter"},
    {Key::Escape, "Escape"},
    {Key::Escape, "Esc"},
    {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"},
    {Key::Delete, "Delete"},
    {Key::Insert, "Insert"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::PageUp, "PageUp"},
    {Key::PageDown, "PageDown"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::F1, "F1"},
    {Key::F2, "F2"},
    {Key::F3, "F3"},
    {Key::F4, "F4"},
    {Key::F5, "F5"},
    {Key::F6, "F6"},
    {Key::F7, "F7"},
    {Key::F8, "F8"},
    {Key::F9, "F9"},
    {Key::F10, "F10"},
    {Key::F11, "F11"},
    {Key::F12, "F12"},
    {Key::LeftShift, "LeftShift"},
    {Key::RightShift, "RightShift"},
    {Key::LeftCtrl, "LeftCtrl"},
    {Key::RightCtrl, "RightCtrl"},
    {Key::LeftAlt, "LeftAlt"},
    {Key::RightAlt, "RightAlt"},
    {Key::Minus, "Minus"},
    {Key::Equals, "Equals"},
    {Key::Period, "Period"},
    {Key::Comma, "Comma"},
    {Key::Slash, "Slash"},
};

// The length check comes first so that a prefix such as "F1" doesn't match "F12", and so that `b`
// can be indexed by the positions of `a`. The casts matter because std::tolower is undefined for
// negative char values, which UTF-8 bytes can be.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

bool KeyFromName(std::string_view name, Key& out) {
  for (const auto& e : kKeyNames)
    if (SameNameIgnoringCase(e.name, name)) {
      out = e.key;
      return true;
    }
  return false;
}

// Scans from the top, so the order of the table decides the answer: Key::Return gives "Return"
// because that row stands above "Enter". Keys without a row, None and Count among them, fall
// through to "None".
const char* KeyName(Key k) {
  for (const auto& e : kKeyNames)
    if (e.key == k) return e.name;
  return "None";
}

//-----------------------------------------------------------------------------
// State
//-----------------------------------------------------------------------------
namespace {

constexpr int kMouseButtons = 3;
constexpr int kKeyCount = static_cast<int>(Key::Count);
constexpr Vec3 kUpright{0, -1, 0};
constexpr float kShakeSwing = 1.5f;  // g added per axis; the swing between frames is twice this

struct PointerEvent {
  int finger;
  Vec2 px;
  bool down;
};
struct MoveEvent {
  int finger;
  Vec2 px;
};
struct ButtonEvent {
  int button;
  Vec2 px;
  bool down;
};
struct KeyEvent {
  Key key;
  bool down;
};
struct TextEvent {
  std::string utf8;
};
struct WheelEvent {
  Vec2 px;
  float steps;
};
using Event = std::variant<PointerEvent, MoveEvent, ButtonEvent, KeyEvent, TextEvent, WheelEvent>;

// `prevPos` is where the finger stood when the frame began. An ended finger stays in the map until
// the next BeginFrame, which lets the touch list still report its release.
struct Finger {
  Vec2 pos, prevPos;
  bool began = false, ended = false;
};

struct State {
  std::deque<Event> queue;
  std::array<bool, kMouseButtons> mouseHeld{}, mouseDown{}, mouseUp{};
  std::bitset<kKeyCount> keyHeld, keyDown, keyUp;
  std::map<int, Finger> fingers;  // by id: iteration is lowest id first
  std::vector<Touch> touches;
  Vec2 hover;
  std::string text;
  float wheel = 0;
  Vec2 wheelPos;
  Vec3 deviceTilt = kUpright;
  Vec3 scriptTilt = kUpright;
  bool scriptTiltSet = false;
  // Minus infinity lies before any game time, so no frame shakes until Shake moves it.
  double shakeEnd = -std::numeric_limits<double>::infinity();
  bool shaking = false;
  long long shakeFrames = 0;
  bool pointerBlocked = false;
  bool pressSwallowed = false;
};

State& S() {
  static State s;
  return s;
}

// Edge bookkeeping for one BeginFrame pass. Finger 0 and mouse button 0 are one button.
struct EdgeSet {
  std::bitset<kKeyCount> keys;
  std::array<bool, kMouseButtons> buttons{};
  std::map<int, bool> fingers;
};

// Applies one event. Returns false, changing nothing, when it would be a second edge this frame.
bool Apply(State& s, EdgeSet& edged, const Event& ev) {
  // Returning true counts the event as handled, so BeginFrame pops it and it can't be replayed
  // after unblocking. Key and text events fall through to the normal code below.
  if (s.pointerBlocked) {
    if (const auto* p = std::get_if<PointerEvent>(&ev)) {
      // Accumulates with |= so that a release later in the same pass doesn't erase the press.
      s.pressSwallowed |= p->down;
      return true;
    }
    if (const auto* b = std::get_if<ButtonEvent>(&ev)) {
      s.pressSwallowed |= b->down;
      return true;
    }
    if (std::holds_alternative<MoveEvent>(ev) || std::holds_alternative<WheelEvent>(ev))
      return true;
  }
  if (const auto* p = std::get_if<PointerEvent>(&ev)) {
    if (p->finger != 0 && !Input::multiTouchEnabled) return true;  // dropped, not deferred
    auto it = s.fingers.find(p->finger);
    // A finger that ended this frame is still in the map but counts as up, so presence alone isn't
    // enough.
    const bool isDown = it != s.fingers.end() && !it->second.ended;
    if (p->finger == 0) s.hover = p->px;
    if (p->down == isDown) {  // no change of state: at most a move
      if (isDown) it->second.pos = p->px;
      return true;
    }
    // operator[] inserts false for a new finger, so the first edge passes. Press, release, press
    // fed together for one finger therefore take three frames: one edge each, with the rest left
    // in the queue.
    if (edged.fingers[p->finger]) return false;
    edged.fingers[p->finger] = true;
    if (p->down) {
      if (it != s.fingers.end()) s.fingers.erase(it);  // lifted last frame, down again now
      s.fingers[p->finger] = Finger{p->px, p->px, true, false};
    } else {
      it->second.pos = p->px;
      it->second.ended = true;
    }
    // Finger 0 also drives mouse button 0, so code reading the mouse and code reading touches see
    // the same press and release in the same frame.
    if (p->finger == 0) {
      s.mouseHeld[0] = p->down;
      (p->down ? s.mouseDown[0] : s.mouseUp[0]) = true;
    }
    return true;
  }
  if (const auto* m = std::get_if<MoveEvent>(&ev)) {
    if (m->finger == 0) s.hover = m->px;
    auto it = s.fingers.find(m->finger);
    // A finger lifted this frame keeps its release point, and a move of a finger that isn't down
    // creates no touch.
    if (it != s.fingers.end() && !it->second.ended) it->second.pos = m->px;
    return true;
  }
  if (const auto* b = std::get_if<ButtonEvent>(&ev)) {
    // Handing over to the pointer branch makes both event kinds share one edge slot and one Finger
    // entry, so slot 0 of `edged.buttons` stays unused.
    if (b->button == 0) return Apply(s, edged, PointerEvent{0, b->px, b->down});
    // Unknown buttons must return true: false would leave the event at the front of the queue and
    // hold up everything behind it forever.
    if (b->button < 0 || b->button >= kMouseButtons) return true;
    s.hover = b->px;
    if (s.mouseHeld[b->button] == b->down) return true;
    if (edged.buttons[b->button]) return false;
    edged.buttons[b->button] = true;
    s.mouseHeld[b->button] = b->down;
    (b->down ? s.mouseDown[b->button] : s.mouseUp[b->button]) = true;
    return true;
  }
  if (const auto* k = std::get_if<KeyEvent>(&ev)) {
    const int i = static_cast<int>(k->key);
    // The range test must come before the bitset is indexed, as operator[] doesn't check bounds.
    // It also discards Key::None, which is 0.
    if (i <= 0 || i >= kKeyCount || s.keyHeld[i] == k->down) return true;  // repeats are no edge
    if (edged.keys[i]) return false;
    edged.keys[i] = true;
    s.keyHeld[i] = k->down;
    (k->down ? s.keyDown : s.keyUp)[i] = true;
    return true;
  }
  if (const auto* t = std::get_if<TextEvent>(&ev)) {
    s.text += t->utf8;
    return true;
  }
  const auto& w = std::get<WheelEvent>(ev);
  // Steps of several events add up, 1 and 1 giving 2, while the position is that of the last one.
  // BeginFrame zeroes the sum but not the position, so the position means something only beside a
  // nonzero sum.
  s.wheel += w.steps;
  s.wheelPos = w.px;
  return true;
}

}  // namespace

//-----------------------------------------------------------------------------
// Reading
//-----------------------------------------------------------------------------
Vec2 Input::MousePosition() {
  return S().hover;
}

bool Input::GetMouseButton(int b) {
  return b >= 0 && b < kMouseButtons && S().mouseHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
  return b >= 0 && b < kMouseButtons && S().mouseDown[b];
}
bool Input::GetMouseButtonUp(int b) {
  return b >= 0 && b < kMouseButtons && S().mouseUp[b];
}

int Input::TouchCount() {
  return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int i) {
  const auto& t = S().touches;
  return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}

static bool KeyBit(const std::bitset<kKeyCount>& bits, Key k) {
  const int i = static_cast<int>(k);
  return i > 0 && i < kKeyCount && bits[i];
}
bool Input::GetKey(Key k) {
  return KeyBit(S().keyHeld, k);
}
bool Input::GetKeyDown(Key k) {
  return KeyBit(S().keyDown, k);
}
bool Input::GetKeyUp(Key k) {
  return KeyBit(S().keyUp, k);
}

// A script's tilt replaces the device's, and the shake is added to whichever is in use. Upright,
// even shaking frames read (1.5, -2.5, 0) and odd ones (-1.5, 0.5, 0), a change of 3 on both axes.
Vec3 Input::Acceleration() {
  const State& s = S();
  Vec3 a = s.scriptTiltSet ? s.scriptTilt : s.deviceTilt;
  if (s.shaking) {
    const float sign = (s.shakeFrames % 2 == 0) ? 1.f : -1.f;
    a += Vec3{kShakeSwing * sign, -kShakeSwing * sign, 0};
  }
  return a;
}

// The reference points into the shared state, and the next BeginFrame clears the string: copy it
// to keep it longer.
const std::string& Input::TypedText() {
  return S().text;
}
float Input::WheelDelta() {
  return S().wheel;
}
Vec2 Input::WheelPosition() {
  return S().wheelPos;
}

//-----------------------------------------------------------------------------
// Feeding
//-----------------------------------------------------------------------------
void Input::FeedPointer(int finger, Vec2 px, bool down) {
  S().queue.emplace_back(PointerEvent{finger, px, down});
}
void Input::FeedPointerMove(int finger, Vec2 px) {
  S().queue.emplace_back(MoveEvent{finger, px});
}
void Input::FeedMouseButton(int b, Vec2 px, bool down) {
  S().queue.emplace_back(ButtonEvent{b, px, down});
}
void Input::FeedKey(Key k, bool down) {
  S().queue.emplace_back(KeyEvent{k, down});
}
void Input::FeedText(std::string_view utf8) {
  // Stores its own copy, since the viewed characters may be gone by the time BeginFrame reads the
  // queue.
  if (!utf8.empty()) S().queue.emplace_back(TextEvent{std::string(utf8)});
}
void Input::FeedWheel(Vec2 px, float steps) {
  S().queue.emplace_back(WheelEvent{px, steps});
}

// The tilt setters bypass the queue and show in Acceleration at once. The device's value keeps
// being stored under a script's override, so ClearTilt returns to the latest reading.
void Input::SetDeviceTilt(Vec3 g) {
  S().deviceTilt = g;
}
void Input::SetTilt(Vec3 g) {
  S().scriptTilt = g;
  S().scriptTiltSet = true;
}
void Input::ClearTilt() {
  S().scriptTiltSet = false;
}

void Input::Shake(float seconds) {
  if (seconds <= 0) return;
  State& s = S();
  // Overlapping shakes don't add up; the later end wins. At time 10 a shake of 2 seconds ends at
  // 12, and one of 0.5 seconds asked for at 11 leaves that unchanged.
  s.shakeEnd = std::max(s.shakeEnd, Time::time + static_cast<double>(seconds));
}
bool Input::Shaking() {
  return S().shaking;
}

bool Input::HasPending() {
  return !S().queue.empty();
}

//-----------------------------------------------------------------------------
// Frames
//-----------------------------------------------------------------------------
void Input::SetPointerBlocked(bool on) {
  State& s = S();
  s.pointerBlocked = on;
  // Unblocking restores nothing: a finger held throughout is unknown until its next press, and its
  // late release is ignored because it already counts as up.
  if (!on) return;
  // Cleared here rather than in the next BeginFrame, so reads later in the current frame already
  // see no pointer. Keys, text and the hover point are left alone.
  s.fingers.clear();
  s.touches.clear();
  s.mouseHeld = {};
  s.mouseDown = {};
  s.mouseUp = {};
  s.wheel = 0;
}

bool Input::PointerBlocked() {
  return S().pointerBlocked;
}

bool Input::PressSwallowed() {
  return S().pressSwallowed;
}

// The order matters: last frame's edges are cleared, the queue is applied, and the touch list is
// then built from the result.
void Input::BeginFrame() {
  State& s = S();
  s.pressSwallowed = false;
  s.mouseDown = {};
  s.mouseUp = {};
  s.keyDown.reset();
  s.keyUp.reset();
  s.text.clear();
  s.wheel = 0;
  for (auto it = s.fingers.begin(); it != s.fingers.end();) {
    if (it->second.ended) {
      it = s.fingers.erase(it);
      continue;
    }
    // Taken before the events are applied, so the frame's delta covers all its moves together.
    it->second.prevPos = it->second.pos;
    it->second.began = false;
    ++it;
  }
  if (!multiTouchEnabled)  // turning it off lets go of every finger but the primary one
    for (auto it = s.fingers.begin(); it != s.fingers.end();)
      it = it->first != 0 ? s.fingers.erase(it) : std::next(it);

  EdgeSet edged;
  // An event is popped only after it was applied. A deferred one stays at the front and meets a
  // fresh EdgeSet next frame, so the queue keeps advancing.
  while (!s.queue.empty()) {
    if (!Apply(s, edged, s.queue.front())) break;
    s.queue.pop_front();
  }

  s.touches.clear();
  for (const auto& [id, f] : s.fingers) {
    Touch t;
    t.fingerId = id;
    t.position = f.pos;
    // A finger pressed at x 10 and moved to 14 within one frame reports position 14 and no delta.
    // Ended is tested before movement, so a lifted finger may carry a nonzero delta.
    t.deltaPosition = f.began ? Vec2{} : f.pos - f.prevPos;
    t.phase = f.began                       ? Touch::Phase::Began
              : f.ended                     ? Touch::Phase::Ended
              : (t.deltaPosition == Vec2{}) ? Touch::Phase::Stationary
                                            : Touch::Phase::Moved;
    s.touches.push_back(t);
  }

  const bool wasShaking = s.shaking;
  s.shaking = Time::time < s.shakeEnd - 1e-6;  // frame times summed in floats fall just short
  // Restarting at 0 makes a new shake begin with the positive sign, while an extended one keeps
  // alternating. With an end at 1.05, frames at 1.02 and 1.04 get counts 0 and 1, and 1.06 is
  // still.
  if (s.shaking) s.shakeFrames = wasShaking ? s.shakeFrames + 1 : 0;
}

void Input::Reset() {
  // multiTouchEnabled lives outside State, so it needs its own reset.
  S() = State{};
  multiTouchEnabled = false;
}

}  // namespace brimble
