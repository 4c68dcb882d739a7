// Physics: the fixed step of both worlds (3D on Bullet, 2D on Box2D) and the delivery of trigger
// and contact events after it. The frame runs Step once per fixed step (step 4, Engine.cpp).
#pragma once
#include <vector>

#include "engine/physics/PhysicsWorld3D.h"

namespace brimble {

namespace Physics {
inline constexpr float kGravity = 9.81f;  // world units per second², downward, both worlds

// One fixed step of `seconds` of game time: moves bodies placed by their objects, steps both
// worlds, writes dynamic bodies back to their objects, then delivers the events of the step.
void Step(float seconds);
// Drops both native worlds; registered bodies and volumes re-enter at the next step from where
// their objects are. Touching pairs are forgotten without exit events.
void Reset();

// The F3 view for level designers: outlines of every volume over the picture.
void SetShowVolumes(bool on);
bool ShowVolumes();
// Every volume of both worlds in world units (for the F3 view and tests).
std::vector<VolumeOutline> Outlines();
}  // namespace Physics

}  // namespace brimble
