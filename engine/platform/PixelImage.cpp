// Loads an image file into plain RGBA bytes with SDL_image.
#include "engine/platform/PixelImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace brimble {

Rgba PixelImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // In an image 10 wide, (3, 2) is pixel 23 and starts at byte 92. The cast comes first so the
  // product is worked out in size_t, not int.
  const size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool ReadImage(const std::filesystem::path& file, PixelImage& out, std::string* error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    if (error) *error = file.string() + ": " + IMG_GetError();
    return false;
  }
  // RGBA32 fixes the order of bytes in memory, red first on any endianness, which is the order At
  // reads.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) {
    if (error) *error = file.string() + ": " + SDL_GetError();
    return false;
  }
  out.width = s->w;
  out.height = s->h;
  out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  // Row by row, since a surface's pitch may be wider than w * 4 while out.rgba holds no padding.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(out.rgba.data() + static_cast<size_t>(y) * s->w * 4,
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  SDL_FreeSurface(s);
  return true;
}

}  // namespace brimble
