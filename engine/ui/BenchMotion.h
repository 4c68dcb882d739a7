// BenchMotion: moves, turns and recolours its UI element every frame, so the drawing benchmark
// scene exercises what a busy screen does (new positions, angles and tints each frame).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace brimble {

class BenchMotion : public Extends<BenchMotion, Component> {
 public:
  int index = 0;       // phase offset, so copies move differently
  float radius = 60;   // UI units of the circle it moves on
  float speed = 1.5f;  // radians per second around the circle
  float spin = 90;     // degrees per second; 0 keeps it upright

  void Awake() override;
  void Update() override;

 private:
  Vec2 home_;
};

}  // namespace brimble
