// The skin-following background.
#include "game/level/BackGroundBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/economy/ShopManager.h"
#include "game/level/UISpriteTween.h"

namespace brimble {

// Shows a pair of pictures on the object's Image and swaps them over time. Awake caches the image
// and its sprite, Start binds OnSkinChange to the shop, whose calls replace the pair, and Update
// hands the pair with its flag and timer to AlternateSprites. OnDestroy must drop the binding,
// because the listener captures a raw this.
void BackGroundBehaviour::Awake() {
  image = Object()->GetComponent<Image>();
  if (Image* i = image.get()) originSprite = i->GetSprite();
}

void BackGroundBehaviour::Start() {
  // A firstBind switched off in the editor means no binding; clearing it first keeps a second
  // Start from adding a second listener.
  if (!firstBind) return;
  firstBind = false;
  if (ShopManager* shop = ShopManager::Instance.get())
    shop->BindEvent(this, [this](const Sprite& s, const Sprite& c) { OnSkinChange(s, c); });
}

void BackGroundBehaviour::Update() {
  AlternateSprites(image.get(), originSprite, changeSprite, change, timer, changeTime);
}

void BackGroundBehaviour::OnDestroy() {
  if (ShopManager* shop = ShopManager::Instance.get()) shop->ClearBind(this);
}

void BackGroundBehaviour::OnSkinChange(const Sprite& sprite, const Sprite& changesprite) {
  if (Image* i = image.get()) i->SetSprite(sprite);
  originSprite = sprite;
  changeSprite = changesprite;
  // Half a second is the default changeTime: the next frame already shows the other picture.
  timer = 0.5f;
  change = false;
}

namespace {
const TypeRegistration<BackGroundBehaviour> reg("BackGroundBehaviour", [](auto& t) {
  t.Field("firstBind", &BackGroundBehaviour::firstBind)
      .Field("changeTime", &BackGroundBehaviour::changeTime);
});
}  // namespace

}  // namespace brimble
