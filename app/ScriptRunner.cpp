// The input-script runner. Pointer commands feed finger 0 (the mouse) and finger 1 through the
// engine's input queue, so the game sees exactly what a player's mouse or fingers would give it;
// frames are run by the host, one at a time.
#include "app/ScriptRunner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <ostream>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/framework/GoManager.h"
#include "game/framework/UIManager.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"
#include "game/level/LevelSelectPanel.h"
#include "game/level/LevelUIPanel.h"
#include "game/level/StartPanel.h"
#include "game/level/VictoryPanel.h"

namespace brimble::script {

namespace {

// Whether the last names of `object`'s path are the names of `parts` (the last part is the
// object's own name).
bool PathMatches(const SceneObject& object, const std::vector<std::string_view>& parts) {
  const SceneObject* o = &object;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!o || o->Name() != *it) return false;
    o = o->Parent();
  }
  return true;
}

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

}  // namespace

Runner::Runner(Host& host, std::ostream& report) : host_(host), report_(report) {
  pointer_ = {Device::ScreenWidth() * 0.5f, Device::ScreenHeight() * 0.5f};
}

SceneObject* Runner::FindObject(const std::string& path, bool includeInactive) {
  if (!includeInactive) return Scene::Get().Find(path);
  const auto parts = SplitPath(path);
  SceneObject* found = nullptr;
  Scene::Get().Walk(true, [&](const SceneObject& o) {
    if (!o.IsDestroying() && PathMatches(o, parts)) found = const_cast<SceneObject*>(&o);
    return found == nullptr;
  });
  return found;
}

int Runner::FramesFor(float seconds) {
  return static_cast<int>(std::lround(static_cast<double>(seconds) * kFramesPerSecond));
}

void Runner::RunFrames(int n) {
  for (int i = 0; i < n && !host_.Quitting(); ++i) host_.Frame();
}

void Runner::RunSeconds(float seconds) {
  RunFrames(FramesFor(seconds));
}

