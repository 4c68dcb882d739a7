// AccelerationBehaviour: fires its list while the accelerometer reading passes a per-axis test.
// With more than one axis active, the last active axis in the order X, Y, Z decides.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/EventList.h"

namespace brimble {

class AccelerationBehaviour : public Extends<AccelerationBehaviour, Component> {
 public:
  enum class CompType {
    Equals = 0,   // within 0.1 of the target, strictly
    Greater = 1,  // at or above the target
    Less = 2,     // at or below the target
  };

  bool activeX = false;  // which axes are tested
  bool activeY = false;
  bool activeZ = false;
  CompType xCompareType = CompType::Equals;
  CompType yCompareType = CompType::Equals;
  CompType zCompareType = CompType::Equals;
  float targetX = 0;  // g
  float targetY = 0;
  float targetZ = 0;
  EventList accelerateEvent;  // the test passed this frame
  bool once = true;           // after firing, switch every axis off

  void Update() override;
  static bool Compare(float reading, CompType type, float target);
};

template <>
struct EnumNames<AccelerationBehaviour::CompType> {
  using C = AccelerationBehaviour::CompType;
  static constexpr const char* type = "AccelerationBehaviour.CompType";
  static constexpr EnumName<C> names[] = {
      {"Equals", C::Equals}, {"Greater", C::Greater}, {"Less", C::Less}};
};

}  // namespace brimble
