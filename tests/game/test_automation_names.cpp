// docs/automation.md's table of names is kept true against the running game: the screens are
// walked as a player would, every listed name must be an object met on the way, and every button
// of these screens must be listed, so a script writer can reach all that a player can press.
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "tests/game/test_framework_fixture.h"
#include "tests/read_all.h"

namespace brimble::testing {
namespace {

// The screens the table covers, by their panel's name: their buttons must all be listed.
const std::set<std::string> kScreens = {"StartPanel", "LevelSelectPanel", "LevelUIPanel",
                                        "HintPanel",  "VideoPanel",       "VictoryPanel",
                                        "RateBox"};

class AutomationNames : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    Log::SetStderr(false);
    DesktopAdNetwork::Reset();
    DesktopAdNetwork::SetDataFolder(dir);
    DesktopAdNetwork::SetAutoClose(true);
  }
  void TearDown() override {
    DesktopAdNetwork::Reset();
    Log::SetStderr(true);
    GameWorld::TearDown();
  }

  // Every object now in the scene (active or not) as (parent name, name); and the active buttons
  // of the covered screens.
  void Snapshot(const char* moment) {
    for (const auto& root : Scene::Get().Roots()) Walk(*root, nullptr, moment);
  }
  void Walk(const SceneObject& o, const SceneObject* screen, const char* moment) {
    objects.insert({o.Parent() ? o.Parent()->Name() : "", o.Name()});
    if (kScreens.count(o.Name())) screen = &o;
    if (screen && o.ActiveInTree() && o.GetComponent<Button>())
      buttons[o.Name()] = screen->Name() + " (" + moment + ")";
    for (const auto& c : o.Children()) Walk(*c, screen, moment);
  }
  bool Has(const std::string& path) const {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
    const std::string lastParent = parent.substr(parent.rfind('/') + 1);
    for (const auto& [p, n] : objects)
      if (n == name && (parent.empty() || p == lastParent)) return true;
    return false;
  }

  std::set<std::pair<std::string, std::string>> objects;
  std::map<std::string, std::string> buttons;  // name -> where it was seen
};

// The backticked names of the table's rows, without placeholders and commands.
std::vector<std::string> ListedNames() {
  const std::string doc = test::ReadAll(std::filesystem::path(BRIMBLE_ASSETS_DIR).parent_path() /
                                        "docs" / "automation.md");
  const size_t from = doc.find("## Names a script can target");
  const size_t to = doc.find("\n## ", from + 1);
  std::istringstream section(doc.substr(from, to - from));
  std::vector<std::string> out;
  const std::regex code("`([^`]+)`");
  for (std::string line; std::getline(section, line);) {
    if (line.rfind("| ", 0) != 0 || line.rfind("| screen", 0) == 0) continue;
    for (std::sregex_iterator it(line.begin(), line.end(), code), end; it != end; ++it) {
      const std::string path = (*it)[1];
      if (path.find("NN") != std::string::npos || path.find("...") != std::string::npos ||
          path.find(' ') != std::string::npos || path.find('.') != std::string::npos)
        continue;
      out.push_back(path);
    }
  }
  return out;
}

TEST_F(AutomationNames, EveryListedNameIsMetOnTheScreensAndEveryButtonIsListed) {
  Load("scenes/Main");
  Frames(2);
  CollectTodaysKeys();
  Seconds(9.5f);  // videos offered
  Snapshot("start screen");
  Tap("StartPanel/SettingBtn");
  Seconds(0.4f);
  Snapshot("settings open");
  Tap("StartPanel/RateBtn");
  Seconds(0.5f);
  Snapshot("rating box");
  // The stars need their parent's name: a bare Star2 is the start screen's twinkle.
  SceneObject* box = Find("RateBox");
  ASSERT_NE(box, nullptr);
  for (int i = 1; i <= 5; ++i) {
    SceneObject* star = Find("Stars/Star" + std::to_string(i));
    ASSERT_NE(star, nullptr) << i;
    EXPECT_TRUE(star->IsDescendantOf(box)) << star->Path();
  }
  EXPECT_FALSE(Find("Star2")->IsDescendantOf(box));
  Tap("RateBox/Card/LaterBtn");
  Seconds(0.5f);
  ASSERT_EQ(Find("RateBox"), nullptr) << "the box goes with Later";
  Tap("StartPanel/SkinBtn");
  Snapshot("skin shop");
  Tap("ShopPanel/CloseBtn");
  Tap("StartPanel/LevelBtn");
  Snapshot("level selection");
  Tap("LevelSelectPanel/BackBtn");
  Tap("StartPanel/QStartBtn");
  Seconds(0.5f);
  Snapshot("level 1");
  Tap("LevelUIPanel/Hint");
  Snapshot("hints");
  Tap("HintBack/CloseBtn");
  Tap("LevelUIPanel/VideoBtn");
  Snapshot("video offer");
  Tap("Back/VideoBtn");
  Frames(10);
  Snapshot("video playing");
  Seconds(DesktopAdNetwork::VideoSeconds());
  Snapshot("keys flying");
  Seconds(1.5f);
  SolveLevel01();
  Seconds(2.6f);
  Snapshot("victory");

  const auto listed = ListedNames();
  ASSERT_GT(listed.size(), 20u);
  for (const std::string& path : listed)
    EXPECT_TRUE(Has(path)) << "docs/automation.md lists `" << path
                           << "`, but the running game has no such object";

  std::set<std::string> lastParts;
  for (const std::string& path : listed) lastParts.insert(path.substr(path.rfind('/') + 1));
  const std::regex levelButton("Level[0-9]+");  // listed as Level1, Level2, ...
  for (const auto& [name, where] : buttons)
    EXPECT_TRUE(lastParts.count(name) || std::regex_match(name, levelButton))
        << "the button '" << name << "' of " << where
        << " is not in docs/automation.md's table of names";
}

}  // namespace
}  // namespace brimble::testing
