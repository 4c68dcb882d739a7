// Tilt tests.
#include "game/components/triggers/AccelerationBehaviour.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"

namespace brimble {

// Reads the accelerometer once a frame, puts each active axis through Compare and invokes the list
// when the deciding axis passes. Compare is static and touches no state, so Update hands it the
// reading, mode and target of the axis. The active flags are the only state changed here, and they
// double as the switch that stops further firing.
bool AccelerationBehaviour::Compare(float reading, CompType type, float target) {
  switch (type) {
    case CompType::Greater:
      return reading >= target;
    case CompType::Less:
      return reading <= target;
    // Equals leaves the switch for the tolerance test below: with a target of 0.5, a reading of
    // 0.55 passes and 0.65 does not.
    case CompType::Equals:
      break;
  }
  return std::fabs(reading - target) < 0.1f;
}

void AccelerationBehaviour::Update() {
  if (!activeX && !activeY && !activeZ) return;
  const Vec3 a = Input::Acceleration();
  bool pass = false;
  // Each active axis overwrites pass instead of combining with it: if X passes and Z fails, both
  // active, the result is false.
  if (activeX) pass = Compare(a.x, xCompareType, targetX);
  if (activeY) pass = Compare(a.y, yCompareType, targetY);
  if (activeZ) pass = Compare(a.z, zCompareType, targetZ);
  if (!pass) return;
  accelerateEvent.Invoke();
  // With all three flags off, the early return at the top skips later frames before the sensor is
  // read; setting a flag again re-arms the test.
  if (once) activeX = activeY = activeZ = false;
}

namespace {
const TypeRegistration<AccelerationBehaviour> reg("AccelerationBehaviour", [](auto& t) {
  t.Field("activeX", &AccelerationBehaviour::activeX)
      .Field("activeY", &AccelerationBehaviour::activeY)
      .Field("activeZ", &AccelerationBehaviour::activeZ)
      .Field("xCompareType", &AccelerationBehaviour::xCompareType)
      .Field("yCompareType", &AccelerationBehaviour::yCompareType)
      .Field("zCompareType", &AccelerationBehaviour::zCompareType)
      .Field("targetX", &AccelerationBehaviour::targetX)
      .Field("targetY", &AccelerationBehaviour::targetY)
      .Field("targetZ", &AccelerationBehaviour::targetZ)
      .Field("accelerateEvent", &AccelerationBehaviour::accelerateEvent)
      .Field("once", &AccelerationBehaviour::once);
});
}  // namespace

}  // namespace brimble
