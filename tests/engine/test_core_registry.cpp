// Every registered component type: it can be made from its name, each editor field reads back
// what it prints (so a scene file can always say what a component holds), and its place in the
// type chain matches the C++ class.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <pugixml.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace brimble::test {
namespace {

// A value of each field kind that differs from the usual defaults, in the form the printer writes
// it. A new kind needs a line here: the round trip below refuses kinds it has no sample for.
const std::map<std::string, std::string>& SampleOfKind() {
  static const std::map<std::string, std::string> samples = {
      {"bool", "true"},
      {"int", "-7"},
      {"float", "2.5"},
      {"text", "a b, c"},
      {"Vec2", "1.5,-2"},
      {"Vec3", "1.5,-2,3"},
      {"Color", "#336699cc"},
      {"Sprite", "art/sample"},
      {"AudioClip", "sounds/sample"},
      {"TextAsset", "Xml/sample"},
      {"AnimationClip", "Show next=Idle: scale 0:0 0.5:1, event 0.5:OnShown"},
      {"RigidbodyConstraints", "FreezePositionZ|FreezeRotationX"},
      {"template<Component>", "prefab:prefabs/LevelHud"},
  };
  return samples;
}

// Builds a holder with a child carrying two components of the type a reference field points to,
// so a sample reference can name the second by index.
struct Holder {
  SceneObject root{"holder"};
  SceneObject* child = root.AddChild("child");
  std::vector<SceneObject*> top{&root};

