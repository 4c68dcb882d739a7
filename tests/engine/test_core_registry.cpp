// Every registered component type: it can be made from its name, and each editor field reads
// back what it prints (so a scene file can always say what a component holds).
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace brimble::test {
namespace {

TEST(Registry, EveryFieldOfEveryTypeRoundTripsThroughItsTextForm) {
  int checked = 0;
  for (const TypeInfo* t : TypeRegistry::Get().All()) {
    if (!t->create) continue;  // abstract bases
    SceneObject holder("holder");
    Component* c = holder.AddComponent(t->create());
    ASSERT_EQ(c->Type(), t) << t->name << " is registered under another type";
    for (const FieldInfo* f : t->AllFields()) {
      if (f->kind == "EventList" || f->kind == "StringEventList") continue;  // element form only
      LoadContext ctx;
      ctx.object = &holder;
      const std::string printed = f->format(c);
      ASSERT_TRUE(f->parseText(c, printed, ctx))
          << t->name << "." << f->name << " = \"" << printed << "\": " << ctx.error;
      for (auto& d : ctx.deferred) {
        ASSERT_TRUE(d.resolve(ctx)) << t->name << "." << f->name << ": " << ctx.error;
      }
      EXPECT_EQ(f->format(c), printed) << t->name << "." << f->name;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// The registry's chain is checked against the language's own answer: a created instance of each
// type is cast to every registered type, and where the cast holds the registry must say is-a and
// find every field and method of that type through the derived one.
TEST(Registry, IsAAgreesWithACastOnACreatedInstanceForEveryPairOfTypes) {
  const auto all = TypeRegistry::Get().All();
  int derivedPairs = 0;
  for (const TypeInfo* a : all) {
    if (!a->create) continue;  // abstract: its pairs are checked through its concrete types
    const std::unique_ptr<Component> instance = a->create();
    for (const TypeInfo* b : all) {
      const bool cast = b->isInstance(*instance);
      EXPECT_EQ(a->IsA(*b), cast) << a->name << " is-a " << b->name;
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

}  // namespace
}  // namespace brimble::test
