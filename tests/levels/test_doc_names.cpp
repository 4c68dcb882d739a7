// The object names docs/automation.md lists for script writers exist in the scene files, so a
// renamed button cannot leave the documentation pointing at nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/read_all.h"

namespace fs = std::filesystem;

namespace {

using brimble::test::ReadAll;

TEST(AutomationDocs, EveryListedNameIsAnObjectOfTheGame) {
  const fs::path assets = BRIMBLE_ASSETS_DIR;
  const fs::path root = assets.parent_path();

  // Every object name in the scene, prefab and level files, and the ad network's own layout.
  std::set<std::string> names;
  const std::regex nameAttr(R"(<Object\s+name="([^"]+)\")");
  auto collect = [&](const fs::path& file) {
    const std::string text = ReadAll(file);
    for (std::sregex_iterator it(text.begin(), text.end(), nameAttr), end; it != end; ++it)
      names.insert((*it)[1]);
  };
  for (const char* folder : {"scenes", "prefabs", "levels"})
    for (const auto& e : fs::recursive_directory_iterator(assets / folder))
      if (e.path().extension() == ".xml") collect(e.path());
  collect(root / "engine" / "platform" / "plugins" / "DesktopAdOverlay.cpp");
  ASSERT_TRUE(names.count("StartPanel"));

  const std::string doc = ReadAll(root / "docs" / "automation.md");
  const size_t from = doc.find("## Names a script can target");
  ASSERT_NE(from, std::string::npos);
  const size_t to = doc.find("\n## ", from + 1);
  std::istringstream section(doc.substr(from, to - from));
  std::string line;
  int checked = 0;
  const std::regex code("`([^`]+)`");
  while (std::getline(section, line)) {
    if (line.rfind("|", 0) != 0) continue;
    for (std::sregex_iterator it(line.begin(), line.end(), code), end; it != end; ++it) {
      const std::string path = (*it)[1];
      // Placeholders ("LevelNN/Game/...") and commands ("level N") are not names.
      if (path.find("NN") != std::string::npos || path.find("...") != std::string::npos ||
          path.find(' ') != std::string::npos)
        continue;
      std::istringstream parts(path);
      std::string part;
      while (std::getline(parts, part, '/')) {
        EXPECT_TRUE(names.count(part))
            << "docs/automation.md lists `" << path << "`, but no object is named '" << part << "'";
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
