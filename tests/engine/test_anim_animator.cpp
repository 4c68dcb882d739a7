// The animator: triggers switch clips and animate the object, clips hand over and loop, clip
// events call the object's methods, and bad clip text or unknown triggers are reported.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/SceneFile.h"
#include "engine/ui/Image.h"

namespace brimble {
namespace {

// Counts the clip events it receives; Die ends its object as a box's hide clip would.
class AnimProbe : public Extends<AnimProbe, Component> {
 public:
  // Both counters start at zero with each loaded box, so a test can compare them with exact
  // numbers.
  int shown = 0, ticks = 0;
  void OnShown() { ++shown; }
  void Tick() { ++ticks; }
  // This runs from inside the animator's own event, so the animator has to cope with its object
  // being destroyed in the middle of a step.
  void Die() { Scene::Get().Destroy(Object()); }
};
// Clip events name their method as text, so a method has to be registered here before a clip can
// call it.
const TypeRegistration<AnimProbe> reg("AnimProbe", [](auto& t) {
  t.Method("OnShown", &AnimProbe::OnShown)
      .Method("Tick", &AnimProbe::Tick)
      .Method("Die", &AnimProbe::Die);
});

// Idle swings from -10 to 10 degrees and back every 2 seconds. Show lasts half a second and passes
// on to Idle, and Hide shrinks the box for 0.4 seconds and then ends it.
constexpr const char* kBox = R"(<Scene><Object name="Box"><Image/><AnimProbe/>
  <Animator defaultClip="Idle">
    <clips>
      <Item value="Idle loop: rot 0:-10 1:10 2:-10"/>
      <Item value="Show next=Idle: scale 0:0 0.5:1, alpha ease=OutQuad 0:0 0.5:1, event 0.5:OnShown"/>
      <Item value="Hide: scale 0:1 0.4:0, event 0.4:Die"/>
    </clips>
  </Animator>
</Object></Scene>)";

class AnimatorTest : public ::testing::Test {
 protected:
  // The engine is global, so it is reset both before and after a test; otherwise objects from one
  // test would be found by the next.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() { Engine::Get().Reset(); }
  void Load(const std::string& xml) {
    SceneFile::Roots roots;
    std::string error;
    ASSERT_TRUE(SceneFile::Parse(xml, "anim_test", roots, error)) << error;
    // The scene takes ownership of the parsed objects, and the pointers fetched below stay valid
    // only as long as it keeps the box.
    for (auto& r : roots) Scene::Get().Adopt(std::move(r));
    box = Scene::Get().Find("Box");
    ASSERT_NE(box, nullptr);
    anim = box->GetComponent<Animator>();
    probe = box->GetComponent<AnimProbe>();
  }
  std::string Playing() const {
    const auto clips = anim->CurrentClips(0);
    // With no clip playing the name is empty, so a comparison fails cleanly instead of reading a
    // missing front element.
    return clips.empty() ? "" : clips.front().clip->name;
  }
  static void Step(float dt) { Scene::Get().Frame(dt); }
  float Scale() const { return box->LocalScale().x; }
  float Rot() const { return box->LocalEuler().z; }
  float Alpha() const { return box->GetComponent<Image>()->GetAlpha(); }

  SceneObject* box = nullptr;
  Animator* anim = nullptr;
  AnimProbe* probe = nullptr;
};

TEST_F(AnimatorTest, TriggersSwitchTheClipAndTheObjectFollowsItsKeys) {
  Load(kBox);
  EXPECT_EQ(Playing(), "Idle");
  EXPECT_FLOAT_EQ(Rot(), -10) << "the first pose shows before the first frame";
  Step(0.25f);
  // A quarter of the first one-second segment: -10 + 20 * 0.25 = -5.
  EXPECT_FLOAT_EQ(Rot(), -5);
  Step(2.25f);
  EXPECT_NEAR(Rot(), 0, 1e-4) << "a looping clip wraps: 2.5 s is 0.5 s into its second cycle";

  anim->SetTrigger("Show");
  EXPECT_EQ(Playing(), "Show");
  // The new clip's first pose is applied by SetTrigger itself, with no frame in between.
  EXPECT_FLOAT_EQ(Scale(), 0);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  Step(0.25f);
  // Scale has no ease and is halfway at half the time. Alpha uses OutQuad, which gives 1 - (1 -
  // 0.5)^2 = 0.75.
  EXPECT_FLOAT_EQ(Scale(), 0.5f);
  EXPECT_FLOAT_EQ(Alpha(), 0.75f) << "the track's ease shapes its segment";
  EXPECT_EQ(probe->shown, 0);
  Step(0.25f);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_EQ(probe->shown, 1) << "the event at the clip's end runs once";
  EXPECT_EQ(Playing(), "Idle") << "then the clip hands over to its next";
  EXPECT_FLOAT_EQ(Rot(), -10);
  Step(0.25f);
  // Idle started over from its beginning at the handover, so a quarter second gives -5 again, as
  // it did after loading.
  EXPECT_FLOAT_EQ(Rot(), -5);
  EXPECT_EQ(probe->shown, 1);

  anim->SetTrigger("Hide");
  Step(0.2f);
  // Half of the 0.4 second clip has passed, so the scale is halfway from 1 to 0.
  EXPECT_FLOAT_EQ(Scale(), 0.5f);
  // The box is about to be destroyed, which would leave the bare pointer dangling; a handle can
  // still be asked whether its object exists.
  const Ref<SceneObject> ref(box);
  Step(0.2f);
  EXPECT_FALSE(ref) << "the hide clip's last event ended the box";
}

TEST_F(AnimatorTest, AnUnknownTriggerIsLoggedAndChangesNothing) {
  Load(kBox);
  Step(0.25f);
  // Capturing starts after loading, so the line counts below cover only what the triggers report.
  Log::Capture log;
  anim->SetTrigger("Shake");
  EXPECT_EQ(Playing(), "Idle");
  // The clip's time stands where it was, which shows that Idle was not restarted by the failed
  // trigger.
  EXPECT_FLOAT_EQ(anim->CurrentTime(), 0.25f);
  EXPECT_FLOAT_EQ(Rot(), -5);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("Box: no clip for the trigger \"Shake\""), std::string::npos)
      << log.Lines()[0];

