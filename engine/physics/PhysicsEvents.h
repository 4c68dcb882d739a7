// The callbacks the physics step delivers. They are collected while the world steps and handed
// out after it, so a handler may deactivate or destroy either object without upsetting the
// simulation.
#pragma once

namespace brimble {
class SceneObject;

// Delivered after the fixed step to every component of the object that implements the interface;
// `other` is the other object (its tag: other.Tag()). A handler may deactivate or destroy either
// object safely. Parameter names are left out of the empty defaults only to keep -Wextra quiet.
class ITriggerHandler {
 public:
  virtual ~ITriggerHandler() = default;
  virtual void OnTriggerEnter(SceneObject& /*other*/) {}
  virtual void OnTriggerExit(SceneObject& /*other*/) {}
};
class ICollisionHandler {
 public:
  virtual ~ICollisionHandler() = default;
  virtual void OnCollisionEnter(SceneObject& /*other*/) {}
  virtual void OnCollisionExit(SceneObject& /*other*/) {}
};
class ITrigger2DHandler {
 public:
  virtual ~ITrigger2DHandler() = default;
  virtual void OnTriggerEnter2D(SceneObject& /*other*/) {}
  virtual void OnTriggerExit2D(SceneObject& /*other*/) {}
};
class ICollision2DHandler {
 public:
  virtual ~ICollision2DHandler() = default;
  virtual void OnCollisionEnter2D(SceneObject& /*other*/) {}
  virtual void OnCollisionExit2D(SceneObject& /*other*/) {}
};

}  // namespace brimble
