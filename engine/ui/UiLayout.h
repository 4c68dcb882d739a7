// The layout pass and the draw order, shared by the renderer and the event system: root canvases
// are fitted to the screen, every rect is synced with its transform, and every graphic is listed
// back to front with its screen placement and clip.
#pragma once
#include <vector>

#include "engine/ui/UiGeometry.h"

namespace brimble {

class Graphic;
class Canvas;

struct UiDrawItem {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;  // the draw group it belongs to
  UiAffine toScreen;         // own UI units to screen pixels (y up)
  bool clipped = false;
  UiRectArea clip;        // screen pixels (y up), when clipped
  float rasterScale = 1;  // 1, 2 or 4: rasterise scaled-up objects sharper
};

// Runs the layout pass and fills `out` back to front (canvases by sortingOrder, then tree order).
void CollectUi(std::vector<UiDrawItem>& out);

// Only the layout pass.
void LayoutUi();

// The frame's one layout and collection, in its drawing step, window or not, so that positions
// read by code next frame agree with the screen even in headless runs. The list it fills is what
// that step draws; it points into the live tree and is only good until the step ends.
void CollectFrameUi();
const std::vector<UiDrawItem>& FrameUi();
void ClearFrameUi();  // after the drawing step, and on Engine::Reset

long long UiLayoutPasses();  // layout passes run since start, collecting or not (budgets, tests)

}  // namespace brimble
