// BenchMotion: circle, spin and a hue that walks with time.
#include "engine/ui/BenchMotion.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
// Places an element on a circle, turns it and cycles its tint, each worked out afresh from the
// absolute time rather than added up, so the frame rate does not alter the path. Awake records the
// centre that Update then offsets from.
const TypeRegistration<BenchMotion> reg("BenchMotion", [](auto& t) {
  t.Field("index", &BenchMotion::index)
      .Field("radius", &BenchMotion::radius)
      .Field("speed", &BenchMotion::speed)
      .Field("spin", &BenchMotion::spin);
});
}  // namespace

void BenchMotion::Awake() {
  if (UiRect* r = Object()->GetComponent<UiRect>()) home_ = r->AnchoredPosition();
}

void BenchMotion::Update() {
  const float t = float(Time::time);
  const float a = float(index) * 0.37f + t * speed;
  if (UiRect* r = Object()->GetComponent<UiRect>())
    r->SetAnchoredPosition(home_ + Vec2{std::cos(a), std::sin(a)} * radius);
  if (spin != 0) Object()->SetLocalEuler({0, 0, float(index) * 7.f + t * spin});
  if (Graphic* g = Object()->GetComponent<Graphic>()) {
    const float h = float(index) * 0.1f + t;
    // The sines sit about a third of a turn apart (2.1 of 6.28 radians), so the channels peak one
    // after another; colours stay within 0.2 to 1.
    g->SetColor({0.6f + 0.4f * std::sin(h), 0.6f + 0.4f * std::sin(h + 2.1f),
                 0.6f + 0.4f * std::sin(h + 4.2f), 0.75f + 0.25f * std::sin(h * 0.5f)});
  }
}

}  // namespace brimble
