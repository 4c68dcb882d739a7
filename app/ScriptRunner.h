// Runs a parsed input script against the running game: feeds the engine's input queue, steps
// frames through a host (the App, or a test's own loop) and checks expectations, reporting each
// failure with its file and line and going on to the end.
#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>

#include "app/Script.h"

namespace brimble {
class SceneObject;
}

namespace brimble::script {

// What the runner needs from the program around it.
class Host {
 public:
  virtual ~Host() = default;
  virtual void Frame() = 0;                 // runs exactly one frame
  virtual void SetFocus(bool focused) = 0;  // the application losing or regaining focus
  virtual void Quit() = 0;                  // quitting as a player would (the loop then stops)
  virtual bool Quitting() const = 0;        // the program is ending: no more frames will run
};

struct Result {
  int expectations = 0;  // expect commands run (one whose target is missing counts, as failed)
  int failures = 0;      // expect commands that did not hold
  int errors = 0;        // other commands that could not run (a tap on a missing target)
  bool quit = false;     // the script or the game ended the program
  bool Passed() const { return failures == 0 && errors == 0; }
  // "2 of 5 checks failed; 1 command could not run", or "all 5 checks held".
  std::string Summary() const;
};

class Runner {
 public:
  // Failures are written to `report`, one line each: "FILE:LINE: ...".
  Runner(Host& host, std::ostream& report);

  // Frames per second of game time the runner counts in (the headless App's fixed rate).
  static constexpr int kFramesPerSecond = 60;
  Result Run(const Script& script);

  // For the next Run only: saves a screenshot to `file` just before the script's last input
  // command (the move that solves a level), so the picture shows the puzzle about to be solved.
  void ScreenshotBeforeLastMove(std::filesystem::path file) { lastMoveShot_ = std::move(file); }
  static bool IsInput(Op op);  // commands that act as the player's hands or the device's sensors

  // The object a script target names: the first active object in tree order whose name is the
  // path, or whose last names match "A/B". With includeInactive, inactive objects count too
  // (for `expect hidden`). Null when there is none.
  static SceneObject* FindObject(const std::string& path, bool includeInactive);

 private:
  bool Step(const Command& c);  // runs the command's handler
  // The handlers (ScriptCommands.cpp); a handler reports its own failures.
  bool OnWait(const Command& c);
  bool OnFrames(const Command& c);
  bool OnTap(const Command& c);
  bool OnPress(const Command& c);
  bool OnRelease(const Command& c);
  bool OnMove(const Command& c);
  bool OnDrag(const Command& c);
  bool OnHold(const Command& c);
  bool OnTwo(const Command& c);
  bool OnLift(const Command& c);
  bool OnPinch(const Command& c);
  bool OnTilt(const Command& c);
  bool OnShake(const Command& c);
  bool OnKey(const Command& c);
  bool OnType(const Command& c);
  bool OnFocus(const Command& c);
  bool OnQuit(const Command& c);
  bool OnAds(const Command& c);
  bool OnExpectSetting(const Command& c);
  bool OnExpectShown(const Command& c);
  bool OnExpectText(const Command& c);
  bool OnExpectLog(const Command& c);
  bool OnScreenshot(const Command& c);
  bool OnLevel(const Command& c);
  bool Resolve(const Command& c, const Target& t, Vec2& out);
  void RunFrames(int n);
  void RunSeconds(float seconds);
  static int FramesFor(float seconds);
  void MovePointer(int finger, Vec2 from, Vec2 to, int frames);
  void PressAt(Vec2 a);
  void ReleaseAt(Vec2 p);
  void Fail(const Command& c, const std::string& what);
  bool Expect(const Command& c, bool ok, const std::string& expected, const std::string& found);
  bool StartLevel(const Command& c);
  bool CloseCover();
  void TapAt(Vec2 p);

  Host& host_;
  std::ostream& report_;
  Result result_;
  std::filesystem::path lastMoveShot_;
  Vec2 pointer_;          // where the primary pointer is, screen pixels
  bool held_ = false;     // the primary pointer is down
  bool twoDown_ = false;  // two fingers are down
  Vec2 second_;           // where the second finger is
};

}  // namespace brimble::script
