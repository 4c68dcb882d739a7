// Every level component ships in a level: a component of the toolkit that no level uses is code
// no player meets, so it fails here, named, until a level puts it to work.
//
// A level uses a component when it places it (its element in the level file, or in a prefab the
// level places with <Use>, followed through the prefabs that prefab places) or drives one by name:
// `<Call method="Type.m">` and a `#Type` reference reach a component on an object, wherever it was
// placed, and so exercise it from the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace fs = std::filesystem;

namespace {

using Names = std::set<std::string>;

// "Type:1" and "Type" both name Type.
std::string TypeOf(std::string named) {
  return named.substr(0, named.find(':'));
}

// Adds the component types `node` and everything below it name, and the prefabs it places.
void Collect(const pugi::xml_node& node, const brimble::TypeRegistry& reg, Names& used,
             std::vector<std::string>& prefabs) {
  for (pugi::xml_node n = node; n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    const std::string name = n.name();
    if (name == "Use") {
      prefabs.push_back(n.attribute("prefab").value());
    } else if (name == "Call") {
      const std::string method = n.attribute("method").value();
      if (const auto dot = method.rfind('.'); dot != std::string::npos)
        used.insert(TypeOf(method.substr(0, dot)));
    } else if (reg.Find(name)) {
      used.insert(name);
    }
    // A colour is written "#ffcc00" too: only a registered name after '#' is a component.
    for (const pugi::xml_attribute& a : n.attributes()) {
      const std::string value = a.value();
      if (const auto hash = value.rfind('#'); hash != std::string::npos) {
        const std::string type = TypeOf(value.substr(hash + 1));
        if (reg.Find(type)) used.insert(type);
      }
    }
    Collect(n.first_child(), reg, used, prefabs);
  }
}

// The component types the level files in `root`/levels use. A level or a prefab it names that
// cannot be read is a failure of its own, so that a broken file never hides its components.
Names UsedByLevels(const fs::path& root) {
  const auto& reg = brimble::TypeRegistry::Get();
  Names used;
  std::vector<std::string> prefabs;
  for (const auto& e : fs::directory_iterator(root / "levels")) {
    if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
    pugi::xml_document doc;
    const auto ok = doc.load_file(e.path().c_str());
    EXPECT_TRUE(ok) << e.path() << ": " << ok.description();
    Collect(doc.first_child(), reg, used, prefabs);
  }
  std::set<std::string> seen;
  while (!prefabs.empty()) {
    const std::string p = prefabs.back();
    prefabs.pop_back();
    if (!seen.insert(p).second) continue;
    pugi::xml_document doc;
    const auto ok = doc.load_file((root / (p + ".xml")).c_str());
    EXPECT_TRUE(ok) << "prefab " << p << ": " << ok.description();
    Collect(doc.first_child(), reg, used, prefabs);
  }
  return used;
}

// The components a level is built from: every placeable registered type with its header under
// game/components/, and the three level actions that live with the level flow.
Names LevelComponents() {
  const auto& reg = brimble::TypeRegistry::Get();
  Names out{"Event_PlayVideo", "Event_GetRandomKey", "Event_ShowTureFalse"};
  for (const std::string& n : out) {
    const brimble::TypeInfo* t = reg.Find(n);
    EXPECT_TRUE(t && t->create) << n << " is not a placeable registered component";
  }
  const fs::path dir = fs::path(BRIMBLE_SOURCE_DIR) / "game" / "components";
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().extension() != ".h") continue;
    const std::string name = e.path().stem().string();
    if (const brimble::TypeInfo* t = reg.Find(name); t && t->create) out.insert(name);
  }
  return out;
}

std::string Join(const Names& names) {
  std::string s;
  for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

TEST(ComponentsUsed, TheCollectorFindsEveryWayALevelNamesAComponent) {
  const Names used = UsedByLevels(fs::path(BRIMBLE_FIXTURES_DIR) / "usage");
  const Names expected{"LevelBehaviour",
                       "Button",
                       "Image",
                       "Event_ActiveTrue",
                       "Event_ActiveFalse",
                       "Event_ChangePosGlide",
                       "Event_Move",
                       "Event_ChangeScale",
                       "Event_SpriteChange"};
  EXPECT_EQ(Join(used), Join(expected))
      << "placed, called, #-addressed and placed through prefabs (nested) count; a prefab no "
         "level places (Event_ColorBlink) and a colour (#FFFFFF) do not";
}

TEST(ComponentsUsed, EveryLevelComponentIsUsedByAShippedLevel) {
  const Names components = LevelComponents();
  ASSERT_TRUE(components.count("Event_Move")) << "the header walk found no toolkit components";
  Names used = UsedByLevels(BRIMBLE_ASSETS_DIR);
  // A base that the designer also may place on its own (TouchEventBehaviour under every drag
  // and swipe) is put to work by each component derived from it.
  const auto& reg = brimble::TypeRegistry::Get();
  for (const std::string& c : components) {
    const brimble::TypeInfo* base = reg.Find(c);
    for (const std::string& u : Names(used))
      if (const brimble::TypeInfo* t = reg.Find(u); t && base && t != base && t->IsA(*base))
        used.insert(c);
  }
  Names unused;
  std::set_difference(components.begin(), components.end(), used.begin(), used.end(),
                      std::inserter(unused, unused.end()));
  EXPECT_TRUE(unused.empty()) << "level components in no level in " << BRIMBLE_ASSETS_DIR
                              << "/levels: " << Join(unused);
}

}  // namespace