  // The sample text for one item of `f`, and what its printed form must be; false if none.
  bool ItemSample(const FieldInfo& f, const std::string& kind, std::string& text,
                  std::string& printed) {
    if (!f.choices.empty()) {
      text = printed = f.choices.back();
      return true;
    }
    if (kind == "ref<Object>") {
      text = "child";
      printed = child->Path();
      return true;
    }
    if (kind == "ref<Component>") {
      const TypeInfo* want = TypeRegistry::Get().Find(f.refType);
      if (!want) return false;
      const TypeInfo* concrete = nullptr;
      for (const TypeInfo* t : TypeRegistry::Get().All())
        if (t->create && t->IsA(*want)) {
          concrete = t;
          break;
        }
      if (!concrete) return false;
      while (child->Components().size() < 2) child->AddComponent(concrete->create());
      text = "child#" + concrete->name + ":1";
      printed = child->Path() + "#" + concrete->name + ":1";
      return true;
    }
    auto it = SampleOfKind().find(kind);
    if (it == SampleOfKind().end()) return false;
    text = printed = it->second;
    return true;
  }
};

std::string ItemKind(const std::string& kind) {
  return kind.rfind("list<", 0) == 0 ? kind.substr(5, kind.size() - 6) : kind;
}

TEST(Registry, EveryFieldOfEveryTypeReadsBackASampleValueOfItsKind) {
  int checked = 0;
  for (const TypeInfo* t : TypeRegistry::Get().All()) {
    if (!t->create) continue;  // abstract bases: their fields are checked through derived types
    for (const FieldInfo* f : t->AllFields()) {
      Holder h;
      Component* c = h.root.AddComponent(t->create());
      ASSERT_EQ(c->Type(), t) << t->name << " is registered under another type";
      LoadContext ctx;
      ctx.object = &h.root;
      ctx.topLevel = &h.top;
      ctx.loadText = [](const std::string& path) {
        return std::make_shared<const std::string>("text of " + path);
      };
      const std::string where = t->name + "." + f->name + " (" + f->kind + ")";

      if (f->kind == "EventList" || f->kind == "StringEventList") {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(
            R"(<f><Call object="child" method="Object.SetActive" arg="false"/></f>)"));
        ASSERT_TRUE(f->parseNode(c, doc.first_child(), ctx)) << where << ": " << ctx.error;
        for (auto& d : ctx.deferred) ASSERT_TRUE(d.resolve(ctx)) << where << ": " << ctx.error;
        EXPECT_EQ(f->format(c), "SetActive") << where;
        ++checked;
        continue;
      }

      const bool isList = f->kind.rfind("list<", 0) == 0;
      std::string item, itemPrinted;
      ASSERT_TRUE(h.ItemSample(*f, ItemKind(f->kind), item, itemPrinted))
          << where << ": no sample for this kind; add one to SampleOfKind";
      // Lists get two items, the first of them different where the kind allows it.
      std::string text = item, expected = itemPrinted;
      if (isList) {
        const bool isBool = ItemKind(f->kind) == "bool";
        text = (isBool ? "false;" : item + ";") + item;
        expected = (isBool ? "false;" : itemPrinted + ";") + itemPrinted;
      }
      const std::string before = f->format(c);
      ASSERT_TRUE(f->parseText(c, text, ctx)) << where << " = \"" << text << "\": " << ctx.error;
      for (auto& d : ctx.deferred) ASSERT_TRUE(d.resolve(ctx)) << where << ": " << ctx.error;
      const std::string printed = f->format(c);
      if (ItemKind(f->kind) == "AnimationClip") {
        EXPECT_NE(printed, before) << where;
        ASSERT_TRUE(f->parseText(c, printed, ctx)) << where << ": " << ctx.error;
        EXPECT_EQ(f->format(c), printed) << where << " reads back what it prints";
      } else {
        EXPECT_EQ(printed, expected) << where;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// The registry's one is-a answer is checked against the class chain the compiler wrote down for
// each type (Extends, up to Component), for every pair of types, and against a lookup of a created
// instance; where it holds, every field and method of the base is found through the derived type.
TEST(Registry, IsAAgreesWithTheClassChainForEveryPairOfTypes) {
  const auto all = TypeRegistry::Get().All();
  int derivedPairs = 0;
  for (const TypeInfo* a : all) {
    if (!a->create) continue;  // abstract: its pairs are checked through its concrete types
    const std::unique_ptr<Component> instance = a->create();
    EXPECT_EQ(instance->Type(), a) << a->name;
    for (const TypeInfo* b : all) {
      const bool cast = b == a || std::find(a->ancestors.begin(), a->ancestors.end(), b->type) !=
                                      a->ancestors.end();
      EXPECT_EQ(a->IsA(*b), cast) << a->name << " is-a " << b->name;
      EXPECT_EQ(ComponentMatchesName(instance.get(), b->name), cast) << a->name << " #" << b->name;
      if (!cast) continue;
      if (a != b) ++derivedPairs;
      for (const auto& f : b->fields)
        EXPECT_NE(a->FindField(f.name), nullptr)
            << a->name << " lacks " << b->name << "." << f.name;
      for (const auto& m : b->methods)
        EXPECT_NE(a->FindMethod(m.name), nullptr)
            << a->name << " lacks " << b->name << "." << m.name;
    }
  }
  EXPECT_GT(derivedPairs, 0);  // the game has derived types; none found means the walk is broken
}

// Classes the registry does not know: a component derived from a registered one, and one that
// carries an interface beside its component base.
class TestPicture : public Image {};
struct Marker {
  virtual ~Marker() = default;
};
class Marked : public Component, public Marker {};

// GetComponent compares registry entries where it can and asks the language where it cannot;
// either way it must find what a cast finds, bases and unregistered classes included.
TEST(Registry, GetComponentFindsWhatACastFindsForRegisteredAndUnknownClasses) {
  ASSERT_NE(TypeRegistry::Get().Find("Graphic"), nullptr);
  ASSERT_EQ(TypeRegistry::Get().Find(typeid(TestPicture)), nullptr);
  SceneObject root("root");
  SceneObject* child = root.AddChild("child");
  auto* marked = root.AddComponent<Marked>();
  auto* text = root.AddComponent<Text>();
  auto* picture = root.AddComponent<TestPicture>();
  auto* image = child->AddComponent<Image>();

  EXPECT_EQ(root.GetComponent<Text>(), text);           // registered, exact
  EXPECT_EQ(root.GetComponent<Graphic>(), text);        // registered base: the first graphic
  EXPECT_EQ(root.GetComponent<Image>(), picture);       // through a class the registry lacks
  EXPECT_EQ(root.GetComponent<TestPicture>(), picture);  // asked for by an unknown class
  EXPECT_EQ(root.GetComponent<Button>(), nullptr);      // registered, absent
  EXPECT_EQ(root.GetComponent<Marked>(), marked);
  EXPECT_EQ(root.GetComponent<Component>(), marked);
  EXPECT_EQ(root.GetComponent<Marker>(), static_cast<Marker*>(marked));  // a cross cast
  EXPECT_EQ(child->GetComponent<Text>(), nullptr);
  EXPECT_EQ(child->GetComponent<Graphic>(), image);
  EXPECT_EQ(root.GetComponents<Graphic>(), (std::vector<Graphic*>{text, picture}));
  EXPECT_EQ(root.GetComponents<Image>(), (std::vector<Image*>{picture}));
  EXPECT_EQ(root.GetComponentsInChildren<Image>(true), (std::vector<Image*>{picture, image}));
  EXPECT_EQ(child->GetComponentInParent<Text>(true), text);
  // The same answers a second time, from what the first lookups cached.
  EXPECT_EQ(root.GetComponent<Image>(), picture);
  EXPECT_EQ(child->GetComponent<Text>(), nullptr);
  EXPECT_EQ(root.GetComponent<Graphic>(), text);
}

}  // namespace
}  // namespace brimble::test
