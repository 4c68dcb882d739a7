// ObjectBaseBehaviour: base of the in-level components that need their level; the level hands
// itself to every one of them through Init when its copy is created. CompleteEventBehaviour fires
// an editor-bound list when the level is completed.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"

namespace brimble {

class LevelBehaviour;

class ObjectBaseBehaviour : public Extends<ObjectBaseBehaviour, Component> {
 public:
  // The level this component belongs to. An editor field so that parts copied inside a level
  // (a respawn) keep pointing at their level.
  Ref<LevelBehaviour> level;

  virtual void Init(LevelBehaviour* _level);  // keeps the level
  void Awake() override {}                    // creation step; empty in the base
};

class CompleteEventBehaviour : public Extends<CompleteEventBehaviour, ObjectBaseBehaviour> {
 public:
  EventList completeEvent;  // invoked when the level is completed

  virtual void CompleteEvent() { completeEvent.Invoke(); }
};

}  // namespace brimble
