// Feeds arbitrary bytes to the input-script parser: a script parses or fails with
// "FILE:LINE: what", never crashes, hangs or reads past what it was given. Includes are left to
// the files they name (the parser refuses those it cannot read).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  brimble::script::Script s;
  std::string error;
  if (brimble::script::Parse(text, "/nonexistent/fuzz.txt", s, error)) {
    for (const auto& c : s.commands) {
      // Every number a command carries is one the runner can turn into frames.
      if (!(c.seconds >= 0 && c.seconds <= 86400)) std::abort();
      (void)c.Where();
    }
  } else if (error.rfind("/nonexistent/", 0) != 0 || error.find(':') == std::string::npos) {
    std::abort();  // a failure names the file and the line
  }
  return 0;
}
