// The alternating sprite.
#include "game/level/UISpriteTween.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace brimble {

// Flips an image between two sprites on a timer that counts up. The step function keeps no state
// of its own: the caller owns the flag and the timer, as UISpriteTween does, passing the sprite
// that Awake captured as the origin.
void AlternateSprites(Image* image, const Sprite& origin, const Sprite& other, bool& change,
                      float& timer, float changeTime) {
  timer += Time::deltaTime;
  // The overshoot is dropped: with 0.2 s frames and a `changeTime` of 0.5, the flip comes at 0.6 s
  // and counting restarts from 0.
  if (timer <= changeTime) return;
  timer = 0;
  change = !change;
  if (image) image->SetSprite(change ? other : origin);
}

void UISpriteTween::Awake() {
  image = Object()->GetComponent<Image>();
  if (Image* i = image.get()) originSprite = i->GetSprite();
}

void UISpriteTween::Update() {
  AlternateSprites(image.get(), originSprite, changeSprite, change, timer, changeTime);
}

namespace {
const TypeRegistration<UISpriteTween> reg("UISpriteTween", [](auto& t) {
  t.Field("changeSprite", &UISpriteTween::changeSprite)
      .Field("changeTime", &UISpriteTween::changeTime);
});
}  // namespace

}  // namespace brimble
