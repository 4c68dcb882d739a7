// Input scripts: the parsed form of a script file and its parser. A script is parsed whole before
// any frame runs, so a malformed line anywhere stops the run before it starts.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace brimble::script {

// What a pointer command aims at: a scene object by name or path "A/B", or a screen point.
struct Target {
  bool isPoint = false;
  std::string path;              // object name or path, when !isPoint
  Vec2 point;                    // screen pixels, origin lower-left, y up, when isPoint
  std::string Describe() const;  // as the script wrote it: "StartBtn" or "@540,960"
};

enum class Op {
  Wait,
  Frames,
  Tap,
  Press,
  Release,
  Move,
  Drag,
  Hold,
  Two,
  Lift,
  Pinch,
  Tilt,
  Shake,
  Key,
  Type,
  FocusLost,
  FocusGained,
  Quit,
  Ads,
  ExpectSetting,
  ExpectVisible,
  ExpectHidden,
  ExpectText,
  ExpectLog,
  Screenshot,
  Level,
};

enum class AdsMode { Fill, NoFill, Fail };

struct Command {
  Op op = Op::Frames;
  std::string file;  // the file the line is in (included files keep their own name)
  int line = 0;      // 1-based
  Target a, b;       // first and second target
  bool hasSeconds = false;
  float seconds = 0;      // wait, move, drag, hold, pinch, shake
  int count = 0;          // frames N, level N (0 when the level is named)
  float pixels = 0;       // pinch distance
  bool pinchOut = false;  // pinch direction: true spreads the fingers
  Vec3 tilt;              // g
  int key = 0;            // engine Key value
  AdsMode ads = AdsMode::Fill;
  std::string name;  // setting key, screenshot file, level name
  std::string text;  // type text, expected value / text / log line
  std::string Where() const { return file + ":" + std::to_string(line); }
};

struct Script {
  std::string file;
  std::vector<Command> commands;
};

// Parses script text. `fileName` names the script in messages and is the base of `include`
// paths. On a malformed line, returns false with "FILE:LINE: what is wrong" in `error`.
bool Parse(std::string_view text, const std::string& fileName, Script& out, std::string& error);
// Reads and parses a script file (a missing file is an error naming it).
bool ParseFile(const std::filesystem::path& file, Script& out, std::string& error);

}  // namespace brimble::script
