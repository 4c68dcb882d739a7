// The panel base: creation step, show and hide, and the whole-panel scale and colour operations.
#include "game/framework/UIPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/framework/DelayExtend.h"

namespace brimble {

void UIPanel::Awake() {
  // Emptied first so that a repeated Awake does not list the same image or label twice, which
  // would start two tweens on it.
  imagelist.clear();
  textlist.clear();
  for (Image* i : Object()->GetComponentsInChildren<Image>(true)) imagelist.emplace_back(i);
  for (Text* t : Object()->GetComponentsInChildren<Text>(true)) textlist.emplace_back(t);
  Adapt();
}

void UIPanel::Init() {
  LBehaviour::Init();
}

void UIPanel::Show() {
  // The flag changes before the hook runs, so an LShow override that reads ShowIng() already sees
  // true. Hide follows the same order with false.
  showIng_ = true;
  LShow();
}

void UIPanel::Hide() {
  showIng_ = false;
  LHide();
}

void UIPanel::LShow() {
  Object()->SetActive(true);
}
void UIPanel::LHide() {
  Object()->SetActive(false);
}
void UIPanel::Adapt() {
  rect = Object()->GetComponent<UiRect>();
}

namespace {
bool Skipped(const Component* c, const std::string& except) {
  // An empty filter is tested first, so it skips nothing, not even an object whose name is empty.
  return !except.empty() && c->Object()->Name() == except;
}
}  // namespace

// Sets each object's local scale outright instead of multiplying it. Scales of nested objects
// therefore compound: at 0.5, a label inside an image appears at 0.25. References whose component
// is gone are passed over.
void UIPanel::UIToScale(Vec3 scale, const std::string& except) {
  for (auto& r : imagelist)
    if (Image* i = r.get(); i && !Skipped(i, except)) i->Object()->SetLocalScale(scale);
  for (auto& r : textlist)
    if (Text* t = r.get(); t && !Skipped(t, except)) t->Object()->SetLocalScale(scale);
}

void UIPanel::UIToColor(Color color, const std::string& except) {
  for (auto& r : imagelist)
    if (Image* i = r.get(); i && !Skipped(i, except)) i->SetColor(color);
  for (auto& r : textlist)
    if (Text* t = r.get(); t && !Skipped(t, except)) t->SetColor(color);
}

void UIPanel::UIToScaleTween(Vec3 scale, float timer, const std::string& except,
                             std::function<void()> complete) {
  for (auto& r : imagelist)
    if (Image* i = r.get(); i && !Skipped(i, except))
      Tween::Scale(i->Object(), scale, timer).SetUnscaled();
  for (auto& r : textlist)
    if (Text* t = r.get(); t && !Skipped(t, except))
      Tween::Scale(t->Object(), scale, timer).SetUnscaled();
  // The tweens run on unscaled time, the callback on game time: at half speed with timer 1, the
  // tweens end after 1 s and the callback comes after 2 s. Without a callback the delay slot is
  // not touched, so a pending delay survives.
  if (complete) DelayExtend::Delay(this, timer, std::move(complete));
}

void UIPanel::UIToColorTween(Color color, float timer, const std::string& except,
                             std::function<void()> complete) {
  for (auto& r : imagelist)
    if (Image* i = r.get(); i && !Skipped(i, except)) Tween::Color(i, color, timer).SetUnscaled();
  // The name filter is for images only: every label is tinted.
  for (auto& r : textlist)
    if (Text* t = r.get()) Tween::Color(t, color, timer).SetUnscaled();
  if (complete) DelayExtend::Delay(this, timer, std::move(complete));
}

namespace {
const TypeRegistration<UIPanel> reg("UIPanel", [](auto&) {});
}

}  // namespace brimble
