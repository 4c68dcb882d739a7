/*
 * Reads the renderer's current output into a temporary RGBA surface and writes that as a PNG, each
 * later step running only while ok holds, so error keeps the first failure and the surface is
 * freed on one path.
 */
#include "engine/platform/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

namespace brimble {

bool SaveRendererPng(SDL_Renderer* r, const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
  if (!ok) error = std::string("cannot read the screen: ") + SDL_GetError();
  if (ok && file.has_parent_path()) {
    std::error_code ec;
    // An existing folder makes this return false without an error, so ec is checked, not the
    // result.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
      error = "cannot create " + file.parent_path().string() + ": " + ec.message();
      ok = false;
    }
  }
  if (ok && IMG_SavePNG(s, file.string().c_str()) != 0) {
    error = std::string("cannot write the PNG: ") + IMG_GetError();
    ok = false;
  }
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace brimble
