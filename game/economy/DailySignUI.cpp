// A day cell of the sign-in calendar.
#include "game/economy/DailySignUI.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace brimble {

namespace {
// Shows one calendar day in its cell: UpdateInfo copies the day, writes the reward and picks the
// picture for the day's state.
const TypeRegistration<DailySignUI> reg("DailySignUI", [](auto& t) {
  t.Field("backImg", &DailySignUI::backImg)
      .Field("coinValueText", &DailySignUI::coinValueText)
      .Field("dayText", &DailySignUI::dayText)
      .Field("gotSprite", &DailySignUI::gotSprite)
      .Field("toGetSprite", &DailySignUI::toGetSprite)
      .Field("lockSprite", &DailySignUI::lockSprite);
});
}  // namespace

void DailySignUI::UpdateInfo(const DailyClass& daily_) {
  daily = daily_;
  if (Text* t = coinValueText.get()) t->SetText("X " + std::to_string(daily.Reward()));
  Image* img = backImg.get();
  // The reward text above is set even when the cell has no picture; only the state's look is
  // skipped.
  if (!img) return;
  switch (daily.state) {
    case DailyRewradState::Lock:
      img->SetSprite(lockSprite);
      break;
    case DailyRewradState::ToGet:
      img->SetSprite(toGetSprite);
      break;
    case DailyRewradState::Got:
      Tween::Kill(img);  // a refresh during the fill starts it again
      // Emptied before the sprite changes, so the collected picture grows from nothing to full in
      // half a second.
      img->SetFillAmount(0);
      img->SetSprite(gotSprite);
      Tween::FillAmount(img, 1, 0.5f);
      break;
  }
}

}  // namespace brimble
