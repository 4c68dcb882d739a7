// The rating box.
#include "game/services/RateBoxUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/services/RateManager.h"

namespace brimble {

namespace {
// An unassigned label, or one already destroyed, is skipped, so a box template may leave out
// captions.
void SetCaption(const Ref<Text>& label, const std::string& caption) {
  if (Text* t = label.get()) t->SetText(caption);
}
// Without an animator the trigger is dropped. Hiding then has no effect, because the box is
// destroyed only when its hide animation calls Die.
void Trigger(const Ref<Animator>& animator, const char* name) {
  if (Animator* a = animator.get()) a->SetTrigger(name);
}
}  // namespace

// Meant for a freshly created box: it only ever switches the optional buttons off, so a later call
// with a caption does not bring a hidden one back.
RateBoxUI* RateBoxUI::SetUIText(const std::string& title, const std::string& message,
                                const std::string& optOut, const std::string& later,
                                const std::string& rate) {
  SetCaption(titleText, title);
  SetCaption(messageText, message);
  SetCaption(optOutText, optOut);
  SetCaption(laterText, later);
  SetCaption(rateText, rate);
  if (Button* b = rateButton.get()) b->SetInteractable(false);  // until a star is chosen
  if (optOut.empty())
    if (SceneObject* o = optOutButton.get()) o->SetActive(false);
  if (later.empty())
    if (SceneObject* o = laterButton.get()) o->SetActive(false);
  // Anchors on the parent's opposite corners with no offset and no extra size make the rectangle
  // equal to the parent's.
  if (UiRect* r = rectTrans.get()) {
    r->SetAnchors({0, 0}, {1, 1});
    r->SetAnchoredPosition({0, 0});
    r->SetSizeDelta({0, 0});
  }
  // The template's scale belongs to the box's content: it moves to the first child, never
  // above 1, and the stretched box itself stays at 1.
  SceneObject* o = Object();
  // The scale has to be read before the box is reset below. A template at 0.8 gives content at 0.8
  // inside a box at 1; one at 1.2 gives content at 1.
  const Vec3 scale = o->LocalScale();
  if (o->ChildCount() > 0) {
    SceneObject* content = o->Child(0);
    // The template's scale replaces the content's own scale, it does not multiply it. The x value
    // alone decides whether both x and y are brought down to 1.
    content->SetLocalScale(scale);
    if (scale.x > 1) content->SetLocalScale({1, 1, scale.z});
  }
  o->SetLocalScale({1, 1, scale.z});
  return this;
}

void RateBoxUI::Stars(int _rating) {
  // A rating out of range is reported and the earlier choice stays, colours included. Zero is
  // valid: it empties the stars and locks the rate button again.
  if (_rating < 0 || _rating > static_cast<int>(stars.size())) {
    Log::Error("RateBoxUI", "a rating of " + std::to_string(_rating) + " on " + Object()->Path() +
                                ", which has " + std::to_string(stars.size()) + " stars");
    return;
  }
  rating = _rating;
  if (Button* b = rateButton.get()) b->SetInteractable(rating > 0);
  // With a rating of 3 on five stars, indexes 0 to 2 are filled and 3 and 4 are empty. An
  // unassigned image is skipped but still counts as a star.
  for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    if (Image* star = stars[i].get()) star->SetColor(i < rating ? filledColor : emptyColor);
}

void RateBoxUI::Rate() {
  // The trigger only starts the hiding; the box lives on until Die, so its rating can still be
  // read for the manager.
  Trigger(showAnimator, "Hide");
  RateManager::Rate(rating);
}

void RateBoxUI::Later() {
  Trigger(showAnimator, "Hide");
}

void RateBoxUI::OptOut() {
  Trigger(showAnimator, "Hide");
}

void RateBoxUI::Show() {
  Trigger(showAnimator, "Show");
}

void RateBoxUI::Die() {
  Scene::Get().Destroy(Object());
}

namespace {
// Templates, button bindings and animations refer to these members by the quoted names, so
// renaming one here means changing them as well.
const TypeRegistration<RateBoxUI> reg("RateBoxUI", [](auto& t) {
  t.Field("rectTrans", &RateBoxUI::rectTrans)
      .Field("showAnimator", &RateBoxUI::showAnimator)
      .Field("titleText", &RateBoxUI::titleText)
      .Field("messageText", &RateBoxUI::messageText)
      .Field("optOutButton", &RateBoxUI::optOutButton)
      .Field("optOutText", &RateBoxUI::optOutText)
      .Field("laterButton", &RateBoxUI::laterButton)
      .Field("laterText", &RateBoxUI::laterText)
      .Field("rateButton", &RateBoxUI::rateButton)
      .Field("rateText", &RateBoxUI::rateText)
      .Field("stars", &RateBoxUI::stars)
      .Field("emptyColor", &RateBoxUI::emptyColor)
      .Field("filledColor", &RateBoxUI::filledColor)
      .Field("rating", &RateBoxUI::rating)
      .Method("Stars", &RateBoxUI::Stars)
      .Method("Rate", &RateBoxUI::Rate)
      .Method("Later", &RateBoxUI::Later)
      .Method("OptOut", &RateBoxUI::OptOut)
      .Method("Show", &RateBoxUI::Show)
      .Method("Die", &RateBoxUI::Die);
});
}  // namespace

}  // namespace brimble
