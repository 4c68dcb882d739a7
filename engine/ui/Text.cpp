// Text geometry: one cached texture per (text, size, wrap width), placed by the alignment.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<Text> reg("Text", [](auto& t) {
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("shrinkToFit", &Text::shrinkToFit)
      .Method("SetText", &Text::SetText);
});
}  // namespace

// Labels are dark grey unless the scene says otherwise: readable on the light panels.
Text::Text() {
  color = {0.2f, 0.2f, 0.2f, 1.f};
}

void Text::Populate(UiDrawContext& ctx) {
  UiRect* r = Rect();
  if (!r || text.empty() || fontSize <= 0) return;
  const Color c = DrawColor();
  if (c.a <= 0) return;
  const UiRectArea area = r->Rect();
  const float k = ctx.PixelsPerUiUnit() * ctx.RasterScale();  // texture pixels per UI unit
  int px = std::max(1, int(std::lround(fontSize * k)));
  const int boxW = int(std::floor(area.width * k)), boxH = int(std::floor(area.height * k));
  const int wrapPx = wrap && boxW > 0 ? boxW : 0;
  if (shrinkToFit && boxW > 0 && boxH > 0) px = ctx.FitTextSize(text, px, wrapPx, boxW, boxH);
  const UiTexture tex = ctx.TextTexture(text, px, wrapPx, alignment);
  if (!tex) return;
  const float w = tex.width / k, h = tex.height / k;
  const int col = int(alignment) % 3, row = int(alignment) / 3;
  const float x = col == 0   ? area.x
                  : col == 1 ? area.x + (area.width - w) * 0.5f
                             : area.x + area.width - w;
  const float y = row == 0   ? area.y + area.height - h
                  : row == 1 ? area.y + (area.height - h) * 0.5f
                             : area.y;
  ctx.AddQuad(tex, {x, y, w, h}, c);
}

}  // namespace brimble
