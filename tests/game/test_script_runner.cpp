// The script runner on the headless App: pointer commands reach a small scene through the real
// input queue and EventSystem, expectations report file and line, run-time errors count as
// failures and the script goes on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/Program.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/SceneFile.h"
#include "engine/files/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/input/PinchGesture.h"
#include "engine/platform/App.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/ui/PointerEvents.h"

namespace brimble {
namespace {

// Records the pointer events its object receives, with repeats of the same event collapsed
// ("drag" once however many frames it lasted).
class EventProbe : public Extends<EventProbe, Component>,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  // Static, so a test can read it without finding the component. It therefore outlives the scene
  // and has to be cleared before each measurement.
  static inline std::map<std::string, std::string> seen;  // object name -> "down up click"

  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
  void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
  void OnDrag(const PointerEventData&) override { Note("drag"); }
  void OnEndDrag(const PointerEventData&) override { Note("end"); }

 private:
  void Note(const std::string& what) {
    std::string& s = seen[Object()->Name()];
    // Only a repeat of the last word is dropped, so two taps still read "down up click down up
    // click". The space before the word makes the match cover a whole word, not the tail of a
    // longer one.
    if (s == what || (s.size() > what.size() && s.ends_with(" " + what))) return;
    s += s.empty() ? what : " " + what;
  }
};

// Sums the pinch steps the recogniser on its object reports.
class PinchProbe : public Extends<PinchProbe, Component> {
 public:
  static inline float total = 0;
  void Awake() override {
    // An object without a recogniser gets no listener, and its probe then adds nothing to the
    // total.
    if (auto* p = Object()->GetComponent<PinchGesture>())
      p->AddPinchListener([](float step) { total += step; }, this);
  }
};

// Counts, per frame, what the device gave the game: key presses, typed text, shaking frames and
// the last accelerometer reading.
class DeviceProbe : public Extends<DeviceProbe, Component> {
 public:
  static inline int spaceDowns = 0, shakingFrames = 0;
  static inline std::string typed;
  static inline Vec3 tilt;
  // Presses, shaking and text add up over the frames, while the tilt is overwritten, so a test
  // sees the reading of the last frame that ran.
  void Update() override {
    spaceDowns += Input::GetKeyDown(Key::Space) ? 1 : 0;
    shakingFrames += Input::Shaking() ? 1 : 0;
    typed += Input::TypedText();
    tilt = Input::Acceleration();
  }
  // The tilt is left alone, since the next Update replaces it anyway.
  static void Clear() {
    spaceDowns = shakingFrames = 0;
    typed.clear();
  }
};

// These names are the element names used in kScene. As namespace-scope constants they are
// registered before a test parses the scene; the empty functions are there because the probes read
// no attributes.
const TypeRegistration<DeviceProbe> regDevice("TestDeviceProbe", [](auto&) {});
const TypeRegistration<EventProbe> regEvents("TestEventProbe", [](auto&) {});
const TypeRegistration<PinchProbe> regPinch("TestPinchProbe", [](auto&) {});

// Pad sits left of the middle and above it, so a flipped y or a wrong origin misses it.
constexpr const char* kScene = R"(<Scene>
  <Object name="Canvas"><Canvas/>
    <Object name="Pad" rect="pos=-200,300 size=300,300"><Image/><TestEventProbe/>
      <PinchGesture/><TestPinchProbe/></Object>
    <Object name="Other" rect="pos=250,300 size=300,300"><Image/><TestEventProbe/></Object>
    <Object name="Box" rect="pos=0,-400 size=400,120">
      <Object name="Label" rect="size=400,120"><Text text="Hello 7"/></Object>
    </Object>
    <Object name="Off" active="false"/>
    <Object name="Twin" active="false"/>
    <Object name="Twin" rect="size=10,10"/>
    <Object name="Far" rect="pos=1200,0 size=100,100"><Image/></Object>
  </Object>
  <Object name="Device"><TestDeviceProbe/></Object>
</Scene>)";

