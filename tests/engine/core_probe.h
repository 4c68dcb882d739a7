// A component that records every lifecycle step it receives, for the engine's own tests.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/SceneObject.h"

namespace brimble::test {

// Every step of every probe, as "object:Step", in the order they ran.
std::vector<std::string>& Journal();
int CountOf(const std::string& entry);

class Probe : public Extends<Probe, Component> {
 public:
  // Editor fields, of every kind the loader and copying must handle.
  int number = 0;
  float speed = 1.5f;
  bool flag = false;
  std::string label;
  Vec2 point;
  Color tint;
  Ref<SceneObject> other;
  Ref<Probe> peer;
  std::vector<int> numbers;
  std::vector<Ref<SceneObject>> targets;
  std::vector<Ref<Probe>> peers;
  std::vector<bool> switches;
  Vec3 place;
  EventList onFire;
  StringEventList onText;
  // Not an editor field: copies must start from construction.
  int runtimeState = 0;
  // Set by a test to act during a step.
  std::function<void(Probe&)> onUpdate;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void _Fire() { Note("_Fire"); }
  void _Add(int n) {
    number += n;
    Note("_Add" + std::to_string(n));
  }
  void _Say(std::string s) {
    label = s;
    Note("_Say:" + s);
  }
  void _Toggle(bool b) {
    flag = b;
    Note(std::string("_Toggle:") + (b ? "1" : "0"));
  }
  void _Speed(float f) {
    speed = f;
    Note("_Speed");
  }

 private:
  void Note(const std::string& step);
};

}  // namespace brimble::test
