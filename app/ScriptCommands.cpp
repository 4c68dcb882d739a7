// The input-script commands, one handler each: the player's hands and the device's sensors fed
// through the engine's input queue, the program's own events, and the expectations.
#include <charconv>
#include <cmath>
#include <ostream>

#include "app/ScriptRunner.h"
#include "engine/core/FloatText.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/ui/Text.h"

namespace brimble::script {

namespace {

// Two fingers of a pinch start or end this far apart, around the target's centre: close enough to
// stay over a small picture, far enough apart to be two touches.
constexpr float kPinchGap = 60.f;

std::string FloatText(float v) {
  return FloatToText(v);
}

// Gives the text that `expect setting` compares. The comparison is by text and not by value: an
// int setting of 3 becomes "3" and does not match "3.0". The last line relies on the value being a
// string when it is neither an int nor a float; std::get throws for another type.
std::string ValueText(const SettingsStore::Value& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return FloatText(*f);
  return std::get<std::string>(v);
}

// The label an `expect text` reads: the target's own Text, else the first active one below it
// (a button whose caption is a child).
const Text* LabelOf(const SceneObject& o) {
  if (const Text* t = o.GetComponent<Text>()) return t;
  return o.GetComponentInChildren<Text>();
}

}  // namespace

bool Runner::OnWait(const Command& c) {
  RunSeconds(c.seconds);
  return true;
}

bool Runner::OnFrames(const Command& c) {
  RunFrames(c.count);
  return true;
}

// The primary finger down at a point (one frame runs), and up again where it is.
void Runner::PressAt(Vec2 a) {
  // Remembered so that `release`, which names no target, lifts the finger where it was last put,
  // and `move` starts from there.
  pointer_ = a;
  // The move comes first, so the pointer is already at the point when the press arrives. held_ is
  // left to the caller: OnPress sets it, while tap, drag and hold lift the finger themselves.
  Input::FeedPointerMove(0, a);
  Input::FeedPointer(0, a, true);
  host_.Frame();
}

void Runner::ReleaseAt(Vec2 p) {
  // Also brings pointer_ up to date after a drag, whose steps do not touch it.
  pointer_ = p;
  Input::FeedPointer(0, p, false);
  host_.Frame();
  held_ = false;
}

bool Runner::OnTap(const Command& c) {
  Vec2 a;
  if (!Resolve(c, c.a, a)) return false;
  // Down and up each get a frame of their own, so a tap takes two frames and the game sees both
  // states.
  PressAt(a);
  ReleaseAt(a);
  return true;
}

bool Runner::OnPress(const Command& c) {
  Vec2 a;
  if (!Resolve(c, c.a, a)) return false;
  PressAt(a);
  held_ = true;
  return true;
}

bool Runner::OnRelease(const Command& /*c*/) {
  ReleaseAt(pointer_);
  return true;
}

bool Runner::OnMove(const Command& c) {
  Vec2 a;
  if (!Resolve(c, c.a, a)) return false;
  // Starts from where the finger was left, not from an object. Without a time the whole way is
  // covered in one frame.
  MovePointer(0, pointer_, a, c.hasSeconds ? FramesFor(c.seconds) : 1);
  pointer_ = a;
  return true;
}

bool Runner::OnDrag(const Command& c) {
  Vec2 a, b;
  // Both targets are resolved before the finger goes down, so a missing second one leaves no
  // finger pressed. It also fixes the end point: if the second object moves during the drag, the
  // finger still goes to where it was.
  if (!Resolve(c, c.a, a) || !Resolve(c, c.b, b)) return false;
  PressAt(a);
  MovePointer(0, a, b, c.hasSeconds ? FramesFor(c.seconds) : 1);
  ReleaseAt(b);
  return true;
}

bool Runner::OnHold(const Command& c) {
  Vec2 a;
  if (!Resolve(c, c.a, a)) return false;
  PressAt(a);
  // The frames that press and release come on top of this time.
  RunSeconds(c.seconds);
  ReleaseAt(a);
  return true;
}

bool Runner::OnTwo(const Command& c) {
  Vec2 a, b;
  if (!Resolve(c, c.a, a) || !Resolve(c, c.b, b)) return false;
  pointer_ = a;
  second_ = b;
  // Both fingers are fed before the one frame runs, so the game sees them land together.
  Input::FeedPointerMove(0, a);
  Input::FeedPointer(0, a, true);
  Input::FeedPointer(1, b, true);
  host_.Frame();
  held_ = twoDown_ = true;
  return true;
}

bool Runner::OnLift(const Command& /*c*/) {
  Input::FeedPointer(0, pointer_, false);
  // The second finger is lifted if `two` put it down, so `lift` also ends a plain `press`.
  if (twoDown_) Input::FeedPointer(1, second_, false);
  host_.Frame();
  held_ = twoDown_ = false;
  return true;
}

bool Runner::OnPinch(const Command& c) {
  Vec2 a;
  if (!Resolve(c, c.a, a)) return false;
  // The pixels are the change in distance between the fingers, added to the gap. With 200 pixels,
  // "out" goes from 60 to 260 and "in" from 260 to 60.
  const float wide = kPinchGap + c.pixels;
  const float from = c.pinchOut ? kPinchGap : wide;
  const float to = c.pinchOut ? wide : kPinchGap;
  // At least one step, so that a pinch of zero seconds still changes the distance.
  const int frames = std::max(1, c.hasSeconds ? FramesFor(c.seconds) : 1);
  // The fingers lie on a level line, each half the distance from the centre.
  Vec2 half{from * 0.5f, 0};
  Input::FeedPointerMove(0, a - half);
  Input::FeedPointer(0, a - half, true);
  Input::FeedPointer(1, a + half, true);
  host_.Frame();
  // The press frame has shown the starting distance, so the steps begin at 1 and the last lands on
  // the end value: 60 to 260 in 4 frames gives 110, 160, 210 and 260. If the program quits midway,
  // the fingers are lifted at the last distance reached.
  for (int i = 1; i <= frames && !host_.Quitting(); ++i) {
    const float gap = from + (to - from) * static_cast<float>(i) / static_cast<float>(frames);
    half = {gap * 0.5f, 0};
    Input::FeedPointerMove(0, a - half);
    Input::FeedPointerMove(1, a + half);
    host_.Frame();
  }
  Input::FeedPointer(0, a - half, false);
  Input::FeedPointer(1, a + half, false);
  host_.Frame();
  // Finger 0 ended here, and a later `move` starts from it.
  pointer_ = a - half;
  held_ = twoDown_ = false;
  return true;
}

bool Runner::OnTilt(const Command& c) {
  // Runs no frame, so the game can first react in a frame that a later command runs.
  Input::SetTilt(c.tilt);
  return true;
}

bool Runner::OnShake(const Command& c) {
  // Started before the time runs, so the shake plays out before the next command.
  Input::Shake(c.seconds);
  RunSeconds(c.seconds);
  return true;
}

bool Runner::OnKey(const Command& c) {
  // Press and release are fed in separate frames, so the key is seen down for one frame.
  Input::FeedKey(static_cast<Key>(c.key), true);
  host_.Frame();
  Input::FeedKey(static_cast<Key>(c.key), false);
  host_.Frame();
  return true;
}

bool Runner::OnType(const Command& c) {
  Input::FeedText(c.text);
  host_.Frame();
  return true;
}

bool Runner::OnFocus(const Command& c) {
  host_.SetFocus(c.op == Op::FocusGained);
  host_.Frame();
  return true;
}

bool Runner::OnQuit(const Command& /*c*/) {
  host_.Quit();
  // Notes in the result that the script itself asked for the end.
  result_.quit = true;
  return true;
}

bool Runner::OnAds(const Command& c) {
  if (c.ads == AdsMode::Fail)
    DesktopAdNetwork::FailNextVideo();
  else
    DesktopAdNetwork::SetFill(c.ads == AdsMode::Fill ? DesktopAdNetwork::Fill::Always
                                                     : DesktopAdNetwork::Fill::Never);
  return true;
}

bool Runner::OnExpectSetting(const Command& c) {
  std::string found = "no such key";
  bool ok = false;
  for (const auto& [key, value] : SettingsStore::Get().All())
    if (key == c.name) {
      found = ValueText(value);
      // Compared before the quotes go on. They are there for the message, where they show an empty
      // value and set a real one apart from "no such key".
      ok = found == c.text;
      found = "'" + found + "'";
    }
  return Expect(c, ok, "setting " + c.name + " == '" + c.text + "'", found);
}

bool Runner::OnExpectShown(const Command& c) {
  // Visible when any object of that name is active; hidden when such objects exist and none is.
  const bool visible = FindObject(c.a.path, false) != nullptr;
  // The second search takes in inactive objects. Without it a misspelt name would pass every
  // `expect hidden`.
  if (!visible && !FindObject(c.a.path, true)) {
    Fail(c, "target '" + c.a.path + "' not found (no object of that name, active or not)");
    return false;
  }
  const bool want = c.op == Op::ExpectVisible;
  return Expect(c, visible == want, "'" + c.a.path + "' " + (want ? "visible" : "hidden"),
                visible ? "visible" : "hidden");
}

bool Runner::OnExpectText(const Command& c) {
  // Inactive objects are left out: text the player can't see does not count as shown.
  SceneObject* o = FindObject(c.a.path, false);
  if (!o) {
    Fail(c, "target '" + c.a.path + "' not found (no active object of that name)");
    return false;
  }
  const Text* label = LabelOf(*o);
  if (!label) {
    Fail(c, "'" + c.a.path + "' shows no text label");
    return false;
  }
  // The match is exact, and the parser has trimmed the blanks around the expected text.
  return Expect(c, label->text == c.text, "text '" + c.text + "' on '" + c.a.path + "'",
                "'" + label->text + "'");
}

bool Runner::OnExpectLog(const Command& c) {
  return Expect(c, Log::HasLine(c.text), "log line '" + c.text + "'", "no such line");
}

bool Runner::OnScreenshot(const Command& c) {
  std::string error;
  if (!Device::SaveScreenshot(c.name, &error)) {
    Fail(c, "screenshot '" + c.name + "' not saved: " + error);
    return false;
  }
  return true;
}

bool Runner::OnLevel(const Command& c) {
  return StartLevel(c);
}

}  // namespace brimble::script