// The App is started once for the whole suite, but each test gets a freshly loaded scene and
// cleared probes. Settings, log, focus and the frame count belong to the App or to global stores,
// so they carry over from one test to the next.
class ScriptRunnerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::filesystem::temp_directory_path() /
           ("brimble_runner_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    AppOptions o;
    o.headless = true;
    o.scene = "";
    o.dataFolder = dir_;
    std::string error;
    ASSERT_TRUE(App::Init(o, error)) << error;
  }
  static void TearDownTestSuite() {
    App::Shutdown();
    std::filesystem::remove_all(dir_);
  }
  void SetUp() override {
    SceneFile::Roots roots;
    std::string error;
    ASSERT_TRUE(SceneFile::Parse(kScene, "runner.xml", roots, error)) << error;
    // The scene takes over the parsed objects; `roots` must not be used after this.
    Scene::Get().LoadScene(std::move(roots));
    // Global input state, set again for each test because `two` and `pinch` need two fingers at
    // once.
    Input::multiTouchEnabled = true;
    // One frame runs on the new scene before the probes are cleared, so nothing that frame records
    // is counted in a test.
    App::Step();
    EventProbe::seen.clear();
    PinchProbe::total = 0;
    DeviceProbe::Clear();
  }

  // Runs script text; returns what the runner reported.
  std::string Run(const std::string& text, script::Result* result = nullptr) {
    script::Script s;
    std::string error;
    // A parse error marks the test as failed but does not end it; the runner then gets whatever
    // the script holds.
    EXPECT_TRUE(script::Parse(text, "case.txt", s, error)) << error;
    std::ostringstream report;
    AppHost host;
    script::Runner runner(host, report);
    const script::Result r = runner.Run(s);
    // Most callers only compare the report, so the counts are handed out only when asked for.
    if (result) *result = r;
    return report.str();
  }

  static inline std::filesystem::path dir_;
};

TEST_F(ScriptRunnerTest, PointerCommandsDeliverTheEventsAPlayerWould) {
  struct Case {
    const char* script;
    const char* pad;    // events on Pad
    const char* other;  // events on Other
  };
  // The screen is 1080 by 1920 with its origin at the bottom left, so Pad, at -200,300 from the
  // middle, has its centre at 540 - 200, 960 + 300 = @340,1260. The mirrored point @340,660 must
  // hit nothing. In the drag rows the events stay with the object that was pressed, wherever the
  // pointer is released, and a drag ends without a click.
  const Case cases[] = {
      {"tap Pad", "down up click", ""},
      {"tap @340,1260", "down up click", ""},
      {"tap @340,660", "", ""},
      {"press Pad\nrelease", "down up click", ""},
      {"press Pad\nframes 3\nrelease", "down up click", ""},
      {"press Pad\nmove Other 0.2\nrelease", "down begin drag up end", ""},
      {"drag Pad to Other 0.3", "down begin drag up end", ""},
      {"drag Other to Pad", "", "down begin drag up end"},
      {"hold Pad 0.5", "down up click", ""},
      {"move Pad\npress Other\nmove Pad\nrelease", "", "down begin drag up end"},
      {"two Pad Other\nlift", "down up click", "down up click"},
  };
  for (const auto& c : cases) {
    EventProbe::seen.clear();
    EXPECT_EQ(Run(c.script), "") << c.script;
    // Indexing the map gives an empty string for an object that received nothing, which is what
    // the empty columns expect.
    EXPECT_EQ(EventProbe::seen["Pad"], c.pad) << c.script;
    EXPECT_EQ(EventProbe::seen["Other"], c.other) << c.script;
  }
}

TEST_F(ScriptRunnerTest, TimedCommandsRunTheirFrames) {
  // Sixty frames make a second. `tap` takes 2 frames, and `hold` and `drag` add 2 to their
  // duration: 0.5 s gives 30 + 2 = 32, and 0.25 s gives 15 + 2 = 17.
  const struct {
    const char* script;
    long long frames;
  } cases[] = {
      {"wait 1", 60},
      {"frames 7", 7},
      {"hold Pad 0.5", 32},
      {"tap Pad", 2},
      {"drag Pad to Other 0.25", 17},
      {"wait 0", 0},
  };
  for (const auto& c : cases) {
    // The App counts frames over the whole suite, so only the difference belongs to this script.
    const long long before = App::FramesRun();
    Run(c.script);
    EXPECT_EQ(App::FramesRun() - before, c.frames) << c.script;
  }
}

