// A component that destroys itself (or its object) in its creation step, outside a frame, where
// destruction is carried out at once: the scene must not touch it afterwards.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble {
namespace {

class SelfDestroyer : public Extends<SelfDestroyer, Component> {
 public:
  static inline bool wholeObject = false;
  void Awake() override {
    if (wholeObject)
      Scene::Get().Destroy(Object());
    else
      Scene::Get().Destroy(this);
  }
};
const TypeRegistration<SelfDestroyer> reg("TestSelfDestroyer", [](auto&) {});

TEST(CoreDestroyInAwake, ComponentOrObjectGoneAtOnceOutsideAFrame) {
  for (bool whole : {false, true}) {
    Scene::Get().Clear();
    SelfDestroyer::wholeObject = whole;
    SceneObject* o = Scene::Get().CreateObject("Host");
    Ref<SceneObject> host(o);
    auto made = std::make_unique<SelfDestroyer>();
    Ref<SelfDestroyer> c(made.get());  // taken before adding: the component is gone on return
    o->AddComponent(std::move(made));
    EXPECT_FALSE(c) << whole;
    EXPECT_EQ(static_cast<bool>(host), !whole);
    Scene::Get().Frame(1.f / 60.f);  // nothing of it is left queued for a first frame
  }
  Scene::Get().Clear();
}

}  // namespace
}  // namespace brimble
