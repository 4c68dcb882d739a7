// ShopPanel: the skin shop screen, a fixed grid of ShopItemUI cells (cell i shows item i) and a
// close button. Whoever opens it passes the action that brings their own screen back.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "game/economy/ShopItemClass.h"
#include "game/framework/UIPanel.h"

namespace brimble {

class SceneObject;
class ShopItemUI;

class ShopPanel : public Extends<ShopPanel, UIPanel> {
 public:
  std::vector<Ref<ShopItemUI>> itemUis;  // every cell below the panel (also inactive), tree order
  std::function<void()> hideReturn;      // runs whenever the panel hides
  Ref<SceneObject> red1, red2;           // "new" markers, hidden each time the shop opens

  void Awake() override;  // the panel's lists, then itemUis

  using UIPanel::Show;
  void Show(std::vector<ShopItemClass>& shopItems, std::function<void()> hideReturn_);
  // Refreshes cell i from items[i]. Cells beyond the items are a content fault: reported, left.
  void UpdateInfo(std::vector<ShopItemClass>& items);
  void LHide() override;   // deactivates the panel, then hideReturn
  void OnCloseBtnClick();  // feedback, then Hide()
};

}  // namespace brimble
