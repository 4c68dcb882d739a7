// The kit's numeric helpers, the one-slot delay and the counting text.
#include <unistd.h>

#include "game/framework/AnimExtend.h"
#include "game/framework/DelayExtend.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

// Checks the number and angle helpers on plain values, then the timed helpers on live scene
// objects. KitLive loads its objects from scene text, and its tests advance game time themselves
// through Frames and Seconds, so delays, counting labels and animator clips are judged against
// simulated time. The order of calls matters there: a helper is started first, time is stepped,
// and only then is the label, the fired text or the current clip read.
TEST(Kit, BigToStringShortensToFourDigitsAndASuffix) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The input counts thousands, so 1 reads 1K and 1000 reads 1M. Digits past the third decimal are
  // cut, not rounded: 1234567 gives 1.234B, not 1.235B. Trailing zeros go (1500 gives 1.5M), inner
  // ones stay (1005 gives 1.005M), and zero has no suffix.
  for (const Case c : {Case{"0", "0"}, Case{"1", "1K"}, Case{"12", "12K"}, Case{"999", "999K"},
                       Case{"1000", "1M"}, Case{"1500", "1.5M"}, Case{"1234567", "1.234B"},
                       Case{"1050", "1.05M"}, Case{"1005", "1.005M"}, Case{"-1500", "-1.5M"}}) {
    EXPECT_EQ(ZepKit::BigToString(c.in), c.out) << c.in;
  }
  EXPECT_EQ(ZepKit::BigToString(1234567LL), "1.234B");
  // Numbers this long fit no 64-bit integer, so the text form must work on the digits themselves.
  // Three more zeros move the result on by exactly one suffix.
  EXPECT_EQ(ZepKit::BigToString("1" + std::string(66, '0')), "1Af");
  EXPECT_EQ(ZepKit::BigToString("1" + std::string(69, '0')), "1E");
}

TEST(Kit, IndexAndAngleMapping) {
  // Position 10 gives the last index, 9. Later positions cycle through the seven indexes 3 to 9,
  // so 12 gives 4 and 18 gives 3.
  EXPECT_EQ(ZepKit::GetCurrentIndex(12, 10, 3), 4);
  EXPECT_EQ(ZepKit::GetCurrentIndex(10, 10, 3), 9);
  EXPECT_EQ(ZepKit::GetCurrentIndex(18, 10, 3), 3) << "the cycle wraps over positions 3..9";
  // Angles above 180 lose a full turn, 270 - 360 = -90, while 180 itself stays positive.
  EXPECT_EQ(ZepKit::CheckAngle(270), -90);
  EXPECT_EQ(ZepKit::CheckAngle(180), 180);
  EXPECT_EQ(ZepKit::CheckAngle(0), 0);
}

class KitLive : public GameWorld {
 protected:
  SceneObject* MakeObject() {
    LoadText(R"(<Object name="Holder"><Text text="0"/></Object>)");
    // Relies on LoadText adding its object as the last root, since a test may call this several
    // times without clearing the scene.
    return Scene::Get().Roots().back().get();
  }
};

TEST_F(KitLive, TheOneSlotDelayReplacesNeverFiresAtZeroAndCountsOnlyWhileActive) {
  SceneObject* o = MakeObject();
  Component* c = o->GetComponent<Text>();
  std::string fired;
  DelayExtend::Delay(c, 1.f, [&] { fired += "first "; });
  Seconds(0.5f);
  // Asked for at 0.5 s, so it is due at 1.5 s, written as 15 tenths. The replaced callback would
  // have been due at 1.0 s.
  DelayExtend::Delay(
      c, 1.f, [&] { fired += "second@" + std::to_string(static_cast<int>(Time::time * 10)); });
  Seconds(2);
  EXPECT_EQ(fired, "second@15") << "only the second runs, one second after its own call";

  fired.clear();
  DelayExtend::Delay(c, 0.f, [&] { fired += "zero"; });
  Seconds(1);
  EXPECT_EQ(fired, "");

  DelayExtend::Delay(c, 1.f, [&] { fired += "late"; });
  Seconds(0.5f);
  o->SetActive(false);
  Seconds(3);
  EXPECT_EQ(fired, "") << "an inactive object's slot does not count";
  o->SetActive(true);
  // The 0.5 s counted before the pause is kept: 0.4 s more makes 0.9 s and fires nothing, and the
  // next 0.2 s passes the one-second mark.
  Seconds(0.4f);
  EXPECT_EQ(fired, "");
  Seconds(0.2f);
  EXPECT_EQ(fired, "late");
}

TEST_F(KitLive, TheCountingTextStepsToItsTargetAndEndsOnIt) {
  struct Case {
    int from, to;
    std::vector<int> shown;  // every value the label shows, in order
  };
  std::vector<int> up1000, down100;
  for (int v = 20; v < 1000; v += 20) up1000.push_back(v);
  up1000.push_back(1000);
  ASSERT_EQ(up1000.size(), 50u) << "49 steps, then the target";
  for (int v = 98; v >= 2; v -= 2) down100.push_back(v);
  down100.push_back(0);
  // The starting number is not in any list, so the first step must already show after the first
  // frame. From 0 to 7 the step is 2, and the last one is shortened from 6 to 7 instead of
  // overshooting to 8.
  for (const Case& c : {Case{0, 1000, up1000}, Case{0, 7, {2, 4, 6, 7}}, Case{100, 0, down100}}) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    Text* t = MakeObject()->GetComponent<Text>();
    t->SetText(std::to_string(c.from));
    int completions = 0;
    TextExtend::OnComplete(TextExtend::TextChangeTween(t, c.to), [&] { ++completions; });
    std::vector<int> shown;
    // 200 frames are four times the longest list, so a label that moved past its target or a
    // completion that fired twice would be caught.
    for (int f = 0; f < 200; ++f) {
      Frames(1, 0.02f);
      const int v = std::stoi(t->GetText());
      if (shown.empty() || shown.back() != v) shown.push_back(v);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(KitLive, CountingToTheShownNumberDoesNothing) {
  Text* t = MakeObject()->GetComponent<Text>();
  t->SetText("5");
  TextExtend::TextChangeTween(t, 5);
  EXPECT_EQ(t->RoutineCount(), 0u);
}

TEST_F(KitLive, ThePlayingClipFollowsTheAnimatorsTriggers) {
  LoadText(
      R"(<Object name="Box"><Animator clips="Show: scale 0:0 0.3:1;Hide: scale 0:1 0.3:0"/></Object>)");
  auto* anim = Scene::Get().Roots().back()->GetComponent<Animator>();
  EXPECT_EQ(AnimExtend::GetPlayingClip(anim), nullptr) << "no default clip: nothing plays yet";
  anim->SetTrigger("Show");
  Seconds(1);
  const AnimationClip* clip = AnimExtend::GetPlayingClip(anim);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "Show") << "a finished clip is still the current one";
  anim->SetTrigger("Hide");
  // No frame passes after the trigger, so the current clip must change at once.
  EXPECT_EQ(AnimExtend::GetPlayingClip(anim)->name, "Hide");
}

}  // namespace
}  // namespace brimble::testing
