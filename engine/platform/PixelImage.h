// Pixels of a PNG in memory, for checks on screenshots (tests, the automation's screen checks).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace brimble {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel
  // The pixel at x from the left and y from the top; transparent black outside the image.
  Rgba At(int x, int yFromTop) const;
};

// Reads a PNG (any format SDL_image reads). False, with `error`, when it cannot.
bool ReadImage(const std::filesystem::path& file, PixelImage& out, std::string* error = nullptr);

}  // namespace brimble