TEST_F(ScriptRunnerTest, PinchSpreadsOrClosesByThePixelsAsked) {
  Run("pinch Pad out 120 0.5");
  // Steps are signed, positive when the fingers spread and negative when they close, so their sum
  // is the whole change in distance. One pixel of slack allows for rounding over the frames.
  EXPECT_NEAR(PinchProbe::total, 120.f, 1.f);
  PinchProbe::total = 0;
  Run("pinch Pad in 80");
  EXPECT_NEAR(PinchProbe::total, -80.f, 1.f);
  PinchProbe::total = 0;
  Run("pinch Other out 100");  // not over the recogniser's object
  // Compared exactly, because without a recogniser under the fingers not even one step may arrive.
  EXPECT_EQ(PinchProbe::total, 0.f);
}

TEST_F(ScriptRunnerTest, DeviceCommandsReachTheGame) {
  // The closing `frames 1` gives the probe an Update after the tilt is set. Key names are accepted
  // in either case, and Return must not count as a space press.
  EXPECT_EQ(Run("key space\nkey Return\ntype 42\ntilt 0.5 -0.25 0\nframes 1"), "");
  EXPECT_EQ(DeviceProbe::spaceDowns, 1);
  EXPECT_EQ(DeviceProbe::typed, "42");
  EXPECT_FLOAT_EQ(DeviceProbe::tilt.x, 0.5f);
  EXPECT_FLOAT_EQ(DeviceProbe::tilt.y, -0.25f);
  Run("tilt 0 -1 0\nshake 0.5\nframes 10");
  // Half a second is 30 frames. The ten frames after it would bring the count to about 40 if the
  // shaking did not stop.
  EXPECT_NEAR(DeviceProbe::shakingFrames, 30, 1) << "shaking lasts as long as asked";

  Run("focus lost");
  EXPECT_FALSE(App::Focused());
  // Focus is given back here, as the later tests share this App.
  Run("focus gained");
  EXPECT_TRUE(App::Focused());

  Run("ads nofill");
  EXPECT_EQ(DesktopAdNetwork::GetFill(), DesktopAdNetwork::Fill::Never);
  Run("ads fill");
  EXPECT_EQ(DesktopAdNetwork::GetFill(), DesktopAdNetwork::Fill::Always);
}

TEST_F(ScriptRunnerTest, ScreenshotsAreSavedAsPngOrReported) {
  // The test does not make the `shots` folder, so the command has to create it.
  const auto file = dir_ / "shots" / "pad.png";
  EXPECT_EQ(Run("screenshot " + file.string()), "");
  std::ifstream in(file, std::ios::binary);
  // Zeroed, so that a file that cannot be read fails the comparison below instead of comparing
  // stray bytes.
  char magic[4] = {};
  in.read(magic, 4);
  // A PNG file starts with a byte that is not a letter, followed by the letters PNG, hence the
  // offset of 1.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  script::Result r;
  const std::string report = Run("screenshot /proc/no/such/place.png", &r);
  // A picture that could not be saved is a command that could not run, not a check that failed, so
  // it counts as an error.
  EXPECT_EQ(r.errors, 1);
  EXPECT_EQ(r.failures, 0);
  // Searching backwards from position 0 tests only the start of the report; the reason that
  // follows is left open.
  EXPECT_EQ(report.rfind("case.txt:1: screenshot '/proc/no/such/place.png' not saved", 0), 0u)
      << report;
}

