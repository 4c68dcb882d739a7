// The window's size and full-screen state between runs, in a small file of its own in the data
// folder ("window.json"), apart from the game's settings store: it belongs to this desktop, not
// to the player's progress.
#pragma once
#include <filesystem>

namespace brimble {

struct WindowState {
  static constexpr const char* kFileName = "window.json";

  int width = 0;  // window points of the windowed size (not full screen); 0: none kept
  int height = 0;
  bool fullscreen = false;

  // What `folder` keeps; a missing or damaged file (logged) reads as nothing kept.
  static WindowState Load(const std::filesystem::path& folder);
  bool Save(const std::filesystem::path& folder) const;  // false (logged) if it cannot write
  bool Kept() const { return width > 0 && height > 0; }
};

}  // namespace brimble
