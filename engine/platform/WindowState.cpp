// The window's remembered size and full-screen state.
#include "engine/platform/WindowState.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/files/Log.h"

namespace brimble {

namespace {
constexpr int kLargest = 16384;  // points; anything above is not a window a desktop can show
}

// The result is filled only after both sizes pass the range check, so a caller gets either a whole
// record or the defaults, for which Kept() is false.
WindowState WindowState::Load(const std::filesystem::path& folder) {
  WindowState s;
  const auto path = folder / kFileName;
  std::ifstream in(path);
  if (!in) return s;
  std::stringstream text;
  text << in.rdbuf();
  try {
    const auto j = nlohmann::json::parse(text.str());
    const int w = j.at("width").get<int>(), h = j.at("height").get<int>();
    // A width of 16384 passes and 16385 throws, landing in the same catch as bad JSON or a missing
    // key.
    if (w <= 0 || h <= 0 || w > kLargest || h > kLargest)
      throw std::runtime_error("size " + std::to_string(w) + "x" + std::to_string(h));
    s.width = w;
    s.height = h;
    s.fullscreen = j.value("fullscreen", false);
  } catch (const std::exception& e) {
    Log::Warn("App", path.string() + ": " + e.what() + "; the window opens at its default size");
    // A fresh value, not `s`: a "fullscreen" of the wrong type throws after width and height were
    // already copied.
    return WindowState{};
  }
  return s;
}

bool WindowState::Save(const std::filesystem::path& folder) const {
  const auto path = folder / kFileName;
  std::ofstream out(path, std::ios::trunc);
  out << nlohmann::json{{"width", width}, {"height", height}, {"fullscreen", fullscreen}}.dump()
      << "\n";
  // A failed open leaves the stream failed too, so this one test covers it.
  if (!out) {
    Log::Warn("App", "cannot write " + path.string());
    return false;
  }
  return true;
}

}  // namespace brimble