TEST_F(ScriptRunnerTest, ExpectationsReportFileLineExpectedAndFound) {
  SettingsStore::Get().SetInt("coin", 3);
  SettingsStore::Get().SetFloat("volume", 0.5f);
  SettingsStore::Get().SetString("LastSignDay", "2026-01-02");
  // Written before the script starts: `expect log` also finds lines that are already in the log.
  Log::Line("LevelCompleted");
  script::Result r;
  const std::string report =
      Run("expect setting coin == 3\n"
          "expect setting volume == 0.5\n"
          "expect setting LastSignDay == 2026-01-02\n"
          "expect visible Pad\n"
          "expect hidden Off\n"
          "expect text Label == Hello 7\n"
          "expect text Box == Hello 7\n"
          "expect log LevelCompleted\n"
          "expect visible Twin\n"
          "expect setting coin == 4\n"
          "expect setting nothing == 0\n"
          "expect hidden Pad\n"
          "expect visible Off\n"
          "expect text Label == Hello\n"
          "expect log LevelOver\n",
          &r);
  EXPECT_EQ(report,
            "case.txt:10: expected setting coin == '4', found '3'\n"
            "case.txt:11: expected setting nothing == '0', found no such key\n"
            "case.txt:12: expected 'Pad' hidden, found visible\n"
            "case.txt:13: expected 'Off' visible, found hidden\n"
            "case.txt:14: expected text 'Hello' on 'Label', found 'Hello 7'\n"
            "case.txt:15: expected log line 'LevelOver', found no such line\n");
  EXPECT_EQ(r.expectations, 15);
  EXPECT_EQ(r.failures, 6);
}

TEST_F(ScriptRunnerTest, MissingTargetsAreErrorsWithFileAndLineAndTheScriptGoesOn) {
  script::Result r;
  const std::string report =
      Run("tap Nowhere\n"
          "tap Off\n"
          "drag Pad to Canvas/Nowhere\n"
          "expect hidden Ghost\n"
          "expect text Pad == x\n"
          "tap Device\n"
          "tap Far\n"
          "tap Pad\n",
          &r);
  // Pointer commands look only among active objects, so Off is not found, while `expect hidden`
  // searches inactive ones too and still refuses a name that does not exist. Far has its centre at
  // 540 + 1200 = 1740, beyond the 1080 pixels of the width.
  EXPECT_EQ(report,
            "case.txt:1: target 'Nowhere' not found (no active object of that name)\n"
            "case.txt:2: target 'Off' not found (no active object of that name)\n"
            "case.txt:3: target 'Canvas/Nowhere' not found (no active object of that name)\n"
            "case.txt:4: target 'Ghost' not found (no object of that name, active or not)\n"
            "case.txt:5: 'Pad' shows no text label\n"
            "case.txt:6: target 'Device' has no drawn rectangle to point at\n"
            "case.txt:7: target 'Far' is off the screen (its centre is at @1740,960)\n");
  // The two expect lines are checks that failed; the five other lines could not run.
  EXPECT_EQ(r.expectations, 2);
  EXPECT_EQ(r.failures, 2);
  EXPECT_EQ(r.errors, 5);
  EXPECT_FALSE(r.Passed());
  EXPECT_EQ(r.Summary(), "2 of 2 checks failed; 5 commands could not run");
  EXPECT_EQ(EventProbe::seen["Pad"], "down up click") << "the line after the errors still ran";
}

TEST_F(ScriptRunnerTest, PathsNarrowTheTargetByItsParents) {
  EXPECT_EQ(Run("expect text Box/Label == Hello 7\nexpect visible Canvas/Pad"), "");
  // Label exists and is visible, but under Box, so only the parent in the path can make this fail.
  EXPECT_NE(Run("expect visible Other/Label"), "");
}

// Works on a hand-filled Result, so it needs neither the App nor a scene. A script passes only
// with no failures and no errors: the first two rows have no failed check and still do not pass.
// The summary uses the singular for 1 and leaves out the commands part when there are no errors.
TEST(ScriptSummary, CountsOnlyTheChecksItRanAndNamesTheCommandsThatCouldNotRun) {
  struct Case {
    int expectations, failures, errors;
    bool passed;
    const char* summary;
  } cases[] = {
      {0, 0, 6, false, "no checks; 6 commands could not run"},  // a script whose target is gone
      {1, 0, 1, false, "all 1 check held; 1 command could not run"},
      {3, 1, 0, false, "1 of 3 checks failed"},
      {4, 0, 0, true, "all 4 checks held"},
  };
  for (const Case& c : cases) {
    script::Result r;
    r.expectations = c.expectations;
    r.failures = c.failures;
    r.errors = c.errors;
    EXPECT_EQ(r.Passed(), c.passed) << c.summary;
    EXPECT_EQ(r.Summary(), c.summary);
  }
}

}  // namespace
}  // namespace brimble
