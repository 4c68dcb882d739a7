// The fading title letters.
#include "game/level/TitleTween.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace brimble {

// Starts a staggered fade over the letters each cycle and then flips the direction for the next.
void TitleTween::Update() {
  timer -= Time::deltaTime;
  if (timer >= 0) return;
  timer = 3;
  // Letter i waits i * 0.5 s, so the fifth starts at 2 s; an empty slot still uses up its delay.
  for (size_t i = 0; i < images.size(); ++i)
    if (Image* img = images[i].get())
      Tween::Fade(img, offset ? 1.f : 0.f, 0.1f).SetDelay(static_cast<float>(i) * 0.5f);
  offset = !offset;
}

namespace {
const TypeRegistration<TitleTween> reg("TitleTween",
                                       [](auto& t) { t.Field("images", &TitleTween::images); });
}

}  // namespace brimble
