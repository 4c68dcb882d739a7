// The tester's panel.
#include "game/debug/TestPanel.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinPool.h"
#include "game/framework/UIManager.h"
#include "game/framework/ZepKit.h"

namespace brimble {

void TestPanel::Awake() {
  UIPanel::Awake();
  statsText = Object()->FindComponent<Text>("Stats");
  flyBtn = Object()->FindComponent<Button>("FlyBtn");
  // The listener captures this panel by raw pointer, so it relies on the panel outliving the
  // button's clicks.
  if (Button* b = flyBtn.get()) b->onClick.AddListener([this] { OnFlyBtnClick(); });
}

// Update does not run while the panel is hidden, so the text would otherwise show old numbers
// until the timer ran out.
void TestPanel::LShow() {
  UIPanel::LShow();
  UpdateStats();
}

void TestPanel::Update() {
  // Unscaled time keeps the numbers refreshing when game time is slowed or stopped. The timer
  // starts at 0, so the first update writes at once.
  timer -= Time::unscaledDeltaTime;
  if (timer > 0) return;
  timer = refresh;
  UpdateStats();
}

// For example, 59.6, 4.257 and 16.7 give "60 fps  work 4.26 ms  frame 16.70 ms" on the first line.
std::string TestPanel::StatsText(float fps, float workMs, float frameMs, const std::string& model,
                                 int width, int height, const std::string& language) {
  return fmt::format("{:.0f} fps  work {:.2f} ms  frame {:.2f} ms\n{}  {}x{}  {}", fps, workMs,
                     frameMs, model, width, height, language);
}

void TestPanel::UpdateStats() {
  Text* t = statsText.get();
  if (!t) return;
  const App::FrameTimes f = App::LastFrame();
  // Every language other than kEnglish is labelled as Chinese.
  const bool zh = ZepKit::Language() != ZepKit::kEnglish;
  t->SetText(StatsText(f.fps, f.workMs, f.frameMs, Device::Model(), Device::ScreenWidth(),
                       Device::ScreenHeight(), zh ? "中文" : "English"));
}

void TestPanel::OnFlyBtnClick() {
  if (!App::DebugRun()) return;  // a real key: never in a player's run
  CoinPool* pool = UIManager::GetPanel<CoinPool>();
  Button* b = flyBtn.get();
  // A second click mid-flight restarts the coins; the earlier key, already credited, shows at
  // once.
  if (pool && b) pool->Show(b->Object()->WorldPosition(), 1, nullptr);
}

namespace {
const TypeRegistration<TestPanel> reg("TestPanel", [](auto& t) {
  t.Field("refresh", &TestPanel::refresh).Method("OnFlyBtnClick", &TestPanel::OnFlyBtnClick);
});
}  // namespace

}  // namespace brimble
