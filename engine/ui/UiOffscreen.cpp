// UiOffscreen: a memory surface with SDL's software renderer on it.
#include "engine/ui/UiOffscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRenderer.h"

namespace brimble {

UiOffscreen::UiOffscreen(int w, int h) : w_(w), h_(h) {
  // If either creation step fails, renderer_ stays null: Ok() reports it, and Clear and DrawUi do
  // nothing.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Canvas::SetScreenSize(w, h);
}

UiOffscreen::~UiOffscreen() {
  // Textures belong to the renderer: the caches must forget them before it goes.
  UiRenderer::Get().ReleaseDeviceResources();
  // The renderer draws into the surface's pixels, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void UiOffscreen::Clear(Color c) {
  if (!renderer_) return;
  // The casts truncate, so 0.5 becomes 127; components must lie in 0..1, as nothing clamps them.
  SDL_SetRenderDrawColor(renderer_, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255),
                         Uint8(c.a * 255));
  SDL_RenderClear(renderer_);
}

void UiOffscreen::DrawUi() {
  if (!renderer_) return;
  UiRenderer::Get().Draw(renderer_);
  // SDL may queue draw calls; presenting gets them into the surface before Pixel or SavePng reads
  // it.
  SDL_RenderPresent(renderer_);
}

uint32_t UiOffscreen::Pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  // Surface rows run top down: with a height of 100, y = 0 reads row 99.
  const int row = h_ - 1 - y;
  const auto* p =
      static_cast<const uint32_t*>(surface_->pixels) + ptrdiff_t{row} * (surface_->pitch / 4) + x;
  // Alpha is dropped, so black and a point outside both give 0.
  return *p & 0xFFFFFFu;
}

bool UiOffscreen::SavePng(const std::filesystem::path& file) const {
  return surface_ && IMG_SavePNG(surface_, file.string().c_str()) == 0;
}

}  // namespace brimble
