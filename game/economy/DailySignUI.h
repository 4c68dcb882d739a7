// DailySignUI: one day cell of the calendar: its reward ("X 2") and a picture per state; the
// collected days replay a fill each time the calendar is refreshed.
#pragma once
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/economy/DailyClass.h"

namespace brimble {

class Image;
class Text;

class DailySignUI : public Extends<DailySignUI, Component> {
 public:
  DailyClass daily;  // the day shown
  Ref<Image> backImg;
  Ref<Text> coinValueText;  // "X " and the reward
  Ref<Text> dayText;        // the day's caption; its text is the scene's
  Sprite gotSprite, toGetSprite, lockSprite;

  void UpdateInfo(const DailyClass& daily_);
};

}  // namespace brimble
