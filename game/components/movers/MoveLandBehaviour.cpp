/*
 * Drives a strip of ground with a physics force and lengthens it as it travels. Each frame pushes
 * the body, limits its x velocity, then compares the strip's local x with a threshold set by
 * moveIndex. Adding a segment advances both moveIndex and lastBehaviour, which together fix when
 * and where the next one appears.
 */
#include "game/components/movers/MoveLandBehaviour.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiRect.h"

namespace brimble {

namespace {
const TypeRegistration<MoveLandBehaviour> reg("MoveLandBehaviour", [](auto& t) {
  t.Field("segmentTemplate", &MoveLandBehaviour::segmentTemplate)
      .Field("lastBehaviour", &MoveLandBehaviour::lastBehaviour)
      .Field("moveIndex", &MoveLandBehaviour::moveIndex)
      .Field("moveDir", &MoveLandBehaviour::moveDir)
      .Field("speed", &MoveLandBehaviour::speed)
      .Field("maxSpeed", &MoveLandBehaviour::maxSpeed)
      .Field("rigi", &MoveLandBehaviour::rigi)
      .Method("_Move", &MoveLandBehaviour::_Move)
      .Method("_ResetLand", &MoveLandBehaviour::_ResetLand);
});
}  // namespace

void MoveLandBehaviour::Awake() {
  rigi = Object()->GetComponent<Rigidbody>();
}

void MoveLandBehaviour::_Move() {
  Rigidbody* body = rigi.get();
  if (!missing_.Check(body != nullptr, *this, "physics body")) return;
  body->AddForce(moveDir * (Time::deltaTime * speed), ForceMode::Force);
  const Vec3 v = body->Velocity();
  // The cap carries a sign: moving left with maxSpeed -3, a velocity of -3.5 is set back to -3.
  // With moveDir.x at 0 there is no cap.
  if ((moveDir.x > 0 && v.x > maxSpeed) || (moveDir.x < 0 && v.x < maxSpeed))
    body->SetVelocity({maxSpeed, v.y, 0});
  // Travel and spacing are UI units; the transform is in world units (UI / 100).
  SceneObject* o = Object();
  // With moveIndex 1 the threshold is -350 UI units, a local x of -3.5; with 2 it is -700. At most
  // one segment is added per frame.
  if (o->LocalPosition().x * UiRect::kUnitsPerWorld < static_cast<float>(moveIndex) * -kStep) {
    SceneObject* last = lastBehaviour.get();
    if (!missing_.Check(segmentTemplate && last, *this, "segment template or last segment")) return;
    SceneObject* copy = Scene::Get().Instantiate(*segmentTemplate, o);
    copy->SetLocalPosition(last->LocalPosition() + Vec3{kSpacing / UiRect::kUnitsPerWorld, 0, 0});
    lastBehaviour = copy;
    ++moveIndex;
  }
}

void MoveLandBehaviour::_ResetLand() {
  // As moveIndex stays, a strip reset at moveIndex 4 adds nothing until it has travelled 1400
  // units again.
  Object()->SetLocalPosition({0, 0, 0});
}

}  // namespace brimble
