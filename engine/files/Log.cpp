// The diagnostic log's one sink: history, live captures, stderr and the optional log file.
#include "engine/files/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <unordered_set>

namespace brimble::Log {
namespace {

// A game left running for hours logs without end: the history keeps the latest lines in order and
// every distinct line once, so that "was this ever logged" still holds for the whole run while the
// memory it takes stays bounded by what the game can say, not by how long it has run.
constexpr std::size_t kRecentLines = 4096;
constexpr std::size_t kDistinctLines = 100000;  // beyond this, only the latest lines are known
// The log file of the data folder is started afresh past this size, the last one kept beside it.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

struct State {
  std::vector<std::string> history;  // the latest lines, oldest first (up to twice kRecentLines)
  std::unordered_set<std::string> seen;
  std::vector<Capture*> captures;
  std::FILE* file = nullptr;
  bool toStderr = true;
  bool verbose = false;
};

// Never destroyed: stores and services log from their destructors at exit, in whatever order
// the statics happen to go, and must not find the log already gone.
State& S() {
  static State* state = new State;
  return *state;
}

std::string Join(std::string_view module, std::string_view kind, std::string_view text) {
  std::string line;
  line.reserve(module.size() + kind.size() + text.size());
  line.append(module).append(kind).append(text);
  return line;
}

}  // namespace

void Line(std::string_view text) {
  detail::Write(detail::Kind::Info, text);
}

void detail::Write(Kind kind, std::string_view text) {
  State& s = S();
  // The newline rides along in the same buffer so that each sink gets the line in one write
  // (stderr is unbuffered; two writes could interleave with another process's output).
  std::string line;
  line.reserve(text.size() + 1);
  line.append(text).push_back('\n');
  // A run's everyday lines (a sound played, an ad shown) would bury what a person must read.
  if (s.toStderr && (s.verbose || kind != Kind::Info))
    std::fwrite(line.data(), 1, line.size(), stderr);
  if (s.file != nullptr) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    // Flushed per line: the log is most wanted after a crash, when a buffer would be lost.
    std::fflush(s.file);
  }
  line.pop_back();
  for (Capture* c : s.captures) c->lines_.push_back(line);
  if (s.seen.size() < kDistinctLines) s.seen.insert(line);
  s.history.push_back(std::move(line));
  if (s.history.size() >= 2 * kRecentLines)
    s.history.erase(s.history.begin(), s.history.begin() + kRecentLines);
}

void Warn(std::string_view module, std::string_view text) {
  detail::Write(detail::Kind::Warning, Join(module, ": warning: ", text));
}

void Error(std::string_view module, std::string_view text) {
  detail::Write(detail::Kind::Error, Join(module, ": error: ", text));
}

bool OpenFile(const std::filesystem::path& file) {
  CloseFile();
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) > kMaxFileBytes && !ec) {
    std::filesystem::path old = file;
    old += ".1";
    std::filesystem::rename(file, old, ec);
  }
  S().file = std::fopen(file.c_str(), "a");
  return S().file != nullptr;
}

void CloseFile() {
  State& s = S();
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
}

void SetStderr(bool on) {
  S().toStderr = on;
}

void SetVerbose(bool on) {
  S().verbose = on;
}

bool Verbose() {
  return S().verbose;
}

bool HasLine(std::string_view exact) {
  const auto& h = S().history;
  // Newest first: a script usually asks about something that just happened.
  return std::find(h.rbegin(), h.rend(), exact) != h.rend() ||
         S().seen.count(std::string(exact)) != 0;
}

const std::vector<std::string>& History() {
  return S().history;
}

void ClearHistory() {
  S().history.clear();
  S().seen.clear();
}

Capture::Capture() {
  S().captures.push_back(this);
}

Capture::~Capture() {
  auto& c = S().captures;
  // Not necessarily the last one: captures held by fixtures may end in any order.
  c.erase(std::find(c.begin(), c.end(), this));
}

bool Capture::Has(std::string_view exact) const {
  return std::find(lines_.begin(), lines_.end(), exact) != lines_.end();
}

std::size_t Capture::Count(std::string_view exact) const {
  return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), exact));
}

}  // namespace brimble::Log
