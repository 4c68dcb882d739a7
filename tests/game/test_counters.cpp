// Counters, checks and timers: the dial and the typed number checked during and after play and
// with displays that are no number, the counter from its target on, switch combinations (short
// keys included), the countdown's numbers and its restart, the gauge against its drain, the flag
// branch, and where the tick and the cross are shown.
#include <functional>
#include <limits>

#include "engine/files/SettingsStore.h"
#include "engine/ui/InputField.h"
#include "game/components/counters/ChangeFillamt.h"
#include "game/components/counters/CountDownBehavoiur.h"
#include "game/components/counters/Event_CheckBoolDo.h"
#include "game/components/counters/Event_ShowTureFalse.h"
#include "game/components/counters/InputNumCheckBehavior.h"
#include "game/components/counters/MutilBoolCheckBehaivour.h"
#include "game/components/counters/NumberCheckBehaviour.h"
#include "game/components/counters/NumberPlus.h"
#include "game/components/counters/VisitCountBehaviour.h"
#include "tests/game/toolkit_fixture.h"

namespace brimble::testing {
namespace {

// Runs the counter, check and timer components in small levels written as inline markup: a test
// loads a level, calls the components' public methods as a button or event binding would, steps
// frames, then compares texts, fired events and stored settings. The fixture prepares the two
// button labels and the audio prefab first, and Load puts both level and audio into the scene, so
// components are fetched only after it. GameController::gaming, StringClass::uiDict and the
// settings store live outside the level, which is why tests set gaming themselves before a confirm
// that depends on it.
class Counters : public ToolkitWorld {
 protected:
  void SetUp() override {
    ToolkitWorld::SetUp();
    // Set before a level is loaded, because tests read the button labels right after Load. Entry 8
    // ends up on the clear button, entry 9 on the confirm button.
    StringClass::uiDict[8] = "清除";
    StringClass::uiDict[9] = "确定";
    std::string error;
    audio = Resources::LoadPrefab("[AudioManager]", &error);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so Load never dereferences a
    // null prefab.
    ASSERT_NE(audio, nullptr) << error;
  }
  void TearDown() override {
    // The dictionary is static and outlives the fixture; without this the two labels would leak
    // into the next test.
    StringClass::uiDict.clear();
    ToolkitWorld::TearDown();
  }
  // The level plus the game's sound effects, so that click sounds can be counted.
  void Load(const std::string& level) {
    LoadLevel(level);
    Scene::Get().Instantiate(*audio);
    // One frame runs here so that tests can check what the components do on starting, such as
    // filling labels or counting a visit, without stepping themselves.
    Frames(1);
  }
  // Counts what a list fires.
  struct Fired {
    // Listeners capture a local of this type by reference, so the lists they are added to must not
    // fire after the test body has returned.
    int yes = 0, no = 0;
  };

