// What a Graphic may ask of the renderer while it is being drawn: its placement on the screen,
// textures for sprites and texts, and geometry. Implemented by UiRenderer; SDL stays out.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/ui/UiGeometry.h"

struct SDL_Texture;

namespace brimble {

class SceneObject;
class UiRenderer;
enum class TextAnchor;

// Same layout as SDL_Vertex (checked where both are visible): screen pixels with y down.
struct UiVertex {
  float x, y;
  uint8_t r, g, b, a;
  float u, v;
};

struct UiTexture {
  SDL_Texture* texture = nullptr;        // null: nothing to draw
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // region of the texture (atlas entries are a part)
  int width = 0, height = 0;             // pixel size of the region
  explicit operator bool() const { return texture != nullptr; }
};

class UiDrawContext {
 public:
  UiDrawContext(UiRenderer& r, const SceneObject& o, const UiAffine& toScreen, float pxPerUi,
                float rasterScale)
      : renderer_(r),
        object_(o),
        toScreen_(toScreen),
        pxPerUi_(pxPerUi),
        rasterScale_(rasterScale) {}

  const SceneObject& Object() const { return object_; }
  const UiAffine& ToScreen() const { return toScreen_; }  // own UI units -> pixels, y up
  float PixelsPerUiUnit() const { return pxPerUi_; }      // canvas scale factor
  float RasterScale() const { return rasterScale_; }      // extra sharpness for scaled-up objects

  // A sprite rasterised at widthPx x heightPx (SVG) or as stored (PNG); empty when missing.
  UiTexture SpriteTexture(const Sprite& s, int widthPx, int heightPx);
  // Natural size of a sprite in its own units (SVG width/height or viewBox, PNG pixels).
  Vec2 SpriteNaturalSize(const Sprite& s);
  // A text rasterised in white; wrapPx 0 means one line per explicit line break.
  UiTexture TextTexture(const std::string& text, int sizePx, int wrapPx, TextAnchor align);
  // Size the text would have, without creating a texture.
  Vec2 MeasureText(const std::string& text, int sizePx, int wrapPx);
  // The largest size up to sizePx at which the text fits boxW x boxH pixels (cached).
  int FitTextSize(const std::string& text, int sizePx, int wrapPx, int boxW, int boxH);

  // A textured (or, with an empty texture, plain) quad over `local` (own UI units) with the
  // texture region's uv rectangle.
  void AddQuad(const UiTexture& t, const UiRectArea& local, Color c, float u0, float v0, float u1,
               float v1);
  void AddQuad(const UiTexture& t, const UiRectArea& local, Color c) {
    AddQuad(t, local, c, 0, 0, 1, 1);
  }
  // A convex polygon as a fan around its first point; uvs are 0..1 in the texture's region.
  void AddFan(const UiTexture& t, const Vec2* localPts, const Vec2* uvs, int count, Color c);

 private:
  UiRenderer& renderer_;
  const SceneObject& object_;
  UiAffine toScreen_;
  float pxPerUi_;
  float rasterScale_;
};

}  // namespace brimble