  // Hidden, it ignores triggers; shown again, it starts over from its default clip.
  anim->SetTrigger("Show");
  box->SetActive(false);
  anim->SetTrigger("Hide");
  // "Show" is a known clip and logs nothing, so the second line comes from "Hide" being sent to
  // the hidden box.
  EXPECT_EQ(log.Lines().size(), 2u);
  box->SetActive(true);
  // Show was playing when the box was hidden, yet it is not resumed.
  EXPECT_EQ(Playing(), "Idle");
  EXPECT_FLOAT_EQ(Rot(), -10);
}

TEST_F(AnimatorTest, ALoopingClipRunsItsEventsOncePerCycle) {
  // Here the single clip is given as an attribute instead of a list of items. Its cycle lasts one
  // second.
  Load(R"(<Scene><Object name="Box"><AnimProbe/>
    <Animator defaultClip="Blink" clips="Blink loop: scale 0:1 0.5:0.8 1:1, event 0:Tick"/>
  </Object></Scene>)");
  Step(0.25f);
  EXPECT_EQ(probe->ticks, 1) << "the event at 0 runs as the clip starts";
  Step(0.5f);
  // At 0.75 seconds the first cycle is still running, so no new event is due.
  EXPECT_EQ(probe->ticks, 1);
  Step(0.25f);
  EXPECT_EQ(probe->ticks, 2) << "and again as each cycle begins";
  Step(2.1f);
  // This step goes from 1.0 to 3.1 seconds and passes the cycle starts at 2 and 3, so a single
  // long frame has to run the event twice.
  EXPECT_EQ(probe->ticks, 4);
  EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimatorTest, ClipTextReadsBackAndBadClipsNameTheirFault) {
  const std::string good =
      "Show next=Idle: scale 0:0 0.5:1, alpha ease=OutQuad 0:0 0.5:1, event 0.5:OnShown";
  AnimationClip clip;
  std::string error;
  ASSERT_TRUE(AnimationClip::Parse(good, clip, error)) << error;
  // Formatting must give back the very same text, including the next clip, the ease and the order
  // of the tracks.
  EXPECT_EQ(clip.Format(), good);
  // The length is not written in the text; it follows from the last time used, here 0.5.
  EXPECT_FLOAT_EQ(clip.length, 0.5f);

  struct Case {
    const char* clip;
    const char* message;
  };
  // Each case holds one fault and the part of the message that must name it. The looping clip with
  // a next clip is refused because it would never hand over.
  for (const Case& c : {
           Case{"Show scale 0:0 1:1", "clip \"Show\": no ':' between the name and the tracks"},
           Case{"Show: scael 0:0 1:1", "\"scael\" is not one of scale"},
           Case{"Show: scale 0:0 1", "\"1\" in the scale track is not a key"},
           Case{"Show: scale 1:0 0.5:1",
                "the keys of the scale track go back in time at \"0.5:1\""},
           Case{"Show: scale", "the scale track has no keys"},
           Case{"Show: alpha ease=Wobbly 0:0", "unknown ease \"Wobbly\""},
           Case{"Show: event Die", "an event is written \"event <seconds>:<Method>\""},
           Case{"Spin loop next=Idle: rot 0:0 1:360", "a looping clip never ends"},
           Case{"Spin fast: rot 0:0", "unknown setting \"fast\""},
       }) {
    // Names the clip in any failure below, since all cases share the same checks.
    SCOPED_TRACE(c.clip);
    SceneFile::Roots roots;
    std::string err;
    // One bad clip must make the whole scene text fail to parse, not just drop that clip.
    EXPECT_FALSE(
        SceneFile::Parse(std::string("<Object name=\"Box\">\n<Animator>\n<clips><Item value=\"") +
                             c.clip + "\"/></clips></Animator></Object>",
                         "box.xml", roots, err));
    // The two line breaks in the text put the clip on its third line, and the error has to point
    // there.
    EXPECT_NE(err.find("box.xml:3"), std::string::npos) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace brimble
