// Text geometry: one cached texture per (text, size, wrap width), placed by the alignment.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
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

namespace {
// No label shows more than a screenful; a runaway text (a megabyte of title from a damaged file)
// is drawn as its first part instead of as a picture of hundreds of megabytes.
constexpr std::size_t kMaxDrawnBytes = 16 * 1024;
// Pixels of the largest glyphs drawn: far above any screen's needs, far below what would make
// the font library allocate without end.
constexpr float kMaxPixels = 1024.f;

std::string_view Drawn(const std::string& text) {
  if (text.size() <= kMaxDrawnBytes) return text;
  std::size_t cut = kMaxDrawnBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole letters
  return std::string_view(text).substr(0, cut);
}
}  // namespace

void Text::Populate(UiDrawContext& ctx) {
  UiRect* r = Rect();
  if (!r || text.empty() || fontSize <= 0) return;
  const Color c = DrawColor();
  if (c.a <= 0) return;
  if (text.size() > kMaxDrawnBytes && !warnedLong_) {
    warnedLong_ = true;
    Log::Warn("UI", "the label " + Object()->Path() + " holds " + std::to_string(text.size()) +
                        " bytes of text; its first " + std::to_string(kMaxDrawnBytes) +
                        " are drawn");
  }
  // What is measured and drawn: the text itself, copied only when it must be cut.
  std::string cut;
  if (text.size() > kMaxDrawnBytes) cut = Drawn(text);
  const std::string& shown = cut.empty() ? text : cut;
  const UiRectArea area = r->Rect();
  const float k = ctx.PixelsPerUiUnit() * ctx.RasterScale();  // texture pixels per UI unit
  int px = int(std::lround(std::clamp(static_cast<float>(fontSize) * k, 1.f, kMaxPixels)));
  const int boxW = int(std::floor(area.width * k)), boxH = int(std::floor(area.height * k));
  const int wrapPx = wrap && boxW > 0 ? boxW : 0;
  if (shrinkToFit && boxW > 0 && boxH > 0) px = ctx.FitTextSize(shown, px, wrapPx, boxW, boxH);
  const UiTexture tex = ctx.TextTexture(shown, px, wrapPx, alignment);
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
