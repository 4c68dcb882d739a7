// ShopItemUI: one cell of the shop: the skin's picture, one overlay per item state (level lock,
// video lock, price lock, in use, owned) and the click that equips, pays or plays a video.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "game/economy/ShopItemClass.h"
#include "game/framework/LBehaviour.h"

namespace brimble {

class Button;
class Image;
class SceneObject;
class Text;

class ShopItemUI : public Extends<ShopItemUI, LBehaviour> {
 public:
  // The item shown, in ShopManager::Instance->shopItems: that list is built once, in the
  // manager's creation step, and lives as long as the scene, so the address stays good.
  ShopItemClass* item = nullptr;
  Ref<SceneObject> levelLockGo, videoLockGo, priceLockGo, equipedGo, unLockGo;
  std::vector<Ref<SceneObject>> stateGos;  // the five overlays in ShopItemState order
  Ref<Text> priceText, levelText, videoText;
  Ref<Text> unlockText, selectText, inuseText;  // captions from the UI texts 5, 6 and 4
  Ref<Image> shopImage;
  Ref<Button> button;     // its click is bound to OnClick in the scene
  Ref<Image> videoState;  // video icon: white while a video can play, grey otherwise
  float timer = 0;        // seconds until the next video-availability check

  void Awake() override;   // stateGos and the captions
  void Update() override;  // the video icon, every 3 seconds

  // Shows `item_` (or the current item when null) with the overlay of its state.
  void UpdateInfo(ShopItemClass* item_);
  void ActiveState(int index);  // only stateGos[index] active
  void OnClick();
};

}  // namespace brimble
