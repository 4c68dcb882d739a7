// Registry and template misses are programmer errors with one answer in every build: a checked
// stop (StopError, after the error line is logged) naming the class and where it was asked, and
// no state left half changed. Nothing here depends on NDEBUG, so a release build runs the same.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Stop.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/LazyTemplate.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/ui/Image.h"

namespace brimble::test {
namespace {

class Unlisted : public Extends<Unlisted, Component> {};  // never registered
class FirstHolder : public Extends<FirstHolder, Component> {};
class SecondHolder : public Extends<SecondHolder, Component> {};
const TypeRegistration<FirstHolder> reg("TestTwiceNamed", [](auto&) {});

// The message of the StopError `fn` raises, or "" when it returns.
template <class F>
std::string StopMessage(F&& fn) {
  try {
    fn();
  } catch (const StopError& e) {
    return e.what();
  }
  return "";
}

class Misses : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override { Engine::Get().Reset(); }
};

TEST_F(Misses, CopyingAnUnregisteredComponentStopsNamingItTheObjectAndTheCaller) {
  SceneObject original("Crate");
  original.AddChild("Lid")->AddComponent<Unlisted>();
  const size_t roots = Scene::Get().Roots().size();
  const int line = __LINE__ + 1;
  const std::string what = StopMessage([&] { Scene::Get().Instantiate(original); });
  EXPECT_NE(what.find("Crate/Lid"), std::string::npos) << what;
  EXPECT_NE(what.find("brimble::test::(anonymous namespace)::Unlisted is not registered"),
            std::string::npos)
      << what;
  EXPECT_NE(what.find("test_core_misses.cpp:" + std::to_string(line)), std::string::npos) << what;
  EXPECT_EQ(Scene::Get().Roots().size(), roots) << "nothing of the copy reached the scene";
  EXPECT_FALSE(StopMessage([&] { Scene::CloneDetached(original); }).empty());
}

TEST_F(Misses, ANameRegisteredTwiceStopsAndKeepsTheFirst) {
  const TypeInfo* first = TypeRegistry::Get().Find("TestTwiceNamed");
  ASSERT_NE(first, nullptr);
  const std::string what =
      StopMessage([] { TypeRegistry::Get().Add("TestTwiceNamed", typeid(SecondHolder)); });
  EXPECT_NE(what.find("\"TestTwiceNamed\" is registered twice"), std::string::npos) << what;
  EXPECT_NE(what.find("FirstHolder"), std::string::npos) << what;
  EXPECT_NE(what.find("SecondHolder"), std::string::npos) << what;
  // The entry every lookup holds is still the first one, alive (the sanitizers read it).
  EXPECT_EQ(TypeRegistry::Get().Find("TestTwiceNamed"), first);
  EXPECT_EQ(TypeRegistry::Get().Find(typeid(FirstHolder)), first);
  EXPECT_EQ(TypeRegistry::Get().Find(typeid(SecondHolder)), nullptr);
  EXPECT_EQ(first->name, "TestTwiceNamed");
}

TEST_F(Misses, ATemplateThatCannotBeLoadedStopsWhenUsedAsIfItWereThere) {
  Resources::SetRoot(BRIMBLE_ASSETS_DIR);
  LazyTemplate<Image> missing("prefabs/NoSuchPrefabHere");
  EXPECT_EQ(missing.get(), nullptr) << "asking whether it is there is no error";
  const std::string what = StopMessage([&] { missing->SetEnabled(false); });
  EXPECT_NE(what.find("\"prefabs/NoSuchPrefabHere\""), std::string::npos) << what;
  EXPECT_NE(what.find("brimble::Image"), std::string::npos) << what;
}

}  // namespace
}  // namespace brimble::test