void Runner::MovePointer(int finger, Vec2 from, Vec2 to, int frames) {
  frames = std::max(frames, 1);
  for (int i = 1; i <= frames && !host_.Quitting(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    Input::FeedPointerMove(finger, from + (to - from) * t);
    host_.Frame();
  }
}

std::string Result::Summary() const {
  auto count = [](int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  std::string s = failures ? std::to_string(failures) + " of " +
                                 count(expectations, "check failed", "checks failed")
                  : expectations ? "all " + count(expectations, "check held", "checks held")
                                 : std::string("no checks");
  if (errors) s += "; " + count(errors, "command could not run", "commands could not run");
  return s;
}

// A failed expect command is a failed check; any other command that fails is an error, so that
// the summary never counts more failed checks than it ran.
void Runner::Fail(const Command& c, const std::string& what) {
  const bool check = c.op == Op::ExpectSetting || c.op == Op::ExpectVisible ||
                     c.op == Op::ExpectHidden || c.op == Op::ExpectText || c.op == Op::ExpectLog;
  if (check) {
    ++result_.expectations;
    ++result_.failures;
  } else {
    ++result_.errors;
  }
  report_ << c.Where() << ": " << what << "\n";
}

bool Runner::Expect(const Command& c, bool ok, const std::string& expected,
                    const std::string& found) {
  if (!ok) {
    Fail(c, "expected " + expected + ", found " + found);
    return false;
  }
  ++result_.expectations;
  return true;
}

bool Runner::Resolve(const Command& c, const Target& t, Vec2& out) {
  if (t.isPoint) {
    out = t.point;
    return true;
  }
  SceneObject* o = FindObject(t.path, false);
  if (!o) {
    Fail(c, "target '" + t.path + "' not found (no active object of that name)");
    return false;
  }
  const UiRectArea r = EventSystem::ScreenRectOf(*o);
  if (r.width <= 0 || r.height <= 0) {
    Fail(c, "target '" + t.path + "' has no drawn rectangle to point at");
    return false;
  }
  out = r.Center();
  // A finger cannot land off the screen; a target out there is a fault of the script or the level.
  if (out.x < 0 || out.y < 0 || out.x >= static_cast<float>(Device::ScreenWidth()) ||
      out.y >= static_cast<float>(Device::ScreenHeight())) {
    Fail(c, "target '" + t.path + "' is off the screen (its centre is at " +
                Target{true, "", out}.Describe() + ")");
    return false;
  }
  return true;
}

bool Runner::IsInput(Op op) {
  switch (op) {
    case Op::Tap:
    case Op::Press:
    case Op::Release:
    case Op::Move:
    case Op::Drag:
    case Op::Hold:
    case Op::Two:
    case Op::Lift:
    case Op::Pinch:
    case Op::Tilt:
    case Op::Shake:
    case Op::Key:
    case Op::Type:
      return true;
    default:
      return false;
  }
}

Result Runner::Run(const Script& script) {
  result_ = Result{};
  std::filesystem::path shot = std::move(lastMoveShot_);
  lastMoveShot_.clear();
  size_t lastMove = script.commands.size();
  if (!shot.empty())
    for (size_t i = 0; i < script.commands.size(); ++i)
      if (IsInput(script.commands[i].op)) lastMove = i;
  for (size_t i = 0; i < script.commands.size(); ++i) {
    if (host_.Quitting()) {
      result_.quit = true;
      break;
    }
    if (i == lastMove) {
      std::string error;
      if (!Device::SaveScreenshot(shot, &error))
        report_ << script.commands[i].Where() << ": screenshot '" << shot.string()
                << "' not saved: " << error << "\n";
    }
    Step(script.commands[i]);
  }
  if (host_.Quitting()) result_.quit = true;
  // Leave nothing held for whatever runs next (the tour plays several scripts in one run).
  if (held_ && !host_.Quitting()) {
    Input::FeedPointer(0, pointer_, false);
    host_.Frame();
    held_ = false;
  }
  return result_;
}

bool Runner::Step(const Command& c) {
  using Handler = bool (Runner::*)(const Command&);
  // One handler per command (ScriptCommands.cpp); commands sharing a handler read c.op.
  static constexpr std::pair<Op, Handler> kHandlers[] = {
      {Op::Wait, &Runner::OnWait},
      {Op::Frames, &Runner::OnFrames},
      {Op::Tap, &Runner::OnTap},
      {Op::Press, &Runner::OnPress},
      {Op::Release, &Runner::OnRelease},
      {Op::Move, &Runner::OnMove},
      {Op::Drag, &Runner::OnDrag},
      {Op::Hold, &Runner::OnHold},
      {Op::Two, &Runner::OnTwo},
      {Op::Lift, &Runner::OnLift},
      {Op::Pinch, &Runner::OnPinch},
      {Op::Tilt, &Runner::OnTilt},
      {Op::Shake, &Runner::OnShake},
      {Op::Key, &Runner::OnKey},
      {Op::Type, &Runner::OnType},
      {Op::FocusLost, &Runner::OnFocus},
      {Op::FocusGained, &Runner::OnFocus},
      {Op::Quit, &Runner::OnQuit},
      {Op::Ads, &Runner::OnAds},
      {Op::ExpectSetting, &Runner::OnExpectSetting},
      {Op::ExpectVisible, &Runner::OnExpectShown},
      {Op::ExpectHidden, &Runner::OnExpectShown},
      {Op::ExpectText, &Runner::OnExpectText},
      {Op::ExpectLog, &Runner::OnExpectLog},
      {Op::Screenshot, &Runner::OnScreenshot},
      {Op::Level, &Runner::OnLevel},
  };
  for (const auto& [op, handler] : kHandlers)
    if (op == c.op) return (this->*handler)(c);
  return true;
}

//-----------------------------------------------------------------------------
// level N: through the screens a player would use
//-----------------------------------------------------------------------------
namespace {

constexpr int kSettleFrames = 30;  // half a second: panel entrances run their tweens
constexpr int kMaxSteps = 12;      // screens to leave before the level selection is reached

bool Shown(const Component* c) {
  return c && c->Object()->ActiveInTree();
}

// Whether a tap at the centre of `o` would reach it (or something inside it), not a pop-up above.
bool Reachable(const SceneObject& o) {
  SceneObject* top = EventSystem::RaycastTop(EventSystem::ScreenRectOf(o).Center());
  return top && top->IsDescendantOf(&o);
}

}  // namespace

bool Runner::CloseCover() {
  // A pop-up over the start screen (the daily sign-in on a new day, an offer): tap its close
  // button, the way a player gets rid of it.
  auto* start = UIManager::GetPanel<StartPanel>();
  if (!Shown(start) || !start->levelbtnBtn) return false;
  SceneObject* top =
      EventSystem::RaycastTop(EventSystem::ScreenRectOf(*start->levelbtnBtn->Object()).Center());
  const UIPanel* cover = top ? top->GetComponentInParent<UIPanel>() : nullptr;
  if (!cover || cover == start) return false;
  for (Button* b : cover->Object()->GetComponentsInChildren<Button>()) {
    std::string name = b->Object()->Name();
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The sign-in calendar has no close button: a player collects the day's keys to get past it.
    if (b->IsInteractable() &&
        (name.find("close") != std::string::npos || name == "backbtn" || name == "signinbtn")) {
      TapAt(EventSystem::ScreenRectOf(*b->Object()).Center());
      return true;
    }
  }
  return false;
}

void Runner::TapAt(Vec2 p) {
  pointer_ = p;
  Input::FeedPointerMove(0, p);
  Input::FeedPointer(0, p, true);
  host_.Frame();
  Input::FeedPointer(0, p, false);
  host_.Frame();
  held_ = false;
}

bool Runner::StartLevel(const Command& c) {
  auto* lc = GoManager::GetController<LevelController>();
  auto* select = UIManager::Instance() ? UIManager::GetPanel<LevelSelectPanel>() : nullptr;
  if (!lc || !select) {
    Fail(c, "'level' needs the game's main scene (no level controller or level selection)");
    return false;
  }
  // The controller sorts its templates on its first frame.
  if (!lc->Started()) RunFrames(1);
  const int count = lc->LevelCount();
  int index = c.count - 1;
  if (!c.name.empty()) {
    index = -1;
    for (int i = 0; i < count; ++i)
      if (lc->levelBehaviourList[i] && lc->levelBehaviourList[i]->Object()->Name() == c.name)
        index = i;
    if (index < 0) {
      Fail(c, "there is no level named '" + c.name + "'");
      return false;
    }
  } else if (index >= count) {
    Fail(c, "there is no level " + std::to_string(c.count) + " (the game has " +
                std::to_string(count) + ")");
    return false;
  }

  // Leave whatever stands in front of the level selection, one screen at a time.
  for (int step = 0; step < kMaxSteps && !Shown(select) && !host_.Quitting(); ++step) {
    auto* start = UIManager::GetPanel<StartPanel>();
    auto* victory = UIManager::GetPanel<VictoryPanel>();
    LevelBehaviour* live = lc->currentLevel.get();
    Button* button = nullptr;
    if (live && live->leveluipanel && Shown(live->leveluipanel->backbtnBtn.get()))
      button = live->leveluipanel->backbtnBtn.get();
    else if (Shown(victory) && victory->homebtnBtn)
      button = victory->homebtnBtn.get();
    else if (Shown(start) && start->levelbtnBtn)
      button = start->levelbtnBtn.get();
    if (button && Reachable(*button->Object())) {
      TapAt(EventSystem::ScreenRectOf(*button->Object()).Center());
    } else if (!CloseCover()) {
      RunFrames(kSettleFrames);  // a screen in transition: give it time
      continue;
    }
    RunFrames(kSettleFrames);
  }
  if (!Shown(select)) {
    Fail(c, "could not reach the level selection");
    return false;
  }
  if (index >= static_cast<int>(select->levelUIList.size()) || !select->levelUIList[index]) {
    Fail(c, "the level selection has no button for level " + std::to_string(index + 1));
    return false;
  }
  LevelUI* ui = select->levelUIList[index].get();
  if (!ui->button || !ui->button->IsInteractable()) {
    Fail(c, "level " + std::to_string(index + 1) + " is locked (levels open up to number " +
                std::to_string(LevelController::levelNumber) + ")");
    return false;
  }
  // Scroll with the wheel until the button lies inside the scroll view.
  SceneObject* target = ui->button->Object();
  if (select->levelscrollRect) {
    const UiRectArea view = EventSystem::ScreenRectOf(*select->levelscrollRect->Object());
    for (int i = 0; i < 200 && !view.Contains(EventSystem::ScreenRectOf(*target).Center()); ++i) {
      const float dy = EventSystem::ScreenRectOf(*target).Center().y - view.Center().y;
      Input::FeedWheel(view.Center(), dy < 0 ? -1.f : 1.f);
      host_.Frame();
    }
    RunFrames(kSettleFrames);
  }
  if (!Reachable(*target)) {
    Fail(c, "the button of level " + std::to_string(index + 1) + " cannot be reached");
    return false;
  }
  TapAt(EventSystem::ScreenRectOf(*target).Center());
  for (int i = 0; i < kSettleFrames && !lc->currentLevel; ++i) host_.Frame();
  if (!lc->currentLevel || lc->currentIndex != index) {
    Fail(c, "level " + std::to_string(index + 1) + " did not open");
    return false;
  }
  return true;
}

}  // namespace brimble::script
