// Components that read where UI objects stand in their creation step: the victory card's hand
// and the curve aid. The positions they take must be the laid-out ones, not the origin.
#include <gtest/gtest.h>

#include "game/framework/Bezier.h"
#include "game/level/VictoryPanel.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

constexpr float kTol = 1e-3f;

class PositionsAtCreation : public GameWorld {};

// The card fills a 1080 x 1920 canvas; the hand sits off the card's upper-left corner.
// Its anchor point is (-540 + 0.1 * 1080, -960 + 0.64 * 1920) = (-432, 268.8) UI units from the
// card's centre; with pos=-420,260 the hand is at (-852, 528.8) UI units, (-8.52, 5.288) world.
TEST_F(PositionsAtCreation, TheVictoryHandIsTakenWhereItIsLaidOut) {
  LoadText(R"(<Scene><Object name="[UI]" rect="size=1080,1920">
      <Object name="VictoryPanel" rect="anchorMin=0,0 anchorMax=1,1 size=0,0"><VictoryPanel/>
        <Object name="VictoryHand" rect="anchor=0.1,0.64 pos=-420,260 size=200,250"><Image/></Object>
      </Object></Object></Scene>)");
  auto* panel = Scene::Get().Find("[UI]/VictoryPanel")->GetComponent<VictoryPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_NEAR(panel->victoryInitPos.x, -8.52f, kTol);
  EXPECT_NEAR(panel->victoryInitPos.y, 5.288f, kTol);
}

TEST_F(PositionsAtCreation, TheCurveAidTakesItsPointsWhereTheyAreLaidOut) {
  LoadText(R"(<Scene><Object name="[UI]" rect="size=1080,1920">
      <Object name="Runner"><Bezier trans="../A;../B;../C" ztime="1"/></Object>
      <Object name="A" rect="pos=-300,0"/>
      <Object name="B" rect="anchor=0,1 pivot=0,1 pos=40,-60"/>
      <Object name="C" rect="anchor=1,0 pos=-100,100"/>
    </Object></Scene>)");
  auto* b = Scene::Get().Find("[UI]/Runner")->GetComponent<Bezier>();
  ASSERT_NE(b, nullptr);
  const struct {
    Vec3 got, want;
  } points[] = {
      {b->p0, {-3, 0, 0}},
      {b->p1, {-5.4f + 0.4f, 9.6f - 0.6f, 0}},
      {b->p2, {5.4f - 1, -9.6f + 1, 0}},
  };
  for (const auto& p : points) {
    EXPECT_NEAR(p.got.x, p.want.x, kTol);
    EXPECT_NEAR(p.got.y, p.want.y, kTol);
  }
}

}  // namespace
}  // namespace brimble::testing
