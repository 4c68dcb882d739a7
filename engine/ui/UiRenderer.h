// UiRenderer: draws every canvas of the scene with an SDL renderer, once per frame in the Draw
// phase. Canvases in sortingOrder, elements in tree order, clipped by RectMask viewports;
// consecutive quads of one texture and clip go out as one SDL_RenderGeometry call, and sprites
// drawn at the same size share atlas pages. A window keeps its last picture in a texture and
// paints again only where something changed.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDamage.h"
#include "engine/ui/UiLayout.h"

struct SDL_Renderer;

namespace brimble {

class SceneObject;
class Graphic;

// One graphic of the prepared frame and the pixels it can touch (its clip included).
struct UiDrawnPiece {
  const Graphic* graphic = nullptr;  // only for comparing and looking up while it lives
  PixelRect bounds;                  // screen pixels, origin top-left, y down
};

struct UiDrawStats {
  int graphics = 0;    // graphics drawn last frame
  int batches = 0;     // SDL_RenderGeometry calls of the last frame sent to the screen
  int textures = 0;    // textures alive in the caches
  int rasterised = 0;  // sprites and texts rasterised since start
  // The last Repaint: whether it drew the whole picture, and how many areas and pixels it
  // painted (the whole screen counts as one area).
  bool repaintWhole = false;
  int repaintAreas = 0;
  long long repaintPixels = 0;
};

class UiRenderer {
 public:
  static UiRenderer& Get();
  ~UiRenderer();

  // Lays out and draws every canvas onto `r` (its output size is taken as the screen size).
  void Draw(SDL_Renderer* r);
  // Draws `items`, the frame's collected UI (FrameUi), onto `r`: Prepare, then Submit.
  void Draw(SDL_Renderer* r, const std::vector<UiDrawItem>& items);

  // The two halves of Draw, so that a frame can be built every time and sent to the screen only
  // when someone will see it. Prepare asks every graphic for its geometry and rasterises what
  // it needs, exactly as Draw would (the caches evolve the same whether or not the frame is
  // sent), but draws nothing. Collected again only when `r`'s output size is not the size the
  // layout used.
  void Prepare(SDL_Renderer* r, const std::vector<UiDrawItem>& items);
  // Sends the prepared frame to the renderer it was prepared for, all of it, over what is there.
  void Submit();
  // Sends the prepared frame to the screen by way of the kept frame: a texture of the screen's
  // size holding the last picture drawn. Only the areas where the prepared frame differs from
  // the one last marked presented (the bounds, before and after, of every graphic drawn
  // otherwise, and of the ones that came, went or changed places with another) are cleared and
  // drawn again, with everything that reaches into them, in order; the whole picture when
  // `whole` is set, when the kept frame is new or was drawn over since, when a texture was freed
  // since, or when the changes are too many or cover too much. Then the kept frame is copied
  // onto the screen. Where the renderer has no render targets, the screen is cleared and the
  // frame submitted whole.
  void Repaint(bool whole);
  // The screen keeps its pixels from one present to the next (the window system promised it):
  // the screen itself is then the kept frame, and Repaint copies nothing.
  void SetScreenKeeps(bool on);
  bool ScreenKeeps() const;
  // Something other than the UI was drawn on the screen since Repaint (an overlay): where the
  // screen is the kept frame, the next Repaint draws the whole picture.
  void ScreenDrawnOver();
  // Whether the prepared frame would put other pixels on the screen than the one last marked
  // presented: other geometry, colours, textures or clips, or any texture content made or
  // changed since (a changed label, a new sprite size). True before the first MarkPresented.
  bool ChangedSincePresented() const;
  // The prepared frame is what the screen now shows.
  void MarkPresented();

  // Frees every texture made for the current SDL renderer (call before destroying it) and
  // closes the fonts (call before TTF_Quit); both come back on the next Draw.
  void ReleaseDeviceResources();
  const UiDrawStats& Stats() const { return stats_; }
  // What the prepared frame draws, in draw order: the layout checks compare these.
  std::vector<UiDrawnPiece> DrawnPieces() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  UiRenderer();
  void SubmitAll();  // Submit, wherever the renderer draws now
  std::unique_ptr<Impl> impl_;
  UiDrawStats stats_;
};

// The font file every label uses: UiFont() of FontLookup.h.
std::string UiFontPath();

}  // namespace brimble
