// Faults the game cannot run past, such as code asking for a controller or panel the scene does
// not have. Stop logs the error and throws StopError; the app's frame loop catches it and stops
// in order (App::Fail: the frame ends, the scene unloads, the program exits with the message), so
// a debug and a release build behave alike and no caller goes on with a null.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace brimble {

class StopError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Logs "<module>: error: <text>" and throws StopError with "<module>: <text>".
[[noreturn]] void Stop(std::string_view module, const std::string& text);

}  // namespace brimble
