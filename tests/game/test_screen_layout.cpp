// What the player sees on every screen stays readable and tappable: buttons, texts and figures
// do not run into one another, into the ad banner or off the screen's edge, on a phone (9:16), a
// tall phone (20:9) and a tablet (4:3), in both languages. The check reads what the renderer
// really draws (the texts' own boxes, the sprites as placed), so it sees the screen as a player
// does. Objects tagged "Decoration" (and what lies below them) are scenery that may pass under
// anything.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "engine/platform/App.h"
#include "engine/platform/HelpOverlay.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiOffscreen.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRenderer.h"
#include "game/framework/UIManager.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSelectPanel.h"
#include "game/level/ManTween.h"
#include "game/level/StartPanel.h"
#include "game/level/VictoryPanel.h"
#include "game/services/RateManager.h"
#include "tests/game/test_framework_fixture.h"
#include "tests/levels/level_run.h"

namespace brimble::testing {
namespace {

//-----------------------------------------------------------------------------
// What is on the screen
//-----------------------------------------------------------------------------
enum class Kind { Text, Control, Picture };

struct Element {
  std::string path;
  Kind kind = Kind::Picture;
  PixelRect box;
  const SceneObject* object = nullptr;
  const SceneObject* owner = nullptr;  // the button it is part of, or the object itself
  bool plate = false;                  // a picture made to carry texts and buttons
};

struct Shot {
  int w = 0, h = 0;
  std::vector<Element> elements;
  PixelRect banner;  // empty when no banner shows
};

bool Tagged(const SceneObject* o) {
  for (; o; o = o->Parent())
    if (o->Tag() == "Decoration") return true;
  return false;
}
bool Below(const SceneObject* o, const std::string& name) {
  for (; o; o = o->Parent())
    if (o->Name() == name) return true;
  return false;
}
bool IsAncestor(const SceneObject* a, const SceneObject* of) {
  for (const SceneObject* p = of ? of->Parent() : nullptr; p; p = p->Parent())
    if (p == a) return true;
  return false;
}
bool Inside(const PixelRect& in, const PixelRect& out, int tol) {
  return in.x0 >= out.x0 - tol && in.y0 >= out.y0 - tol && in.x1 <= out.x1 + tol &&
         in.y1 <= out.y1 + tol;
}
PixelRect Shrunk(PixelRect r, int by) {
  return {r.x0 + by, r.y0 + by, r.x1 - by, r.y1 - by};
}
std::string Size(const PixelRect& r) {
  return std::to_string(r.x1 - r.x0) + "x" + std::to_string(r.y1 - r.y0);
}

// The pictures made to carry others (boards, ribbons, counters, rows, plain backing rectangles):
// what rests on one, with its middle on it, belongs there.
bool IsPlate(const std::string& sprite) {
  static const char* const kPlates[] = {"art/ui/panel",   "art/ui/panel_small", "art/ui/ribbon",
                                        "art/ui/counter", "art/ui/title_plate", "art/ui/row"};
  if (sprite.empty()) return true;
  return std::find(std::begin(kPlates), std::end(kPlates), sprite) != std::end(kPlates);
}
bool RestsOn(const PixelRect& r, const PixelRect& plate) {
  const int cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
  return cx >= plate.x0 && cx < plate.x1 && cy >= plate.y0 && cy < plate.y1;
}

// What the renderer would draw now, sorted into the parts the player reads and taps.
Shot Capture(UiOffscreen& screen) {
  UiRenderer::Get().Prepare(screen.Renderer(), {});
  Shot s{screen.Width(), screen.Height(), {}, {}};
  const long long whole = static_cast<long long>(s.w) * s.h;
  for (const UiDrawnPiece& p : UiRenderer::Get().DrawnPieces()) {
    const Graphic* g = p.graphic;
    const SceneObject* o = g->Object();
    if (!o || Tagged(o)) continue;
    const float alpha = g->DrawColor().a;
    if (alpha < 0.05f) continue;                // an invisible hit area
    const PixelRect box = Shrunk(p.bounds, 1);  // the renderer's margin of a pixel
    if (Below(o, "[HouseAds]") && Below(o, "Banner")) {
      s.banner = s.banner.Empty() ? box : Union(s.banner, box);
      continue;
    }
    if (box.Area() * 10 >= whole * 9) {  // a backdrop: what it covers is not seen
      if (alpha >= 0.5f) {
        s.elements.clear();
        s.banner = {};
      }
      continue;
    }
    Element e{o->Path(), Kind::Picture, box, o, o};
    for (const SceneObject* b = o; b && !b->GetComponent<Canvas>(); b = b->Parent())
      if (b->GetComponent<Button>()) {
        e.owner = b;
        e.kind = Kind::Control;
        break;
      }
    if (dynamic_cast<const Text*>(g)) e.kind = Kind::Text;
    if (const auto* img = dynamic_cast<const Image*>(g); img && e.kind == Kind::Picture)
      e.plate = IsPlate(img->GetSprite().path);
    s.elements.push_back(e);
  }
  return s;
}

// Whether `e` (element `ei`) rests on a plate drawn over plate `pi`: a caption on a ribbon that
// lies across a card's edge.
bool RestsOnPlateOver(const Shot& s, const Element& e, size_t ei, size_t pi) {
  for (size_t q = pi + 1; q < ei && q < s.elements.size(); ++q)
    if (s.elements[q].plate && RestsOn(e.box, s.elements[q].box)) return true;
  return false;
}

using PairFilter = std::function<bool(const Element&, const Element&)>;
using OneFilter = std::function<bool(const Element&)>;

// Everything that is wrong with the shot, one line each; `pairs` and `alone` narrow what is
// compared (a level's own pieces may touch one another).
// `unborne` names the pairs in which a plate carries nothing of the other (a level's pieces on
// its question's plate).
std::vector<std::string> Faults(const Shot& s, const PairFilter& pairs = nullptr,
                                const OneFilter& alone = nullptr,
                                const PairFilter& unborne = nullptr) {
  std::vector<std::string> out;
  const int tol = std::max(2, s.w / 270);  // 4 UI units
  const PixelRect screen{0, 0, s.w, s.h};
  for (const Element& e : s.elements) {
    if (alone && !alone(e)) continue;
    if (!s.banner.Empty()) {
      const PixelRect i = Intersection(Shrunk(e.box, tol), s.banner);
      if (!i.Empty()) out.push_back(e.path + " lies over the banner (" + Size(i) + " px)");
    }
    const PixelRect on = Intersection(e.box, screen);
    if (!on.Empty() && !Inside(e.box, screen, tol))
      out.push_back(e.path + " is cut by the screen's edge");
  }
  for (size_t i = 0; i < s.elements.size(); ++i)
    for (size_t j = i + 1; j < s.elements.size(); ++j) {
      const Element& a = s.elements[i];
      const Element& b = s.elements[j];
      if (a.owner == b.owner || IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object))
        continue;
      if (pairs && !pairs(a, b)) continue;
      const PixelRect hit = Intersection(Shrunk(a.box, tol), Shrunk(b.box, tol));
      if (hit.Empty()) continue;
      // A plate under what it carries, and a plate under another plate, are the design.
      if (a.plate && b.plate) continue;
      if (unborne && unborne(a, b)) {
        out.push_back(a.path + " and " + b.path + " overlap (" + Size(hit) + " px)");
        continue;
      }
      if (a.plate && (RestsOn(b.box, a.box) || RestsOnPlateOver(s, b, j, i))) continue;
      if (b.plate && (RestsOn(a.box, b.box) || RestsOnPlateOver(s, a, i, j))) continue;
      out.push_back(a.path + " and " + b.path + " overlap (" + Size(hit) + " px)");
    }
  return out;
}

std::string Lines(const std::vector<std::string>& v) {
  std::ostringstream o;
  for (const auto& l : v) o << "\n  " << l;
  return o.str();
}

//-----------------------------------------------------------------------------
// The check itself, on a screen made to hold one of each fault and each allowance
//-----------------------------------------------------------------------------
class LayoutCheck : public GameWorld {};

TEST_F(LayoutCheck, FindsOverlapsTheBannerAndTheEdgeAndLetsPlatesAndDecorationsBe) {
  UiOffscreen screen(540, 960);
  LoadText(R"(<Scene>
    <Object name="[Scenes]"><Object name="UI_Camera"><UiCamera/></Object></Object>
    <Object name="[UI]"><Canvas/>
      <Object name="Board" rect="pos=0,300 size=600,400"><Image sprite="art/ui/panel"/></Object>
      <Object name="Caption" rect="pos=0,400 size=300,80"><Text text="Hello" raycastTarget="false"/></Object>
      <Object name="Ribbon" rect="pos=0,480 size=500,120"><Image sprite="art/ui/ribbon"/></Object>
      <Object name="Left" rect="pos=-300,-300 size=200,200"><Image sprite="art/ui/button_round"/><Button/>
        <Object name="Icon" rect="size=100,100"><Image sprite="art/ui/icon_back"/></Object></Object>
      <Object name="Right" rect="pos=-150,-300 size=200,200"><Image sprite="art/ui/button_round"/><Button/></Object>
      <Object name="Mist" tag="Decoration" rect="pos=-200,-300 size=400,300"><Image sprite="art/ui/shine"/></Object>
      <Object name="Hand" rect="pos=480,0 size=200,200"><Image sprite="art/ui/victory_hand"/></Object>
      <Object name="Low" rect="anchor=0.5,0 pos=0,100 size=400,80"><Text text="Too low" raycastTarget="false"/></Object>
    </Object>
    <Object name="[HouseAds]"><Canvas sortingOrder="100"/>
      <Object name="Banner" rect="anchorMin=0,0 anchorMax=1,0 pivot=0.5,0 size=0,150"><Image color="#2B1D14F0"/></Object>
    </Object></Scene>)");
  Frames(1);
  const auto found = Faults(Capture(screen));
  const auto has = [&](const std::string& a, const std::string& b) {
    return std::any_of(found.begin(), found.end(), [&](const std::string& f) {
      return f.find(a) != std::string::npos && f.find(b) != std::string::npos;
    });
  };
  EXPECT_TRUE(has("[UI]/Left and", "[UI]/Right overlap")) << Lines(found);
  EXPECT_TRUE(has("[UI]/Low lies over the banner", "")) << Lines(found);
  EXPECT_TRUE(has("[UI]/Hand is cut by the screen's edge", "")) << Lines(found);
  // The caption rests on the board, the ribbon lies across it, the mist is scenery, the icon
  // belongs to its button: these three faults are all there is.
  EXPECT_EQ(found.size(), 3u) << Lines(found);
}

//-----------------------------------------------------------------------------
// The screens, at every shape and in both languages
//-----------------------------------------------------------------------------
struct Look {
  const char* name;
  int w, h;  // half the pixels of the phones named: the layout is the same at any scale
  int language;
};

std::string LookName(const ::testing::TestParamInfo<Look>& p) {
  return p.param.name;
}

const Look kLooks[] = {
    {"Phone_en", 540, 960, ZepKit::kEnglish},  {"Phone_zh", 540, 960, ZepKit::kChinese},
    {"Tall_en", 540, 1200, ZepKit::kEnglish},  {"Tall_zh", 540, 1200, ZepKit::kChinese},
    {"Tablet_en", 720, 960, ZepKit::kEnglish}, {"Tablet_zh", 720, 960, ZepKit::kChinese},
};

class ScreenLayout : public GameWorld, public ::testing::WithParamInterface<Look> {
 protected:
  std::unique_ptr<UiOffscreen> screen;
  std::vector<std::string> faults;

