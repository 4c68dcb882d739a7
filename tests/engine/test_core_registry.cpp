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

TEST(Registry, BaseFieldsAndMethodsAreFoundThroughDerivedTypes) {
  for (const TypeInfo* t : TypeRegistry::Get().All())
    for (const TypeInfo* b = t->Base(); b; b = b->Base()) {
      for (const auto& f : b->fields)
        EXPECT_EQ(t->FindField(f.name) != nullptr, true) << t->name << "." << f.name;
      for (const auto& m : b->methods)
        EXPECT_NE(t->FindMethod(m.name), nullptr) << t->name << "." << m.name;
      EXPECT_TRUE(t->IsA(*b));
    }
}

}  // namespace
}  // namespace brimble::test
