// A small phone outline at the right edge of the screen, turned as the desktop keys tilt the
// device and jittering while it shakes, so the player sees what the arrow keys and S are doing.
#pragma once

struct SDL_Renderer;

namespace brimble {

class DesktopTilt;

// Draws nothing while the device is upright and still. `w` and `h` are the output's pixels.
void DrawTiltBadge(SDL_Renderer* r, int w, int h, const DesktopTilt& tilt);

}  // namespace brimble
