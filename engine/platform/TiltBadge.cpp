#include "engine/platform/TiltBadge.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/DesktopTilt.h"
#include "engine/input/Input.h"

namespace brimble {

void DrawTiltBadge(SDL_Renderer* r, int w, int h, const DesktopTilt& tilt) {
  if (tilt.Upright() && !Input::Shaking()) return;
  const float unit = std::max(10.f, w / 24.f);
  float cx = w - unit * 1.6f, cy = h * 0.5f;  // the right edge's middle: clear of HUDs and banners
  if (Input::Shaking()) cx += ((Time::frameCount % 2) ? 1 : -1) * unit * 0.25f;
  // Roll turns the outline on screen; pitch squashes it, as a phone seen tipping away.
  const float roll = -tilt.Roll() * kDeg2Rad;
  const float squash = std::max(0.15f, std::cos(tilt.Pitch() * kDeg2Rad));
  const float hw = unit * 0.8f, hh = unit * 1.4f * squash;
  const SDL_FPoint corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const float x = corners[i].x * std::cos(roll) - corners[i].y * std::sin(roll);
    const float y = corners[i].x * std::sin(roll) + corners[i].y * std::cos(roll);
    v[i].position = {cx + x, cy + y};
    v[i].color = {40, 44, 60, 220};
    v[i].tex_coord = {0, 0};
  }
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
  // The screen of the phone, a little inside the outline.
  for (int i = 0; i < 4; ++i) {
    v[i].position.x = cx + (v[i].position.x - cx) * 0.8f;
    v[i].position.y = cy + (v[i].position.y - cy) * 0.85f;
    v[i].color = {120, 200, 255, 230};
  }
  SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
  // A speaker bar at the phone's top edge, so that upside down reads differently from upright
  // (testers took the plain outline for a stray scrap when it had turned over).
  const SDL_FPoint bar[4] = {{-hw * 0.4f, -hh * 0.97f}, {hw * 0.4f, -hh * 0.97f},
                             {hw * 0.4f, -hh * 0.87f}, {-hw * 0.4f, -hh * 0.87f}};
  for (int i = 0; i < 4; ++i) {
    const float x = bar[i].x * std::cos(roll) - bar[i].y * std::sin(roll);
    const float y = bar[i].x * std::sin(roll) + bar[i].y * std::cos(roll);
    v[i].position = {cx + x, cy + y};
    v[i].color = {235, 240, 250, 255};
  }
  SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
}

}  // namespace brimble
