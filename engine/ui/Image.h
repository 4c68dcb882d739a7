// Image: draws a sprite (SVG rasterised at the drawn size, or PNG) tinted by its colour, with an
// optional fill (Horizontal, Vertical or Radial360) for progress bars and countdown rings. A
// negative scale on the object mirrors it. Without a sprite it draws a plain tinted rectangle.
#pragma once
#include "engine/core/Assets.h"
#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace brimble {

enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<FillMethod> {
  static constexpr const char* type = "FillMethod";
  static constexpr EnumName<FillMethod> names[] = {{"Horizontal", FillMethod::Horizontal},
                                                   {"Vertical", FillMethod::Vertical},
                                                   {"Radial360", FillMethod::Radial360}};
};

class Image : public Extends<Image, Graphic> {
 public:
  // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  Sprite sprite;
  float fillAmount = 1;  // 0..1; below 1 only that part is drawn
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;    // Radial360 only
  bool preserveAspect = false;  // fit inside the rectangle, keeping proportions
  // Fill the whole rectangle keeping proportions, cropping the overflow evenly on both sides:
  // for backgrounds that must reach every edge of any screen without stretching. A covering
  // picture is drawn whole; fillAmount does not apply to it.
  bool cover = false;
  // Which point of a covering picture stays in view where it is cropped: (0.5, 0.5) crops evenly,
  // y 1 keeps its top edge, x 0 its left edge. For backgrounds with details painted near an edge
  // that a wider or taller screen would crop away or push under the HUD.
  Vec2 coverPivot{0.5f, 0.5f};

  void SetFillAmount(float f);
  float GetFillAmount() const { return fillAmount; }
  void SetSprite(Sprite s) { sprite = std::move(s); }
  const Sprite& GetSprite() const { return sprite; }

  void Populate(UiDrawContext& ctx) override;
};

}  // namespace brimble
