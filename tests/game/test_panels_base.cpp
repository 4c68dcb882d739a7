// The panel base and the panel registry: whole-panel scale and colour, at once and as tweens with
// their completion, showing a shown panel again, and panels that start hidden.
#include <unistd.h>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/framework/UIManager.h"
#include "game/level/VictoryPanel.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

// Counts its entrance work, as panels with entrance animations do it.
class CountingPanel : public Extends<CountingPanel, UIPanel> {
 public:
  int shows = 0;
  // Counts after the base entrance work, once per run, so a repeated show is visible as a higher
  // number.
  void LShow() override {
    UIPanel::LShow();
    ++shows;
  }
};
// A class of its own, because the registry finds panels by class and this one must not be confused
// with Card.
class SleepingPanel : public Extends<SleepingPanel, UIPanel> {};
// The names given here are the tags used in kScene. Being namespace-scope constants, the
// registrations exist before a test loads that text.
const TypeRegistration<CountingPanel> regCounting("CountingPanel", [](auto&) {});
const TypeRegistration<SleepingPanel> regSleeping("SleepingPanel", [](auto&) {});

// Card holds three images (Pic, Keep, Folded) and two labels (Label, Folded). Folded and Later
// start inactive, to cover parts and panels that are not awake at load.
constexpr const char* kScene = R"(<Scene><Object name="Main">
  <Object name="UIManager"><UIManager/></Object>
  <Object name="[UI]"><Canvas/>
    <Object name="Card"><CountingPanel/>
      <Object name="Pic"><Image/></Object>
      <Object name="Keep"><Image/></Object>
      <Object name="Label"><Text text="Hi"/></Object>
      <Object name="Folded" active="false"><Image/><Text/></Object>
    </Object>
    <Object name="Later" active="false" rect="size=100,100"><SleepingPanel/><Object name="Pic"><Image/></Object></Object>
  </Object>
</Object></Scene>)";

class Panels : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    LoadText(kScene);
    Frames(1);
    card = UIManager::GetPanel<CountingPanel>();
    ASSERT_NE(card, nullptr);
  }
  // Searches the whole tree and also reaches the inactive Folded, unlike Find, which returns null
  // for a hidden panel. Two objects are named Pic; the tests mean Card's, which comes first in the
  // scene.
  static SceneObject* Part(const char* name) { return Scene::Get().Find("Main")->FindInTree(name); }
  // An image wins over a label on the same object, so for Folded this gives the image's colour and
  // its label has to be read directly.
  static Color ColorOf(const char* name) {
    SceneObject* o = Part(name);
    if (Image* i = o->GetComponent<Image>()) return i->GetColor();
    return o->GetComponent<Text>()->GetColor();
  }
  static float ScaleOf(const char* name) { return Part(name)->LocalScale().x; }
  CountingPanel* card = nullptr;
};

// The two differ in alpha as well, so a colour change that dropped alpha would be noticed.
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 0.5f};

TEST_F(Panels, ScaleAndColourReachEveryImageAndLabelButTheNamedOne) {
  EXPECT_EQ(card->imagelist.size(), 3u) << "inactive parts are taken too";
  EXPECT_EQ(card->textlist.size(), 2u);

  card->UIToScale({2, 2, 1}, "Keep");
  for (const char* n : {"Pic", "Label", "Folded"}) EXPECT_FLOAT_EQ(ScaleOf(n), 2) << n;
  EXPECT_FLOAT_EQ(ScaleOf("Keep"), 1);

  // Only the colour tween leaves labels out of the filter.
  const Color labelBefore = ColorOf("Label");
  card->UIToColor(kRed, "Label");
  for (const char* n : {"Pic", "Keep"}) EXPECT_EQ(ColorOf(n), kRed) << n;
  EXPECT_EQ(ColorOf("Label"), labelBefore);
  // The colour and scale tweens overlap on the same parts, and both must reach their end values.
  card->UIToColorTween(kBlue, 0.5f, "Label");
  card->UIToScaleTween({3, 3, 1}, 0.5f, "Pic");
  Seconds(0.6f);
  for (const char* n : {"Pic", "Keep", "Label"}) EXPECT_EQ(ColorOf(n), kBlue) << n;
  EXPECT_EQ(Part("Folded")->GetComponent<Text>()->GetColor(), kBlue);
  EXPECT_FLOAT_EQ(ScaleOf("Pic"), 2) << "the scale tween's filter holds";
  for (const char* n : {"Keep", "Label", "Folded"}) EXPECT_FLOAT_EQ(ScaleOf(n), 3) << n;

  card->UIToColorTween(kRed, 0.5f, "Keep");
  Seconds(0.6f);
  EXPECT_EQ(ColorOf("Keep"), kBlue) << "an image of that name is skipped";
  EXPECT_EQ(ColorOf("Label"), kRed);

  // With no name given nothing is skipped: Pic comes down from 2 and the other three from 3.
  card->UIToScale({1, 1, 1});
  for (const char* n : {"Pic", "Keep", "Label", "Folded"}) EXPECT_FLOAT_EQ(ScaleOf(n), 1) << n;
}

