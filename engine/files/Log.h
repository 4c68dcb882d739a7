// The diagnostic log: lines for the developer (the data folder's brimble.log, and standard error
// for warnings and errors, or for every line when verbose), never shown to the player. Scripts and
// tests read back what was logged through the history.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Main thread only: there is no lock, so a line costs a string copy per reader and one write
// per sink.
namespace brimble::Log {

void Line(std::string_view text);                            // as given, e.g. "LevelCompleted"
void Warn(std::string_view module, std::string_view text);   // "<module>: warning: <text>"
void Error(std::string_view module, std::string_view text);  // "<module>: error: <text>"

// Also appends every later line to file (created if missing); false if it cannot be opened. A
// file grown past 4 MiB is moved to FILE.1 first (replacing an older one), so the data folder's
// log never fills a disk.
bool OpenFile(const std::filesystem::path& file);
void CloseFile();         // stops writing to the file opened by OpenFile
void SetStderr(bool on);  // echo lines to stderr (on by default)
// Which lines stderr gets: warnings and errors only (the default), or every line (verbose). The
// file, the history and the captures always get every line.
void SetVerbose(bool on);
bool Verbose();

// Whether this exact line was logged since start or the last ClearHistory (of a run with more
// than 100,000 distinct lines, the later ones only while they are among the latest lines).
bool HasLine(std::string_view exact);
// The latest lines since start or ClearHistory, oldest first: at least the last 4096, at most
// twice that, so a long run's log does not grow in memory.
const std::vector<std::string>& History();
void ClearHistory();                        // forgets the history (live Captures keep theirs)

namespace detail {
enum class Kind { Info, Warning, Error };
void Write(Kind kind, std::string_view text);  // every line goes through here
}  // namespace detail

// Collects the lines logged while it is alive. Captures nest: each one sees every line logged
// during its own lifetime, whatever other captures exist.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }  // since construction
  bool Has(std::string_view exact) const;           // whether this exact line was logged
  std::size_t Count(std::string_view exact) const;  // how many times this exact line was logged

 private:
  friend void detail::Write(detail::Kind kind, std::string_view text);
  std::vector<std::string> lines_;
};

}  // namespace brimble::Log