  void SetUp() override {
    GameWorld::SetUp();
    Log::SetStderr(false);
    ResetGameState(GetParam().language);
    Device::SetSystemLanguage(GetParam().language);
    DesktopAdNetwork::Reset();
    DesktopAdNetwork::SetDataFolder(dir);
    DesktopAdNetwork::SetAutoClose(false);
    screen = std::make_unique<UiOffscreen>(GetParam().w, GetParam().h);
    ASSERT_TRUE(screen->Ok());
  }
  void TearDown() override {
    App::SetDebugVisible(false);
    App::SetDebugRun(false);
    screen.reset();
    DesktopAdNetwork::Reset();
    Device::UseEnvironmentLanguage();
    Log::SetStderr(true);
    GameWorld::TearDown();
  }

  void Start() {
    Load("scenes/Main");
    ASSERT_TRUE(GameEntryBase::StartError().empty()) << GameEntryBase::StartError();
    Frames(2);
  }
  static bool Shown(const std::string& path) { return Find(path) != nullptr; }
  static LevelController* Levels() { return GoManager::GetController<LevelController>(); }

  // Records what is wrong with the screen as it is now, under the screen's name.
  void Check(const std::string& what, const PairFilter& pairs = nullptr,
             const OneFilter& alone = nullptr, const PairFilter& unborne = nullptr) {
    for (const auto& f : Faults(Capture(*screen), pairs, alone, unborne))
      faults.push_back(what + ": " + f);
    // BRIMBLE_LAYOUT_SHOTS=DIR keeps a picture of every screen checked, for a look by eye.
    if (const char* shots = std::getenv("BRIMBLE_LAYOUT_SHOTS")) {
      std::string file = std::string(GetParam().name) + "_" + what + ".png";
      std::replace(file.begin(), file.end(), ' ', '_');
      screen->Clear();
      screen->DrawUi();
      screen->SavePng(std::filesystem::path(shots) / file);
    }
  }
  // The start-up key tip, drawn by the window over the picture as it is now.
  void CheckKeyTip(const std::string& what) {
    HelpOverlay tip;
    tip.Draw(screen->Renderer(), screen->Width(), screen->Height(), false, true, false);
    const PixelRect area = tip.TipArea();
    EXPECT_FALSE(area.Empty()) << "the key tip was not drawn";
    Shot s = Capture(*screen);
    s.elements.push_back({"key tip", Kind::Text, area, nullptr, nullptr});
    const auto ofTip = [](const Element& e) { return e.path == "key tip"; };
    for (const auto& f : Faults(
             s, [&](const Element&a, const Element&b) { return ofTip(a) || ofTip(b); }, ofTip))
      faults.push_back(what + " with the key tip: " + f);
    tip.Close();
  }
  // Puts the start screen's peeking buddy where it shows itself.
  static void BuddyIn() {
    if (SceneObject* b = Find("StartPanel/Buddy"))
      if (auto* t = b->GetComponent<ManTween>())
        b->GetComponent<UiRect>()->SetAnchoredPosition(t->showPos);
  }
};

TEST_P(ScreenLayout, EveryScreenAroundTheLevelsKeepsItsPartsApart) {
  SettingsStore::Get().SetInt("levelNumber", 1000);  // the list shows every level open
  Start();
  ASSERT_TRUE(Shown("[UI]/DailyRewardPanel"));
  Check("sign-in calendar");
  Seconds(9.5f);  // the banner comes up while the calendar is still open
  CheckKeyTip("sign-in calendar");
  CollectTodaysKeys();
  Seconds(9.5f);  // the banner is up, the video buttons enabled
  ASSERT_TRUE(DesktopAdNetwork::BannerShown());
  BuddyIn();
  Check("start screen");

  CheckKeyTip("start screen");

  Tap("StartPanel/GiftBtn");
  Seconds(0.3f);
  Check("gift taken, keys flying");
  Seconds(2);

  Tap("StartPanel/SettingBtn");
  Seconds(1);
  ASSERT_TRUE(Shown("StartPanel/RateBtn"));
  Check("settings");
  App::SetDebugRun(true);  // the tester's panel shows in --debug runs only
  App::SetDebugVisible(true);
  Frames(20);
  ASSERT_TRUE(Shown("[UI]/TestPanel"));
  Check("debug overlay over the settings");
  App::SetDebugVisible(false);
  App::SetDebugRun(false);
  Frames(2);

  Tap("StartPanel/RateBtn");
  Seconds(1.5f);
  ASSERT_TRUE(Shown("RateBox/Card/LaterBtn"));
  Check("rating box");
  Tap("RateBox/Card/LaterBtn");
  Seconds(1);
  Tap("StartPanel/SettingBtn");
  Seconds(1);

  Tap("StartPanel/SkinBtn");
  Seconds(1);
  ASSERT_TRUE(Shown("[UI]/ShopPanel"));
  Check("shop");
  Tap("ShopPanel/CloseBtn");
  Seconds(0.5f);

  Tap("StartPanel/LevelBtn");
  Seconds(0.5f);
  ASSERT_TRUE(Shown("[UI]/LevelSelectPanel"));
  Check("level selection");
  Tap("LevelSelectPanel/BackBtn");
  Seconds(0.5f);
  Tap("StartPanel/QStartBtn");
  Seconds(0.5f);
  ASSERT_TRUE(GameController::gaming);
  Check("level HUD");

  CoinManager::coin(0);
  Tap("LevelUIPanel/Hint");
  Seconds(0.5f);
  ASSERT_TRUE(Shown("[UI]/HintPanel"));
  Check("hint panel");
  Tap("Hint1/Buy");
  Seconds(0.5f);
  ASSERT_TRUE(Shown("[UI]/VideoPanel"));
  Check("key offer over the hints");
  Tap("Back/VideoBtn");
  Seconds(1);
  ASSERT_TRUE(Shown("[HouseAds]/Overlay/Countdown"));
  Check("video ad playing");
  Seconds(DesktopAdNetwork::VideoSeconds());
  ASSERT_TRUE(Shown("[HouseAds]/Overlay/Close"));
  Check("video ad finished");
  DesktopAdNetwork::CloseAd();
  Seconds(1.5f);
  Tap("HintBack/CloseBtn");
  Seconds(0.5f);

  Levels()->currentLevel->LevelComplete();
  Seconds(2.5f);
  ASSERT_TRUE(Shown("[UI]/VictoryPanel"));
  Check("victory panel");
  Seconds(3);  // past the quiet time after the video
  AdsController::ShowInsert();
  Seconds(1.5f);  // the availability test comes a second after the request
  ASSERT_TRUE(Shown("[HouseAds]/Overlay"));
  Check("interstitial ad");
  DesktopAdNetwork::CloseAd();
  Seconds(0.5f);

  // The last level, and the list with its closing note.
  UIManager::HidePanel<VictoryPanel>();
  Levels()->ShowLevel(Levels()->LevelCount() - 1, false);
  Frames(2);
  ASSERT_TRUE(GameController::gaming);
  DesktopAdNetwork::SetFill(DesktopAdNetwork::Fill::Never);  // no reward level in between
  Levels()->currentLevel->LevelComplete();
  Seconds(2.5f);
  DesktopAdNetwork::CloseAd();  // the interstitial that followed
  Seconds(0.5f);
  Tap("VictoryPanel/NextBtn");
  Seconds(0.5f);
  ASSERT_TRUE(Shown("LevelSelectPanel/AllDone"));
  Check("every level solved");
  // The longer note, for a player who skipped a level on the way.
  SettingsStore::Get().SetString(LevelController::kSkippedKey,
                                 std::to_string(Levels()->LevelIdAt(0)));
  UIManager::GetPanel<LevelSelectPanel>()->ShowFinished();
  Frames(2);
  Check("the end with a level skipped");

  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// Pieces of the puzzles themselves (what the player drags or taps, or what the physics stands
// on) that reach a little under the hint or skip button, the banner or the edge on some screen.
// Moving them changes the puzzle, which is its level's own business: each is named here so that
// any other piece in such a place is a fault.
const char* const kPiecesLeftToTheirLevels[] = {
    "Level16/Game/Lens",     "Level17/Game/ToothHalf",   "Level18/Game/Tree",
    "Level19/Game/GuessCat", "Level19/Game/GuessMonkey", "Level28/Game/Tape",
    "Level33/Game/Peg",      "Level37/Game/Camera",      "Level37/Game/Timer"};
// Tricks whose answer lies under the question or in the HUD on purpose: the bird behind the
// question's plate on its branch, the counter's own key picked up from the HUD.
const char* const kTricksWithTheQuestionOrTheHud[] = {"Level40/CounterKey", "Level45/Bird",
                                                      "Level45/Branch"};
bool LeftToItsLevel(const Element& e) {
  const auto named = [&](const char* p) {
    return e.path.find(std::string("/") + p) != std::string::npos;
  };
  return std::any_of(std::begin(kPiecesLeftToTheirLevels), std::end(kPiecesLeftToTheirLevels),
                     named) ||
         std::any_of(std::begin(kTricksWithTheQuestionOrTheHud),
                     std::end(kTricksWithTheQuestionOrTheHud), named);
}

// Each level's first screen: its question, the HUD and the banner stay apart (the level's own
// pieces may touch each other), and the celebrating figure keeps off the question.
TEST_P(ScreenLayout, EveryLevelKeepsItsQuestionAndHudClear) {
  SettingsStore::Get().SetInt("levelNumber", 1000);
  Start();
  CollectTodaysKeys();
  Seconds(9.5f);
  UIManager::HidePanel<StartPanel>();
  LevelController* levels = Levels();
  const auto ofLevel = [](const Element& e) {
    return Below(e.object, "LevelUIPanel") || Below(e.object, "Title") ||
           Below(e.object, "TitlePlate") || Below(e.object, "VictoryMan");
  };
  const PairFilter pairs = [&](const Element& a, const Element& b) {
    return (ofLevel(a) || ofLevel(b)) && !LeftToItsLevel(a) && !LeftToItsLevel(b);
  };
  const OneFilter alone = [](const Element& e) { return !LeftToItsLevel(e); };
  // The puzzle's own pieces stay off the question's plate and the HUD's counters.
  const PairFilter unborne = [](const Element& a, const Element& b) {
    return Below(a.object, "Game") != Below(b.object, "Game");
  };
  for (const auto& file : brimble::test::DiscoverLevels()) {
    const std::string prefab = "levels/" + file.name;
    int index = -1;
    for (int i = 0; i < levels->LevelCount(); ++i)
      if (levels->levelBehaviourList[static_cast<size_t>(i)].Prefab() == prefab) index = i;
    if (file.reward) {
      ASSERT_EQ(levels->videoLevel.Prefab(), prefab) << file.name << " is not the reward level";
      levels->ShowVideoLevel(0, false);
    } else {
      ASSERT_GE(index, 0) << file.name << " is not in the game's list of levels";
      levels->ShowLevel(index, false);
    }
    Frames(3);
    ASSERT_TRUE(GameController::gaming) << file.name;
    Check(file.name, pairs, alone, unborne);
    if (file.reward) {  // a watched video adds a second helping beside the TV
      Tap(file.name + "/Game/TV");
      Seconds(DesktopAdNetwork::VideoSeconds() + 0.5f);
      DesktopAdNetwork::CloseAd();
      Seconds(1.5f);
      ASSERT_TRUE(Shown(file.name + "/Game/Bonus"));
      Check(file.name + " after its video", pairs, alone, unborne);
    }
    levels->currentLevel->LevelComplete();
    Seconds(1.2f);
    ASSERT_TRUE(Shown("VictoryMan/Man")) << file.name;
    Check(
        file.name + " celebrated",
        [&](const Element& a, const Element& b) {
          return Below(a.object, "VictoryMan") != Below(b.object, "VictoryMan") && ofLevel(a) &&
                 ofLevel(b);
        },
        [](const Element& e) { return Below(e.object, "VictoryMan"); });
    Seconds(1.5f);
    DesktopAdNetwork::CloseAd();  // the interstitial after it
    UIManager::HidePanel<VictoryPanel>();
    Frames(2);
  }
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout, ::testing::ValuesIn(kLooks), LookName);

}  // namespace
}  // namespace brimble::testing
