// One flying coin of the reward fly-in.
#include "game/economy/CoinTween.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/framework/ZepKit.h"

namespace brimble {

namespace {
constexpr float kFadeSeconds = 0.3f;
const TypeRegistration<CoinTween> reg("CoinTween", [](auto&) {});
}  // namespace

void CoinTween::Awake() {
  index = Object()->SiblingIndex();
  image = Object()->GetComponent<Image>();
}

void CoinTween::Move(Vec3 startPos_, Vec3 endPos_, Vec3 targetPos_,
                     std::function<void()> returnAction_) {
  SceneObject* o = Object();
  // A coin still fading from the previous fly-in must not be switched off in mid-flight.
  Tween::Kill(o);
  if (!o->ActiveSelf()) o->SetActive(true);  // first activation runs the creation step
  if (!image) image = o->GetComponent<Image>();
  if (Image* i = image.get()) i->SetColor({1, 1, 1, 1});
  o->SetLocalScale({1, 1, 1});
  startPos = startPos_;
  endPos = endPos_;
  targetPos = targetPos_;
  returnAction = std::move(returnAction_);
  o->SetWorldPosition(startPos);
  timer = 0;
}

void CoinTween::Update() {
  if (timer == 1) return;
  SceneObject* o = Object();
  o->SetWorldPosition(ZepKit::GetBezierPos(timer, startPos, endPos, targetPos));
  timer = std::clamp(timer + Time::deltaTime * (1.f + 0.1f * static_cast<float>(index)), 0.f, 1.f);
  if (timer != 1) return;
  o->SetWorldPosition(targetPos);  // land on the counter, not one step short of it
  if (auto action = returnAction) action();
  Tween::Scale(o, 2.f, kFadeSeconds);
  Ref<SceneObject> self(o);
  if (Image* i = image.get())
    Tween::Color(i, {1, 1, 1, 0}, kFadeSeconds).OnComplete([self] {
      if (SceneObject* s = self.get()) s->SetActive(false);
    });
  else
    o->SetActive(false);
}

}  // namespace brimble
