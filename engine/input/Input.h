// The player's input as one frame sees it: the pointer (the mouse is finger 0), the fingers, the
// keyboard, typed text, the wheel and the accelerometer. The platform's event pump and automation
// scripts feed events between frames; BeginFrame turns them into this frame's state and edges.
//
// [SECTION] keys  [SECTION] touches  [SECTION] reading  [SECTION] feeding
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace brimble {

//-----------------------------------------------------------------------------
// [SECTION] keys
//-----------------------------------------------------------------------------
enum class Key {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  Left,
  Right,
  Up,
  Down,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  Minus,
  Equals,
  Period,
  Comma,
  Slash,
  Count  // not a key: the number of entries
};

// Names as scripts write them: "A".."Z" (either case), "0".."9", "Space", "Return" (or "Enter"),
// "Escape" (or "Esc"), "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp",
// "PageDown", "Left", "Right", "Up", "Down", "F1".."F12", "LeftShift", "RightShift", "LeftCtrl",
// "RightCtrl", "LeftAlt", "RightAlt", "Minus", "Equals", "Period", "Comma", "Slash".
// Case-insensitive. False (and `out` untouched) for an unknown name.
bool KeyFromName(std::string_view name, Key& out);
const char* KeyName(Key k);  // the first name above; "None" for Key::None and Count

//-----------------------------------------------------------------------------
// [SECTION] touches
//-----------------------------------------------------------------------------
struct Touch {
  enum class Phase { Began, Moved, Stationary, Ended };
  int fingerId = 0;    // 0 is the mouse's left button or the first finger down
  Vec2 position;       // screen pixels, origin lower-left, y up
  Vec2 deltaPosition;  // movement since the previous frame, pixels
  Phase phase = Phase::Began;
};

class Input {
 public:
  //---------------------------------------------------------------------------
  // [SECTION] reading: the state of the current frame
  //---------------------------------------------------------------------------
  // Screen pixels, origin lower-left, y up: the primary pointer (finger 0, or the mouse hovering).
  static Vec2 MousePosition();
  static bool GetMouseButton(int b);      // b: 0 left (finger 0), 1 right, 2 middle; held now
  static bool GetMouseButtonDown(int b);  // went down in this frame
  static bool GetMouseButtonUp(int b);    // went up in this frame

  // Fingers down this frame plus those lifted in it (phase Ended), lowest finger id first.
  // Finger 0 is the mouse's left button. Only finger 0 is seen while multiTouchEnabled is false.
  static int TouchCount();
  static Touch GetTouch(int i);  // i in [0, TouchCount()); a default Touch otherwise

  static bool GetKey(Key k);      // held now
  static bool GetKeyDown(Key k);  // went down in this frame
  static bool GetKeyUp(Key k);    // went up in this frame

  // Units of gravity in the device's axes (x right, y up the screen, z out of the screen toward
  // the player). The default is the phone held upright in front of the player: (0, -1, 0); lying
  // flat face up it reads (0, 0, -1). Shaking adds to it.
  static Vec3 Acceleration();

  static const std::string& TypedText();  // UTF-8 text typed since the previous frame
  static float WheelDelta();    // wheel steps this frame, positive away from the player (up)
  static Vec2 WheelPosition();  // pointer position of the last wheel event this frame, pixels

  static inline bool multiTouchEnabled = false;  // the game turns it on at start

  //---------------------------------------------------------------------------
  // [SECTION] feeding, by the platform's event pump and by scripts, before a frame
  //---------------------------------------------------------------------------
  // Events are queued in order. BeginFrame applies them in order but at most one press or
  // release per button, finger or key per frame: a press and its release fed before one frame
  // show as a press in that frame and a release in the next, so no click is ever lost.
  static void FeedPointer(int finger, Vec2 px, bool down);  // finger 0 is mouse button 0
  static void FeedPointerMove(int finger, Vec2 px);         // finger 0 also moves the hover point
  static void FeedMouseButton(int b, Vec2 px, bool down);   // b 1 right, 2 middle (0 = finger 0)
  static void FeedKey(Key k, bool down);
  static void FeedText(std::string_view utf8);
  static void FeedWheel(Vec2 px, float steps);

  // The platform's own reading (sensor, or the desktop tilt keys), in g, device axes.
  static void SetDeviceTilt(Vec3 g);
  // A script's reading: overrides the device's until ClearTilt or Reset.
  static void SetTilt(Vec3 g);
  static void ClearTilt();
  // Adds a strong acceleration that changes direction every frame for `seconds` of game time
  // (Time::time), from the next frame on. Each shaking frame rises by 3 g on one axis.
  static void Shake(float seconds);
  static bool Shaking();  // whether the current frame is a shaking one

  // While blocked (a sheet drawn over the game), pointer, mouse and wheel input is swallowed:
  // nothing is held, fingers already down are let go without a release, and what is fed while
  // blocked is dropped, never replayed later. Keys still come through.
  static void SetPointerBlocked(bool on);
  static bool PointerBlocked();
  static bool PressSwallowed();  // a press was swallowed in this frame (a tap on the sheet)

  // Turns what was fed since the last frame into this frame's state, edges and touches.
  static void BeginFrame();
  // Back to no input at all: nothing held, nothing queued, upright, multi-touch off.
  static void Reset();

  // Whether events are still waiting for later frames (a script may step until none are).
  static bool HasPending();
};

}  // namespace brimble
