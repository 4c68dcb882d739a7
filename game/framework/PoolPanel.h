// PoolPanel: the panel holding the fixed tick and cross pop-ups. A request shows the first one
// that is not in use; when all are in use it is dropped. The lists never grow.
#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/framework/UIPanel.h"
#include "game/level/FalseUI.h"
#include "game/level/TrueUI.h"

namespace brimble {

class PoolPanel : public Extends<PoolPanel, UIPanel> {
 public:
  std::vector<Ref<TrueUI>> trueList;     // the tick pop-ups
  std::vector<Ref<FalseUI>> falsesList;  // the cross pop-ups

  // `pos`: anchored position (x, y, UI units) when `anchor`, else world position.
  void ShowTrue(Vec3 pos, bool anchor);
  void ShowFalse(Vec3 pos, bool anchor);
};

}  // namespace brimble
