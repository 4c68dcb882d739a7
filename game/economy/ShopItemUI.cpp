// A shop cell: its overlay by state and what a tap does in each state.
#include "game/economy/ShopItemUI.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinManager.h"
#include "game/framework/StringClass.h"
#include "game/services/AdsController.h"

namespace brimble {

namespace {
// Draws one skin in the shop and turns a tap into the next step for it. UpdateInfo asks the item
// for its state, fills the text that state needs and switches on the one matching overlay. OnClick
// asks for the state again at the moment of the tap, then equips, buys or starts a video.
// Separately, Update polls whether a video can play and tints the icon.
const TypeRegistration<ShopItemUI> reg("ShopItemUI", [](auto& t) {
  t.Field("levelLockGo", &ShopItemUI::levelLockGo)
      .Field("videoLockGo", &ShopItemUI::videoLockGo)
      .Field("priceLockGo", &ShopItemUI::priceLockGo)
      .Field("equipedGo", &ShopItemUI::equipedGo)
      .Field("unLockGo", &ShopItemUI::unLockGo)
      .Field("priceText", &ShopItemUI::priceText)
      .Field("levelText", &ShopItemUI::levelText)
      .Field("videoText", &ShopItemUI::videoText)
      .Field("unlockText", &ShopItemUI::unlockText)
      .Field("selectText", &ShopItemUI::selectText)
      .Field("inuseText", &ShopItemUI::inuseText)
      .Field("shopImage", &ShopItemUI::shopImage)
      .Field("button", &ShopItemUI::button)
      .Field("videoState", &ShopItemUI::videoState)
      .Method("OnClick", &ShopItemUI::OnClick);
});

void SetText(const Ref<Text>& t, std::string s) {
  if (Text* label = t.get()) label->SetText(std::move(s));
}
}  // namespace

void ShopItemUI::Awake() {
  // The order must follow the values of ShopItemState, because UpdateInfo passes the state's
  // number as the index; a PriceLock of 2 has to find priceLockGo.
  stateGos = {levelLockGo, videoLockGo, priceLockGo, equipedGo, unLockGo};
  SetText(inuseText, StringClass::UI(4));
  SetText(unlockText, StringClass::UI(5));
  SetText(selectText, StringClass::UI(6));
}

void ShopItemUI::Update() {
  // The timer starts at 0, so the first frame with time elapsed checks at once, and later checks
  // wait out the 3 seconds.
  timer -= Time::deltaTime;
  if (timer >= 0) return;
  if (Image* icon = videoState.get())
    icon->SetColor(AdsController::IsVideoAvailable() ? Color{1, 1, 1, 1}
                                                     : Color{0.5f, 0.5f, 0.5f, 1});
  timer = 3;
}

void ShopItemUI::UpdateInfo(ShopItemClass* item_) {
  // Null keeps the item already shown, which lets a cell redraw itself after its item changed.
  if (item_) item = item_;
  if (!item) return;
  if (Image* img = shopImage.get()) img->SetSprite(item->ItemSprite());
  const ShopItemState state = item->State();
  switch (state) {
    case ShopItemState::LevelLock:
      SetText(levelText, "UNLOCK LEVEL\n" + std::to_string(item->unLockLevel));
      break;
    case ShopItemState::VideoLock:
      SetText(videoText, std::to_string(item->videoCount));
      break;
    case ShopItemState::PriceLock:
      SetText(priceText, std::to_string(item->price));
      break;
    case ShopItemState::Equiped:
    case ShopItemState::UnLock:
      break;
  }
  ActiveState(static_cast<int>(state));
}

void ShopItemUI::ActiveState(int index) {
  // An index outside the list turns every overlay off, and before Awake the list is empty, so
  // nothing is switched.
  for (size_t i = 0; i < stateGos.size(); ++i)
    if (SceneObject* o = stateGos[i].get()) o->SetActive(static_cast<int>(i) == index);
}

void ShopItemUI::OnClick() {
  if (!item) return;
  switch (item->State()) {
    case ShopItemState::UnLock:
      item->Equiped();
      break;
    case ShopItemState::PriceLock:
      if (CoinManager::coin() < item->price) {
        Log::Line("金币不足");
        return;
      }
      // No redraw is needed here: the purchase ends in ShopManager::SaveAndUpdate, which passes
      // the list to the panel.
      item->PriceClear();
      break;
    case ShopItemState::VideoLock:
      if (!AdsController::IsVideoAvailable()) return;
      // The callback holds a handle instead of a bare pointer, as the cell may be gone by the time
      // the video ends.
      AdsController::ShowVideo([self = Ref<ShopItemUI>(this)] {
        ShopItemUI* cell = self.get();
        if (!cell || !cell->item) return;
        cell->item->VideoComplete();
        // Needed while videos remain: VideoComplete then only saves, without updating the panel,
        // so the cell would keep showing the old count.
        cell->UpdateInfo(nullptr);
      });
      break;
    case ShopItemState::LevelLock:
    case ShopItemState::Equiped:
      break;
  }
}

}  // namespace brimble