TEST_F(Panels, TweensRunOnRealTimeButCompleteAfterTheirSecondsOfGameTime) {
  struct Case {
    float timer;
    float timeScale;
    float completesAfter;  // real seconds; 0 for never
  };
  // Two seconds of game time at half speed take 2 / 0.5 = 4 real seconds. A timer of 0 or below
  // never reports completion.
  for (const Case c : {Case{2, 1, 2}, Case{2, 0.5f, 4}, Case{0, 1, 0}, Case{-1, 1, 0}}) {
    SCOPED_TRACE(::testing::Message() << "timer " << c.timer << ", time scale " << c.timeScale);
    card->UIToScale({1, 1, 1});
    Time::timeScale = c.timeScale;
    int completions = 0;
    card->UIToScaleTween({2, 2, 1}, c.timer, "", [&] { ++completions; });
    if (c.completesAfter > 0) {
      // Brackets the moment by 0.1 s on either side: for the half-speed case, nothing at 3.9 s and
      // one completion at 4.1 s.
      Seconds(c.completesAfter - 0.1f);
      EXPECT_EQ(completions, 0);
      if (c.timeScale < 1) {
        // Only about 1.95 s of game time have passed here, so a tween driven by game time would
        // still be short of 2.
        EXPECT_FLOAT_EQ(ScaleOf("Pic"), 2) << "the tween itself runs on real time";
      }
      Seconds(0.2f);
      EXPECT_EQ(completions, 1);
    }
    // The extra wait catches a second completion, or a late one for the timers that must never
    // complete.
    Seconds(5);
    EXPECT_EQ(completions, c.completesAfter > 0 ? 1 : 0);
    // The time scale is global and would slow the next case and the takeover check below.
    Time::timeScale = 1;
  }

  // A second tween call before the first completes takes over the one pending completion.
  std::string fired;
  // This completion would be due at 2 s. The second call at 1 s replaces it with one due at 3 s,
  // so nothing has fired at 2.5 s and only "second" at 3.1 s.
  card->UIToColorTween(kRed, 2, "", [&] { fired += "first "; });
  Seconds(1);
  card->UIToScaleTween({2, 2, 1}, 2, "", [&] { fired += "second"; });
  Seconds(1.5f);
  EXPECT_EQ(fired, "");
  Seconds(0.6f);
  EXPECT_EQ(fired, "second");
}

TEST_F(Panels, ShowingAShownPanelRunsItsEntranceAgain) {
  card->Show();
  EXPECT_TRUE(card->ShowIng());
  // The count is 1 and not 2, so being active at load did not run the entrance.
  EXPECT_EQ(card->shows, 1);
  // Card is already showing, yet the call by class must reach the same object and run LShow again.
  UIManager::ShowPanel<CountingPanel>();
  EXPECT_EQ(card->shows, 2);
  UIManager::HidePanel<CountingPanel>();
  EXPECT_FALSE(card->ShowIng());
  EXPECT_EQ(Find("[UI]/Card"), nullptr);
  card->SetShowing(true);
  EXPECT_TRUE(card->ShowIng()) << "the flag mirrors the last call, not the object";
  EXPECT_EQ(Find("[UI]/Card"), nullptr);
}

TEST_F(Panels, APanelHiddenAtLoadIsRegisteredAndShownByItsClass) {
  SleepingPanel* later = UIManager::GetPanel<SleepingPanel>();
  ASSERT_NE(later, nullptr);
  // Registration cannot rely on the panel's own awakening, since an object inactive at load has
  // not had it yet.
  EXPECT_FALSE(later->Awoken());
  EXPECT_TRUE(later->imagelist.empty()) << "its creation step waits for its first show";
  UIManager::ShowPanel<SleepingPanel>();
  EXPECT_NE(Find("[UI]/Later"), nullptr);
  EXPECT_TRUE(later->ShowIng());
  EXPECT_EQ(later->imagelist.size(), 1u);
  EXPECT_NE(later->rect.get(), nullptr) << "Adapt took its rectangle";
  // A panel the scene lacks stops the game naming it, the same in every build.
  try {
    // kScene has no VictoryPanel, so this must throw; the line after it is reached only if the
    // call returns.
    UIManager::ShowPanel<VictoryPanel>();
    ADD_FAILURE() << "showing a missing panel went on";
  } catch (const StopError& e) {
    EXPECT_STREQ(e.what(), "UIManager: no panel registered as VictoryPanel");
  }
}

}  // namespace
}  // namespace brimble::testing
