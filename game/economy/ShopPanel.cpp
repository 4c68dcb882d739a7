// The shop screen: opening with the caller's return action and refreshing the cells.
#include "game/economy/ShopPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "game/audio/SFXManager.h"
#include "game/audio/VibratorManager.h"
#include "game/economy/ShopItemUI.h"

namespace brimble {

namespace {
const TypeRegistration<ShopPanel> reg("ShopPanel", [](auto& t) {
  t.Field("red1", &ShopPanel::red1)
      .Field("red2", &ShopPanel::red2)
      .Method("OnCloseBtnClick", &ShopPanel::OnCloseBtnClick);
});
}  // namespace

void ShopPanel::Awake() {
  UIPanel::Awake();
  itemUis.clear();
  for (ShopItemUI* c : Object()->GetComponentsInChildren<ShopItemUI>(true)) itemUis.emplace_back(c);
}

// The action replaces whatever an earlier opening left, and an empty one is accepted because LHide
// tests it. The panel is shown before its cells are refreshed.
void ShopPanel::Show(std::vector<ShopItemClass>& shopItems, std::function<void()> hideReturn_) {
  if (SceneObject* r = red1.get()) r->SetActive(false);
  if (SceneObject* r = red2.get()) r->SetActive(false);
  hideReturn = std::move(hideReturn_);
  Show();
  UpdateInfo(shopItems);
}

// The shorter list sets the range: 9 cells and 7 items refresh cells 0 to 6 and log an error,
// while 7 cells and 9 items refresh all seven cells and leave items 7 and 8 without one, with no
// message.
void ShopPanel::UpdateInfo(std::vector<ShopItemClass>& items) {
  if (itemUis.size() > items.size())
    Log::Error("ShopPanel", std::to_string(itemUis.size()) + " cells for " +
                                std::to_string(items.size()) +
                                " items; the extra cells stay as they are");
  for (size_t i = 0; i < itemUis.size() && i < items.size(); ++i)
    if (ShopItemUI* cell = itemUis[i].get()) cell->UpdateInfo(&items[i]);
}

void ShopPanel::LHide() {
  UIPanel::LHide();
  // Calls a copy, because the action may open the shop again and so assign hideReturn while it is
  // still running.
  if (auto action = hideReturn) action();
}

void ShopPanel::OnCloseBtnClick() {
  VibratorManager::Trigger(1);
  SFXManager::Play(0);
  Hide();
}

}  // namespace brimble
