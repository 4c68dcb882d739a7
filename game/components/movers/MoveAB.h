// MoveAB: patrols its UI object between two marker rectangles, one linear leg of `moveDur`
// seconds each way, mirrored on the way back when `isChangeDir` is set. Each leg reads the
// markers anew; the patrol lasts as long as the object.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class UiRect;

class MoveAB : public Extends<MoveAB, Component> {
 public:
  Ref<UiRect> flagA, flagB;  // the two end markers
  float moveDur = 3;         // seconds of one leg
  bool isChangeDir = true;   // mirror horizontally on the way back
  bool isStartMove = false;  // start patrolling on the first frame

  void Awake() override;  // takes its object's UI rectangle
  void Start() override;
  // Starts the patrol from flagA (jumps there first). Does nothing without both markers.
  void _MoveAB();

 private:
  void Back();
  void SetMirror(float x);  // horizontal scale to exactly x
  Ref<UiRect> rect_;
};

}  // namespace brimble
