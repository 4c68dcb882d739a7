// Graphic base: registration, rectangle lookup and the drawn colour.
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
// Finds the rectangle a graphic draws in, adding one at Awake if absent, and combines its own
// colour with the look of a Button beside it.
const TypeRegistration<Graphic> reg("Graphic", [](auto& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
});
}  // namespace

UiRect* Graphic::Rect() const {
  return Object() ? Object()->GetComponent<UiRect>() : nullptr;
}

Color Graphic::DrawColor() const {
  Color c = color;
  if (const Button* b = Object()->GetComponent<Button>(); b && b->Enabled()) {
    // The factor goes into a copy, so color keeps its value and the tint returns after release.
    const Color k = b->Look();
    c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
  }
  return c;
}

void Graphic::Awake() {
  if (!Rect()) Object()->AddComponent<UiRect>();
}

}  // namespace brimble
