// UiOffscreen: a software SDL renderer drawing into memory, for headless pictures of the UI
// (tests, tools, benchmarks). Needs no window and no video driver.
#pragma once
#include <cstdint>
#include <filesystem>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace brimble {

class UiOffscreen {
 public:
  UiOffscreen(int widthPx, int heightPx);  // also makes it the Device's screen size
  ~UiOffscreen();
  UiOffscreen(const UiOffscreen&) = delete;
  UiOffscreen& operator=(const UiOffscreen&) = delete;

  bool Ok() const { return renderer_ != nullptr; }
  SDL_Renderer* Renderer() const { return renderer_; }
  int Width() const { return w_; }
  int Height() const { return h_; }

  void Clear(Color c = {0, 0, 0, 1});
  void DrawUi();  // UiRenderer::Get().Draw on this target
  // The pixel at screen point (x, y), origin lower-left, y up, as 0xRRGGBB.
  uint32_t Pixel(int x, int y) const;
  bool SavePng(const std::filesystem::path& file) const;

 private:
  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace brimble
