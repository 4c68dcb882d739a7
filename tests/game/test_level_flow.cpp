// The shipped game end to end: start screen, quick start, solving, the victory sequence, the next
// level, and progress kept across a restart, in both languages.
#include <unistd.h>

#include "game/level/LevelController.h"
#include "game/level/LevelSelectPanel.h"
#include "tests/game/test_framework_fixture.h"

namespace brimble::testing {
namespace {

class ShippedGame : public GameWorld {
 protected:
  void Start(int language) {
    ResetGameState(language);
    Load("scenes/Main");
    ASSERT_TRUE(GameEntryBase::StartError().empty()) << GameEntryBase::StartError();
    Frames(2);
    CollectTodaysKeys();
  }
  // Completes the running level by its answer, then waits out the victory sequence.
  void SolveAndWait(const std::string& answer) {
    Tap(answer);
    ASSERT_NE(Find("[UI]/VictoryMan"), nullptr) << "the victory figure shows at once";
    EXPECT_EQ(Find("[UI]/VictoryPanel"), nullptr);
    Seconds(2.1f);
    ASSERT_NE(Find("[UI]/VictoryPanel"), nullptr);
  }
};

struct LanguageCase {
  int language;
  const char* level1Title;
  const char* level1Victory;
  const char* caption;
};

TEST_F(ShippedGame, QuickStartSolveVictoryNextAndRestartInBothLanguages) {
  for (const LanguageCase& c : {LanguageCase{ZepKit::kEnglish, "Tap the numbers, biggest first",
                                             "Sharp eyes! Here only the size counted.", "Level 1"},
                                LanguageCase{ZepKit::kChineseSimplified, "从大到小，把数字点一遍",
                                             "眼光真准！这一关只看个头。", "关卡 1"}}) {
    SCOPED_TRACE(c.language);
    SettingsStore::Get().DeleteAll();
    Start(c.language);
    ASSERT_NE(Find("[UI]/StartPanel"), nullptr);
    Tap("StartPanel/QStartBtn");
    EXPECT_EQ(Find("[UI]/StartPanel"), nullptr);
    EXPECT_EQ(TextOf("Level01/Title"), c.level1Title);
    EXPECT_EQ(TextOf("Level01/LevelUIPanel/LevelText"), c.caption);
    EXPECT_TRUE(GameController::gaming);

    Tap("Level01/Game/Num99");  // the highest value first is a wrong start
    EXPECT_TRUE(GameController::gaming);
    TapLevel01UpToItsLastNumber();
    SolveAndWait("Level01/Game/Num8");
    EXPECT_EQ(Find("Levels/Level01"), nullptr) << "the finished level is gone";
    EXPECT_EQ(TextOf("VictoryPanel/VictoryText"), c.level1Victory);
    EXPECT_EQ(SettingsStore::Get().GetInt("levelNumber", 1), 2);

    Tap("VictoryPanel/NextBtn");
    EXPECT_EQ(Find("[UI]/VictoryPanel"), nullptr);
    EXPECT_EQ(Find("[UI]/VictoryMan"), nullptr);
    ASSERT_NE(Find("Levels/Level02"), nullptr);
    EXPECT_TRUE(GameController::gaming);

    // A restart keeps what was unlocked, and the selection shows it.
    Scene::Get().Clear();
    Start(c.language);
    Tap("StartPanel/LevelBtn");
    auto* select =
        GoManager::GetController<LevelController>() ? Find("[UI]/LevelSelectPanel") : nullptr;
    ASSERT_NE(select, nullptr);
    Button* b1 = Find("ScrollContent/Level1")->GetComponent<Button>();
    Button* b2 = Find("ScrollContent/Level2")->GetComponent<Button>();
    Button* b3 = Find("ScrollContent/Level3")->GetComponent<Button>();
    EXPECT_TRUE(b1->IsInteractable());
    EXPECT_TRUE(b2->IsInteractable());
    EXPECT_FALSE(b3->IsInteractable());
    Tap("ScrollContent/Level2");
    EXPECT_NE(Find("Levels/Level02"), nullptr);
    EXPECT_EQ(Find("[UI]/LevelSelectPanel"), nullptr);
  }
}

}  // namespace
}  // namespace brimble::testing
