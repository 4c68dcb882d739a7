// Pieces that the player moves about and that a screen-edge clamp holds in the picture stay in the
// playing field on every screen shape: below the HUD's top bar and the level's question, and above
// the hint and skip buttons, so no move ever happens behind the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/levels/level_run.h"

namespace fs = std::filesystem;

namespace {

// UI units of the reference canvas: the HUD's top bar, and the tops of the corner buttons.
constexpr float kHudBottom = 230;
constexpr float kButtonsTop = 375;
// The canvas heights of the phone (9:16, and 4:3, which keeps the height) and the tall phone.
constexpr float kScreenHeights[] = {1920, 2400};

struct Rect {
  float anchorY = 0.5f, posY = 0, height = 0;
};

// Reads the vertical part of a rect="anchor=X,Y pos=X,Y size=W,H" attribute.
Rect ParseRect(const std::string& text) {
  Rect r;
  std::istringstream in(text);
  std::string word;
  auto second = [](const std::string& v) { return std::stof(v.substr(v.find(',') + 1)); };
  while (in >> word) {
    const auto eq = word.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
    if (key == "anchor") r.anchorY = second(value);
    if (key == "pos") r.posY = second(value);
    if (key == "size") r.height = second(value);
  }
  return r;
}

// How far below the screen's top edge the question's plate ends, on a screen that tall.
float TitleBottom(const pugi::xml_node& root, float screenHeight) {
  for (const auto& child : root.children("Object"))
    if (std::string(child.attribute("name").as_string()) == "Title") {
      const Rect r = ParseRect(child.attribute("rect").as_string());
      return screenHeight * (1 - r.anchorY) - r.posY + r.height / 2;
    }
  return 0;
}

struct Clamped {
  std::string path;
  float height, top, bottom;  // the object's height, the clamp's insets of its centre
};

void FindClamped(const pugi::xml_node& node, const std::string& path, std::vector<Clamped>& out) {
  for (const auto& child : node.children("Object")) {
    const std::string p = path + "/" + child.attribute("name").as_string();
    if (const auto clamp = child.child("PosClampBehaviour"))
      out.push_back({p, ParseRect(child.attribute("rect").as_string()).height,
                     clamp.attribute("top").as_float(), clamp.attribute("bottom").as_float()});
    FindClamped(child, p, out);
  }
}

TEST(PlayField, ClampedPiecesStayBetweenTheQuestionAndTheButtons) {
  int checked = 0;
  for (const auto& level : brimble::test::DiscoverLevels()) {
    const fs::path file = brimble::test::AssetsDir() / "levels" / (level.name + ".xml");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str())) << file;
    const auto root = doc.child("Object");
    std::vector<Clamped> pieces;
    FindClamped(root, level.name, pieces);
    for (const auto& c : pieces) {
      ++checked;
      ASSERT_GT(c.top, 0) << c.path << ": a clamp without a top inset lets it under the HUD";
      ASSERT_GT(c.bottom, 0) << c.path << ": a clamp without a bottom inset lets it under the buttons";
      for (const float h : kScreenHeights) {
        const float ceiling = std::max(kHudBottom, TitleBottom(root, h));
        EXPECT_GE(c.top - c.height / 2, ceiling)
            << c.path << " reaches " << c.top - c.height / 2 << " units from the top of a " << h
            << "-unit screen, above the field's top at " << ceiling;
      }
      EXPECT_GE(c.bottom - c.height / 2, kButtonsTop)
          << c.path << " reaches down to " << c.bottom - c.height / 2
          << " units from the bottom, among the hint and skip buttons";
    }
  }
  EXPECT_GT(checked, 0) << "no level has a clamped piece: the test checks nothing";
}

}  // namespace
