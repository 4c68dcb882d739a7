/*
 * Carries a burst piece from launch to rest. ActiveThis sets size, gravity and push, then starts a
 * shrink tween whose completion calls Finish, which stills and recentres the piece and reports to
 * the effect. A piece without a body still shrinks and reports, so the effect's count can
 * complete.
 */
#include "game/framework/DestroyBase.h"

#include <random>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/framework/DestroyEffect.h"

namespace brimble {

namespace {
const TypeRegistration<DestroyBase> reg("DestroyBase",
                                        [](auto& t) { t.Field("rigi", &DestroyBase::rigi); });

std::mt19937& Dice() {
  static std::mt19937 dice{std::random_device{}()};
  return dice;
}
int Between(int lo, int hiExclusive) {
  // The distribution includes both ends, hence the minus one: Between(-200, 200) yields -200 to
  // 199.
  return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(Dice());
}
}  // namespace

Vec3 DestroyBase::RandomPush() {
  return {static_cast<float>(Between(-200, 200)), static_cast<float>(Between(-100, 250)),
          static_cast<float>(Between(-200, 200))};
}

float DestroyBase::RandomScale() {
  return std::uniform_real_distribution<float>(0.1f, 0.5f)(Dice());
}

void DestroyBase::Awake() {
  rigi = Object()->GetComponent<Rigidbody>();
  if (Rigidbody* b = rigi.get()) b->SetUseGravity(false);
}

void DestroyBase::ActiveThis(DestroyEffect* effect) {
  SceneObject* o = Object();
  Rigidbody* b = rigi.get();
  if (b) b->SetUseGravity(true);
  const float s = RandomScale();
  // Has to be set on each launch, because the previous run's tween left the scale at 0.
  o->SetLocalScale({s, s, s});
  if (b) b->AddForce(RandomPush(), ForceMode::Force);  // the body's default mode: over one step
  // The callback runs later, when the piece or its effect may be gone, so it holds handles and
  // tests them instead of keeping raw pointers.
  Ref<DestroyBase> self(this);
  Ref<DestroyEffect> owner(effect);
  Tween::Scale(o, 0.f, kShrinkSeconds).SetLink(this).OnComplete([self, owner] {
    if (DestroyBase* piece = self.get()) piece->Finish(owner.get());
  });
}

void DestroyBase::Finish(DestroyEffect* effect) {
  if (Rigidbody* b = rigi.get()) {
    b->SetUseGravity(false);
    b->SetVelocity({0, 0, 0});
  }
  Object()->SetLocalPosition({0, 0, 0});
  if (effect) effect->ChildComplete();
}

}  // namespace brimble
