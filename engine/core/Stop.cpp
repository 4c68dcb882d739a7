/*
 * Logs before throwing, so the error is recorded wherever StopError is caught.
 */
#include "engine/core/Stop.h"

#include "engine/files/Log.h"

namespace brimble {

void Stop(std::string_view module, const std::string& text) {
  Log::Error(module, text);
  throw StopError(std::string(module) + ": " + text);
}

}  // namespace brimble