  // The prefab is loaded once per test and instantiated again by each Load; this pointer is the
  // source, not the copy in the scene.
  SceneObject* audio = nullptr;
};

// Clicks are observed through this log text, so a test needs a Log::Capture alive while the
// buttons are pressed.
constexpr const char* kClick = "AudioManager:PlaySFXclick";

TEST_F(Counters, TheDialCountsFreelyAndConfirmsOnlyDuringPlay) {
  Load(R"(<Object name="Dial" rect="size=200,100"><Text text="0"/>
    <NumberCheckBehaviour targetInt="3" coinfirmText="../Ok/Label" clearText="../Clear/Label"/></Object>
    <Object name="Ok"><Object name="Label"><Text text="?"/></Object></Object>
    <Object name="Clear"><Object name="Label"><Text text="?"/></Object></Object>)");
  auto* dial = Get<NumberCheckBehaviour>("Level/Dial");
  EXPECT_EQ(TextOf("Level/Ok/Label"), "确定");
  EXPECT_EQ(TextOf("Level/Clear/Label"), "清除");
  Fired f;
  dial->onCheckTrue.AddListener([&] { ++f.yes; });
  dial->onCheckFalse.AddListener([&] { ++f.no; });

  // Opened after Load, so only the button calls below count: three adds and two confirms make the
  // five clicks.
  Log::Capture log;
  GameController::gaming = true;
  for (int i = 0; i < 3; ++i) dial->OnAddBtnClick();
  EXPECT_EQ(TextOf("Level/Dial"), "3");
  dial->OnConfirmBtnClick();
  EXPECT_EQ(f.yes, 1);
  GameController::gaming = false;  // the level was completed or left
  // The dial still shows 3, the right answer, yet with play over the confirm goes to the false
  // list.
  dial->OnConfirmBtnClick();
  EXPECT_EQ(f.no, 1);
  EXPECT_EQ(f.yes, 1);
  EXPECT_EQ(log.Count(kClick), 5u) << "every button clicks";

  dial->OnClearBtnClick();
  EXPECT_EQ(TextOf("Level/Dial"), "0");
  dial->OnSubBtnClick();
  EXPECT_EQ(TextOf("Level/Dial"), "-1") << "no lower bound";
  GameController::gaming = true;
  dial->OnConfirmBtnClick();
  EXPECT_EQ(f.no, 2) << "a wrong number during play";
}

TEST_F(Counters, ADisplayOrInputThatIsNoWholeNumberOnlyClicks) {
  Load(R"(<Object name="Dial" rect="size=200,100"><Text/><NumberCheckBehaviour/></Object>
    <Object name="Field" rect="size=200,100"><Text/><InputField/><InputNumCheckBehavior/></Object>)");
  auto* dial = Get<NumberCheckBehaviour>("Level/Dial");
  auto* typed = Get<InputNumCheckBehavior>("Level/Field");
  // All four lists add to the one tally, so a zero there proves that none of them fired.
  Fired f;
  for (auto* list :
       {&dial->onCheckTrue, &dial->onCheckFalse, &typed->onCheckTrue, &typed->onCheckFalse})
    list->AddListener([&] { ++f.no; });
  // Play is on, so the silence below comes from the unreadable text and not from the game being
  // over, which would fire the false list for a readable number.
  GameController::gaming = true;
  // Near misses of a whole number: empty, trailing blank, leading plus, fraction, doubled minus,
  // and 2147483648, which is one more than a 32-bit int holds.
  for (const char* shown : {"", "abc", "3 ", "+3", "1.5", "2147483648", "--1"}) {
    SCOPED_TRACE(::testing::Message() << "\"" << shown << "\"");
    // A fresh capture per round keeps the expected count at three: add, subtract and confirm.
    Log::Capture log;
    Get<Text>("Level/Dial")->SetText(shown);
    dial->OnAddBtnClick();
    dial->OnSubBtnClick();
    dial->OnConfirmBtnClick();
    EXPECT_EQ(TextOf("Level/Dial"), shown) << "unchanged";
    EXPECT_EQ(log.Count(kClick), 3u);
    Get<InputField>("Level/Field")->SetText(shown);
    typed->OnConfirmBtnClick();
    EXPECT_EQ(log.Count(kClick), 3u) << "the input check plays no sound";
    EXPECT_EQ(f.no, 0);
  }
  // The largest int is itself readable, so here it is the step to 2147483648 that is refused, not
  // the parsing.
  Get<Text>("Level/Dial")->SetText("2147483647");
  dial->OnAddBtnClick();
  EXPECT_EQ(TextOf("Level/Dial"), "2147483647") << "a step out of range is refused";
  dial->OnClearBtnClick();
  EXPECT_EQ(TextOf("Level/Dial"), "0") << "clear always works";
}

TEST_F(Counters, TheTypedNumberIsCheckedAgainstTheAnswerDuringPlay) {
  Load(R"(<Object name="Field" rect="size=200,100"><Text/><InputField/>
    <InputNumCheckBehavior targetInt="-12" coinfirmText="../Ok"/></Object>
    <Object name="Ok"><Text/></Object>)");
  EXPECT_EQ(TextOf("Level/Ok"), "确定");
  auto* typed = Get<InputNumCheckBehavior>("Level/Field");
  Fired f;
  typed->onCheckTrue.AddListener([&] { ++f.yes; });
  typed->onCheckFalse.AddListener([&] { ++f.no; });
  struct Case {
    const char* input;
    bool gaming;
    int yes, no;  // totals so far
  };
  // The tally is not reset between rows: -12 matches, 12 differs only in sign and adds a no, and
  // the right -12 adds another no because play is over.
  for (const Case c : {Case{"-12", true, 1, 0}, Case{"12", true, 1, 1}, Case{"-12", false, 1, 2}}) {
    SCOPED_TRACE(c.input);
    GameController::gaming = c.gaming;
    Get<InputField>("Level/Field")->SetText(c.input);
    typed->OnConfirmBtnClick();
    EXPECT_EQ(f.yes, c.yes);
    EXPECT_EQ(f.no, c.no);
  }
}

TEST_F(Counters, TheCounterFiresFromItsTargetOn) {
  Load(R"(<Object name="Count"><NumberPlus targetNum="3"/></Object>
    <Object name="Always"><NumberPlus/></Object>)");
  auto* count = Get<NumberPlus>("Level/Count");
  auto* always = Get<NumberPlus>("Level/Always");
  std::vector<int> at, every;
  // Recording num inside the listener also checks the order: the number is raised before the event
  // fires, so the first entry is 3 and not 2.
  count->numGet.AddListener([&] { at.push_back(count->num); });
  always->numGet.AddListener([&] { every.push_back(always->num); });
  for (int i = 0; i < 5; ++i) {
    count->_NumberPlus();
    always->_NumberPlus();
  }
  EXPECT_EQ(at, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(every, (std::vector<int>{1, 2, 3, 4, 5})) << "with the defaults, on every call";
}

TEST_F(Counters, TheCombinationFiresOnlyWhenEverySwitchMatchesItsKey) {
  // Keys and switches are paired by position: S1 needs true, S2 false, S3 true. S2 and S3 start
  // out false, so only S3 is wrong at first.
  Load(R"(<Object name="S1"><MutilBoolBehaviour bool_value="true"/></Object>
    <Object name="S2"><MutilBoolBehaviour/></Object>
    <Object name="S3"><MutilBoolBehaviour/></Object>
    <Object name="Lock"><MutilBoolCheckBehaivour boolPasskey="true;false;true"
      checkmutils="../S1;../S2;../S3"/></Object>)");
  auto* lock = Get<MutilBoolCheckBehaivour>("Level/Lock");
  auto* s2 = Get<MutilBoolBehaviour>("Level/S2");
  auto* s3 = Get<MutilBoolBehaviour>("Level/S3");
  int opened = 0;
  lock->onCheckSuccess.AddListener([&] { ++opened; });
  lock->CheckPass();
  EXPECT_EQ(opened, 0) << "(true, false, false)";
  s3->_ChangeBool(true);
  lock->CheckPass();
  lock->CheckPass();
  EXPECT_EQ(opened, 2) << "(true, false, true), on every call that finds it right";
  s2->_ChangeBoolNegation();
  lock->CheckPass();
  EXPECT_EQ(opened, 2) << "(true, true, true)";
  s2->_ChangeBoolNegation();
  lock->CheckPass();
  EXPECT_EQ(opened, 3);

  Log::Capture log;
  // S1 and S2 still match their two keys, so the result hangs on S3 alone, which has none.
  lock->boolPasskey = {true, false};  // shorter than the switches
  lock->CheckPass();
  lock->CheckPass();
  EXPECT_EQ(opened, 3) << "a switch without a key never matches";
  EXPECT_EQ(log.Lines().size(), 1u) << "logged once";
  lock->boolPasskey = {true, false, true, false};
  lock->CheckPass();
  EXPECT_EQ(opened, 4) << "extra keys are ignored";
}

TEST_F(Counters, TheCountdownShowsThreeTwoOneAndRestartsFromItsTime) {
  Load(R"(<Object name="Bomb" rect="size=100,100"><Text/><Event_ChangeText/>
    <CountDownBehavoiur time="3"><onNumberChange>
      <Call object="." method="Event_ChangeText._ChangeText"/>
    </onNumberChange></CountDownBehavoiur></Object>)");
  auto* c = Get<CountDownBehavoiur>("Level/Bomb");
  std::vector<std::string> shown;  // one entry per change of number
  int boom = 0;
  // The same number may be sent more than once while it stands, so repeats are dropped and the
  // vector holds changes only.
  c->onNumberChange.AddListener([&](const std::string& s) {
    if (shown.empty() || shown.back() != s) shown.push_back(s);
  });
  c->onCountDownComplete.AddListener([&] {
    ++boom;
    EXPECT_EQ(TextOf("Level/Bomb"), "1") << "\"1\" is sent just before the end";
  });
  c->_StartCountDown();
  Frame(0.5f);
  EXPECT_EQ(TextOf("Level/Bomb"), "3") << "through the text list binding";
  // Had this restarted the count at 0.5 s, the end would come at 3.5 s and the check at 3.1 s
  // below would find no boom.
  c->_StartCountDown();  // ignored while counting
  Frame(1);
  // 1.5 s have passed and 1.5 s are left, shown as 2: the remaining time is rounded up.
  EXPECT_EQ(TextOf("Level/Bomb"), "2");
  // Brings the total to 2.9 s, just short of the end; the next 0.2 s crosses it.
  Frame(1.4f);
  EXPECT_EQ(boom, 0);
  Frame(0.2f);
  EXPECT_EQ(boom, 1) << "after 3 s";
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
  Frames(10);
  EXPECT_EQ(boom, 1) << "once per start";

  shown.clear();
  c->_StartCountDown();
  // A single 1.5 s frame goes straight to 2, so 3 is not sent in this run. The 5 s after the stop
  // must add nothing.
  Frame(1.5f);
  c->_StopCountDown();
  Frame(5);
  EXPECT_EQ(shown, (std::vector<std::string>{"2"}));
  c->_StartCountDown();
  // 2.9 s left shows as 3; carrying on from the stopped 1.5 s would leave 1.4 s and show 2.
  Frame(0.1f);
  EXPECT_EQ(shown.back(), "3") << "a start after a stop begins from the full time";
}

TEST_F(Counters, TheGaugeIsTappedFullAgainstItsDrain) {
  Load(R"(<Object name="Gauge" rect="size=100,100"><Image fillAmount="0.5"/>
    <ChangeFillamt checkingValue="true"/></Object>)");
  auto* g = Get<ChangeFillamt>("Level/Gauge");
  Image* img = g->image.get();
  int full = 0;
  g->onCheck.AddListener([&] { ++full; });
  // The gauge starts at 0.5, so five steps of 0.1 are just enough to fill it.
  for (int i = 0; i < 5; ++i) g->_Plus();
  EXPECT_NEAR(img->GetFillAmount(), 1, 1e-5f);
  EXPECT_EQ(full, 0) << "checked at the next frame";
  g->_ChangeStartState(true);
  // Half a second drains 0.1, leaving 0.9. If the drain came first, the check would see 0.9 and
  // miss the full gauge.
  Frame(0.5f);
  EXPECT_EQ(full, 1) << "the check runs before the drain of the same frame";
  EXPECT_NEAR(img->GetFillAmount(), 0.9f, 1e-5f) << "0.2 per second";
  // Fills the gauge to 1 again; the 0.1 s frame then drains 0.02, and the 0.98 left minus 0.5
  // gives the 0.48 expected below.
  g->_Plus();
  Frame(0.1f);
  EXPECT_EQ(full, 1) << "once: the watch is over";
  g->_SetMinusValue(0.5f);
  g->_Minus();
  EXPECT_NEAR(img->GetFillAmount(), 0.48f, 1e-5f);
  g->_SetPlusValue(0.3f);
  g->_Plus();
  EXPECT_NEAR(img->GetFillAmount(), 0.78f, 1e-5f);
  g->_ChangeStartState(false);
  // With the drain still on, this second would take 0.2 and leave 0.58.
  Frame(1);
  EXPECT_NEAR(img->GetFillAmount(), 0.78f, 1e-5f);
}

TEST_F(Counters, TheFlagPicksItsList) {
  Load(R"(<Object name="If"><Event_CheckBoolDo/></Object>)");
  auto* b = Get<Event_CheckBoolDo>("Level/If");
  std::string ran;
  b->doTrueEvent.AddListener([&] { ran += "T"; });
  b->doFalseEvent.AddListener([&] { ran += "F"; });
  // The flag starts out false, so the first call gives F; the negation then gives T, and setting
  // it to false gives F again.
  b->_DoEvent();
  b->_ChangeBoolNegation();
  b->_DoEvent();
  b->_ChangeBool(false);
  b->_DoEvent();
  EXPECT_EQ(ran, "FTF");
}

TEST_F(Counters, MarksGoUnderTheFingerOnAnObjectOrAtTheirPlace) {
  // pos_true keeps the default and is read as an anchored position, while anchor_false="false"
  // turns pos_false into a world position.
  Load(R"(<Object name="Spot" rect="pos=-200,400 size=10,10"/>
    <Object name="Answer"><Event_ShowTureFalse pos_true="100,-250,0" pos_false="1,2,0" anchor_false="false"/></Object>)");
  auto* a = Get<Event_ShowTureFalse>("Level/Answer");
  // The marks belong to the pool panel, not to the level, and are reused by each show, so these
  // pointers serve the whole test.
  SceneObject* tick = Any("[UI]/PoolPanel/Tick");
  SceneObject* cross = Any("[UI]/PoolPanel/Cross");
  auto anchored = [](SceneObject* o) { return o->GetComponent<UiRect>()->AnchoredPosition(); };
  auto settle = [] {
    for (int i = 0; i < 3; ++i) Frame(1);  // both marks done and free again
  };

  a->_ShowTrue();
  EXPECT_TRUE(Near(anchored(tick), {100, -250})) << "at pos_true as an anchored position";
  a->_ShowFalse();
  EXPECT_TRUE(Near(cross->WorldPosition(), {1, 2, 0})) << "at pos_false as a world position";
  settle();

  // pos_true is still set, so this also shows that an object takes precedence over the fixed
  // position.
  a->trans_true = Any("[UI]/Level/Spot");
  a->_ShowTrue();
  EXPECT_TRUE(Near(tick->WorldPosition(), Any("[UI]/Level/Spot")->WorldPosition()))
      << "on the object";
  settle();

  a->showtouchpos = true;
  // Written as offsets from the point (540, 960): 270 to the right and 480 down, which are the
  // anchored coordinates expected of both marks.
  Input::FeedPointer(0, {540 + 270, 960 - 480}, true);  // screen pixels, y up
  Frames(1);
  a->_ShowTrue();
  EXPECT_TRUE(Near(anchored(tick), {270, -480})) << "under the finger, before the object";
  // The finger also overrides pos_false and its world-position setting, so the cross is compared
  // by anchored position this time.
  a->_ShowFalse();
  EXPECT_TRUE(Near(anchored(cross), {270, -480}));
}


// A level that remembers being left: each load of the same key counts one more visit, in the
// store, so a return is a return after a restart too; keys are apart; forgetting starts over; a
// damaged or negative count reads as no visit, and the top of the range never wraps round.
TEST_F(Counters, VisitsAreCountedPerKeyAcrossLoads) {
  // Loads a level of one object with a count under `key`; the number this start counted.
  auto visit = [&](const std::string& key) {
    // The key is pasted into the markup unescaped, so it must not contain quotes, ampersands or
    // angle brackets.
    Load("<Object name=\"Counted\"><VisitCountBehaviour key=\"" + key + "\"/></Object>");
    auto* v = Get<VisitCountBehaviour>("Level/Counted");
    // -1 is no possible count, so a missing component shows up as a failed comparison instead of a
    // crash.
    return v ? v->visits : -1;
  };
  const std::string shop = "Shop";
  EXPECT_EQ(visit(shop), 1);
  EXPECT_EQ(SettingsStore::Get().GetInt("Visits_Shop"), 1);
  EXPECT_EQ(visit(shop), 2);
  // Closing and reopening on the same directory makes the next count come from what was stored
  // there.
  SettingsStore::Get().Close();  // the game is quit and started again
  SettingsStore::Get().Open(dir);
  EXPECT_EQ(visit(shop), 3);
  EXPECT_EQ(visit("Zoo"), 1) << "another level's count is its own";
  EXPECT_EQ(visit("Zoo"), 2);
  // Acts on the component left by the last Load, so Zoo's count of 2 is dropped while Shop's 3
  // stays and becomes 4.
  Get<VisitCountBehaviour>("Level/Counted")->_ForgetVisits();
  EXPECT_EQ(visit("Zoo"), 1) << "forgotten";
  EXPECT_EQ(visit(shop), 4) << "forgetting one count leaves the others";

  struct Case {
    const char* what;
    // Writes the odd value straight into the store before the load; each row overwrites
    // Visits_Shop, so the rows do not depend on each other.
    std::function<void()> stored;
    int visit;
  };
  const Case cases[] = {
      {"a text that is no number", [] { SettingsStore::Get().SetString("Visits_Shop", "lots"); }, 1},
      {"a negative count", [] { SettingsStore::Get().SetInt("Visits_Shop", -4); }, 1},
      {"a count at the top of the range",
       [] { SettingsStore::Get().SetInt("Visits_Shop", std::numeric_limits<int>::max()); },
       std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases) {
    c.stored();
    EXPECT_EQ(visit(shop), c.visit) << c.what;
  }
}

// Which list fires: the first visit's, then the return's on every later one; with no key the
// visit is not counted, nothing fires and the content error is logged.
TEST_F(Counters, TheFirstVisitAndTheReturnFireTheirOwnLists) {
  // The lists are bound in the markup because they fire during Load, before a test could add a
  // listener. Each one switches on its own object, which starts inactive, so an active object
  // means its list fired.
  const std::string level = R"(<Object name="Shop"><VisitCountBehaviour key="Shop">
      <onFirstVisit><Call object="../Closed" method="Object.SetActive" arg="true"/></onFirstVisit>
      <onReturnVisit><Call object="../Open" method="Object.SetActive" arg="true"/></onReturnVisit>
    </VisitCountBehaviour></Object>
    <Object name="Closed" active="false"/><Object name="Open" active="false"/>)";
  // Each round loads the level anew with both objects off, while the count stays in the store;
  // only that count tells the rounds apart.
  for (int round = 1; round <= 3; ++round) {
    Load(level);
    EXPECT_EQ(Any("[UI]/Level/Closed")->ActiveSelf(), round == 1) << "visit " << round;
    EXPECT_EQ(Any("[UI]/Level/Open")->ActiveSelf(), round > 1) << "visit " << round;
  }
  // Opened before Load, since the error is logged while the level starts.
  Log::Capture log;
  Load(R"(<Object name="Shop"><VisitCountBehaviour>
      <onFirstVisit><Call object="../Closed" method="Object.SetActive" arg="true"/></onFirstVisit>
      <onReturnVisit><Call object="../Open" method="Object.SetActive" arg="true"/></onReturnVisit>
    </VisitCountBehaviour></Object>
    <Object name="Closed" active="false"/><Object name="Open" active="false"/>)");
  EXPECT_FALSE(Any("[UI]/Level/Closed")->ActiveSelf());
  EXPECT_FALSE(Any("[UI]/Level/Open")->ActiveSelf());
  EXPECT_EQ(log.Count("VisitCountBehaviour: error: [UI]/Level/Shop: no key, the visit is not counted"), 1u);
  // With an empty key the setting's name would be the bare prefix, so this checks that no count
  // was stored under it.
  EXPECT_FALSE(SettingsStore::Get().HasKey("Visits_"));
}

}  // namespace
}  // namespace brimble::testing
