// The F3 view: every physics volume outlined over the picture, for level designers. Solid
// volumes in green, triggers in orange.
#pragma once

struct SDL_Renderer;

namespace brimble {

// Draws the outlines when Physics::ShowVolumes() is on; `h` is the output height in pixels.
void DrawVolumeOutlines(SDL_Renderer* r, int h);

}  // namespace brimble
