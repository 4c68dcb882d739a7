// Saves what a renderer has drawn as a PNG, pixel for pixel (the offscreen renderer's pictures
// are the same as a window's), making the file's folder when it is missing.
#pragma once
#include <filesystem>
#include <string>

struct SDL_Renderer;

namespace brimble {

// False with `error` naming what failed: reading the pixels, the folder or the file.
bool SaveRendererPng(SDL_Renderer* r, const std::filesystem::path& file, std::string& error);

}  // namespace brimble
