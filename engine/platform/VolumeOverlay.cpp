/*
 * Turns each physics volume into one connected line of screen points and draws it, while volumes
 * are shown. Points are laid out around the volume's centre, rotated, placed in the world, mapped
 * to the screen and flipped to SDL's downward y.
 */
#include "engine/platform/VolumeOverlay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/ui/UiCamera.h"

namespace brimble {

void DrawVolumeOutlines(SDL_Renderer* r, int h) {
  if (!Physics::ShowVolumes()) return;
  const std::vector<VolumeOutline> volumes = Physics::Outlines();
  std::vector<SDL_FPoint> line;
  for (const VolumeOutline& v : volumes) {
    line.clear();
    const float c = std::cos(v.rotationZ * kDeg2Rad), s = std::sin(v.rotationZ * kDeg2Rad);
    auto add = [&](float x, float y) {  // a point in the volume's own axes, world units
      // At 90 degrees c is 0 and s is 1, so the local point (1, 0) lands one unit above the
      // centre.
      const Vec2 world{v.center.x + x * c - y * s, v.center.y + x * s + y * c};
      const Vec2 px = UiSpace::WorldToScreen(world);
      line.push_back({px.x, static_cast<float>(h) - px.y});
    };
    if (v.round) {
      constexpr int kSides = 32;
      // The bound is inclusive so that the last point repeats the first and closes the circle.
      for (int i = 0; i <= kSides; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kSides;
        add(v.half.x * std::cos(a), v.half.x * std::sin(a));
      }
      add(0, 0);  // a spoke shows how the ball turns
    } else {
      add(-v.half.x, -v.half.y);
      add(v.half.x, -v.half.y);
      add(v.half.x, v.half.y);
      add(-v.half.x, v.half.y);
      // Back to the first corner, as SDL joins the points but does not close the shape.
      add(-v.half.x, -v.half.y);
    }
    if (v.trigger)
      SDL_SetRenderDrawColor(r, 255, 160, 40, 255);
    else
      SDL_SetRenderDrawColor(r, 80, 230, 120, 255);
    // Thicker on tall screens, so the outline reads on a phone-sized window and on a monitor.
    const int thick = std::max(1, h / 800);
    // A height of 1600 gives thick 2, so four copies shifted by 0 or 1 pixel each way; below that,
    // one.
    for (int dx = 0; dx < thick; ++dx)
      for (int dy = 0; dy < thick; ++dy) {
        std::vector<SDL_FPoint> shifted = line;
        for (SDL_FPoint& p : shifted) {
          p.x += static_cast<float>(dx);
          p.y += static_cast<float>(dy);
        }
        SDL_RenderDrawLinesF(r, shifted.data(), static_cast<int>(shifted.size()));
      }
  }
}

}  // namespace brimble
