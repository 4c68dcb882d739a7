// The level selection and its level buttons.
#include "game/level/LevelSelectPanel.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/framework/GoManager.h"
#include "game/framework/StringClass.h"
#include "game/framework/UIManager.h"
#include "game/level/ClickFeedback.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"
#include "game/level/StartPanel.h"

namespace brimble {

//-----------------------------------------------------------------------------
// LevelUI
//-----------------------------------------------------------------------------
LevelUI* LevelUI::Init(const LevelClass& levelClass) {
  levelId = levelClass.id;
  // Taken from the object's place among its siblings, so Init must run after the copy has been
  // parented to the scroll content. The first child gets index 0 and the caption "1".
  index = Object()->SiblingIndex();
  if (Text* t = levelText.get()) t->SetText(std::to_string(index + 1));
  return this;
}

// Looks the record up afresh on each call, using the id as a position in the controller's list. An
// id of -1 (never initialised) or one past the end gives null, which callers must handle.
LevelClass* LevelUI::level() const {
  auto& list = GoManager::GetController<LevelController>()->levelDataList;
  return levelId >= 0 && levelId < static_cast<int>(list.size())
             ? &list[static_cast<size_t>(levelId)]
             : nullptr;
}

// A button without a record counts as locked. Otherwise the level opens once the shared
// levelNumber reaches its number: with number 5, a levelNumber of 4 is locked and 5 is open.
bool LevelUI::Locked() const {
  const LevelClass* l = level();
  return !l || LevelController::levelNumber < l->number;
}

void LevelUI::UpdateInfo() {
  const bool locked = Locked();
  if (Image* i = backImage.get()) i->SetSprite(locked ? lockSprite : unlocklSprite);
  if (Button* b = button.get()) b->SetInteractable(!locked);
  if (SceneObject* o = lockIcon.get()) o->SetActive(locked);
  // The caption gives way to the lock icon. Without an icon it stays visible even on a locked
  // button.
  if (Text* t = levelText.get()) t->Object()->SetActive(!locked || !lockIcon);
}

void LevelUI::OnClick() {
  // Checks the current state, because the button's interactable flag is only as fresh as the last
  // UpdateInfo.
  if (Locked()) return;
  // Passes the button's position, not levelId. The selection stays open when ShowLevel returns
  // false.
  if (GoManager::GetController<LevelController>()->ShowLevel(index, false))
    UIManager::HidePanel<LevelSelectPanel>();
}

//-----------------------------------------------------------------------------
// LevelSelectPanel
//-----------------------------------------------------------------------------
void LevelSelectPanel::Awake() {
  UIPanel::Awake();
  SceneObject* o = Object();
  if (SceneObject* b = o->Find("BackBtn")) {
    backbtnImg = b->GetComponent<Image>();
    backbtnBtn = b->GetComponent<Button>();
  }
  if (Button* b = backbtnBtn.get()) b->onClick.AddListener([this] { OnBackBtnBtnClick(); });
  if (SceneObject* s = o->Find("LevelScroll")) levelscrollRect = s->GetComponent<UiRect>();
  if (SceneObject* c = o->Find("LevelScroll/ScrollContent"))
    scrollcontentRect = c->GetComponent<UiRect>();
  // Must come last: it reads scrollcontentRect and, through FitBoard, levelscrollRect, both looked
  // up just above.
  InitTemplate();
}

// Clones the template once per set entry of the controller's level list, lays the copies out as a
// grid, then sizes the content and the board to match. Each call adds another set of copies to
// levelUIList, so it belongs in Awake alone.
void LevelSelectPanel::InitTemplate() {
  UiRect* content = scrollcontentRect.get();
  SceneObject* templ = levelUITemplate.get();
  if (!content || !templ) return;
  LevelController* lc = GoManager::GetController<LevelController>();
  // A short list is centred as a short row, not left at the side of a full-width grid.
  const int count = static_cast<int>(lc->levelBehaviourList.size());
  // With columns = 4, three levels give 3 columns and ten give 4. An empty list gives 1, which
  // keeps the divisions below valid, and the inner max keeps the upper bound of the clamp from
  // dropping under its lower one.
  const int cols = std::clamp(count, 1, std::max(1, columns));
  for (int at = 0; at < count; ++at) {
    // Unset entries get no button, though they still count towards the number of columns.
    if (!lc->levelBehaviourList[static_cast<size_t>(at)].IsSet()) continue;
    SceneObject* copy = Scene::Get().Instantiate(*templ, content->Object());
    copy->SetActive(true);
    copy->SetName("Level" + std::to_string(levelUIList.size() + 1));
    LevelUI* ui = copy->GetComponent<LevelUI>();
    if (!ui) continue;
    // The loop runs over positions in play order; LevelIdAt turns a position into the record id
    // that the data list is indexed by.
    ui->Init(lc->levelDataList.at(static_cast<size_t>(lc->LevelIdAt(at))));
    // Rows from the top of the content, centred horizontally.
    if (UiRect* rr = copy->GetComponent<UiRect>()) {
      // Uses the sibling index that Init has just stored, so Init has to precede the placement.
      // With 4 columns, index 5 lands in column 1, row 1.
      const int i = ui->index, col = i % cols, row = i / cols;
      const float width =
          static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
      rr->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
      rr->SetSizeDelta(cellSize);
      // The arithmetic places cell centres relative to the content's top centre. With 4 columns,
      // 200-unit cells and 40-unit gaps the width is 920, so column 0 sits at x = -360 and column
      // 3 at 360; row 0 sits at y = -140 and row 1 at -380.
      rr->SetAnchoredPosition(
          {-width / 2 + cellSize.x / 2 + static_cast<float>(col) * (cellSize.x + spacing.x),
           -cellSize.y / 2 - static_cast<float>(row) * (cellSize.y + spacing.y) - spacing.y});
    }
    levelUIList.emplace_back(ui);
  }
  // Division rounded up: 5 buttons in 4 columns need (5 + 3) / 4 = 2 rows.
  const int rows = (static_cast<int>(levelUIList.size()) + cols - 1) / cols;
  Vec2 size = content->SizeDelta();
  // One gap above the first row and one below each row: two rows of 200 with gaps of 40 make 520.
  size.y = static_cast<float>(rows) * (cellSize.y + spacing.y) + spacing.y;
  content->SetSizeDelta(size);
  FitBoard(cols, size.y);
}

void LevelSelectPanel::FitBoard(int cols, float contentHeight) {
  UiRect* view = levelscrollRect.get();
  UiRect* frame = board.get();
  if (!view || !frame) return;
  // The list's view shrinks to the rows it shows (up to its laid-out height, past which it
  // scrolls), and the frame wraps the view, so a few levels do not sit in a corner of an empty
  // board and no button crosses the frame.
  if (viewHeight_ <= 0) viewHeight_ = view->SizeDelta().y;
  const float gridWidth =
      static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
  const float h = std::min(viewHeight_, contentHeight);
  // The top edge has to be read before the resize. A view 900 high centred at y = 0 has its top at
  // 450; shrunk to 520, its centre moves to 190 and the top stays put.
  const float top = view->AnchoredPosition().y + view->SizeDelta().y / 2;
  view->SetSizeDelta({std::max(view->SizeDelta().x, gridWidth), h});
  view->SetAnchoredPosition({view->AnchoredPosition().x, top - h / 2});
  frame->SetSizeDelta({gridWidth + 2 * boardPadding.x, h + 2 * boardPadding.y});
  // Copying the view's position lines the frame up only while both rectangles share the same
  // parent space and anchoring.
  frame->SetAnchoredPosition({view->AnchoredPosition().x, top - h / 2});
}

void LevelSelectPanel::LShow() {
  UIPanel::LShow();
  // Each show starts without the note; ShowFinished turns it on afterwards.
  if (SceneObject* d = allDone.get()) d->SetActive(false);
  int furthest = 0;
  for (const auto& r : levelUIList)
    if (LevelUI* ui = r.get()) {
      ui->UpdateInfo();
      // The same condition as an unlocked button, with missing records ignored. If nothing is
      // open, furthest stays 0 and the list goes to its top.
      if (const LevelClass* l = ui->level(); l && LevelController::levelNumber >= l->number)
        furthest = std::max(furthest, ui->index);
    }
  ScrollToLevel(furthest);
}

void LevelSelectPanel::ScrollToLevel(int index) {
  UiRect* content = scrollcontentRect.get();
  UiRect* view = levelscrollRect.get();
  if (!content || !view || index < 0) return;
  // The content hangs from the view's top: its anchored y is how far it is scrolled up.
  const int row = index / std::max(1, columns);
  const float rowMiddle =
      spacing.y + static_cast<float>(row) * (cellSize.y + spacing.y) + cellSize.y / 2;
  const float range = std::max(0.f, content->Size().y - view->Size().y);
  // Centres the row in the view, within the scrollable range. With a view of 600 and content of
  // 1240, row 2 has its middle at 620 and gives 320, while row 0 would give -160 and is held at 0.
  // Content shorter than the view has range 0 and does not scroll.
  const float offset = std::clamp(rowMiddle - view->Size().y / 2, 0.f, range);
  content->SetAnchoredPosition({content->AnchoredPosition().x, offset});
  // Motion left over from an earlier drag would carry the list away from the offset just set.
  if (auto* scroll = view->Object()->GetComponent<ScrollRect>()) scroll->StopMovement();
}

void LevelSelectPanel::ShowFinished() {
  // Comes before the note is activated, because LShow switches the note off.
  Show();
  SceneObject* d = allDone.get();
  if (!d) return;
  d->SetActive(true);
  // "Every level solved" only when none of them was passed by a skip video.
  int skipped = 0;
  // Counted over the levels in play order, so an id listed twice adds one and an id outside the
  // play order adds nothing.
  const auto ids = LevelController::SkippedLevels();
  if (const LevelController* lc = GoManager::GetController<LevelController>())
    for (int i = 0; i < lc->LevelCount(); ++i)
      skipped += std::count(ids.begin(), ids.end(), lc->LevelIdAt(i)) > 0 ? 1 : 0;
  if (Text* t = d->FindComponent<Text>("AllDoneText")) {
    std::string note = StringClass::UI(skipped > 0 ? kSkippedNote : kSolvedNote);
    // Replaces the first placeholder only; a text without one is shown unchanged.
    if (const size_t at = note.find("{0}"); at != std::string::npos)
      note.replace(at, 3, std::to_string(skipped));
    t->SetText(note);
  }
}

void LevelSelectPanel::OnBackBtnBtnClick() {
  Hide();
  UIManager::ShowPanel<StartPanel>();
  ClickFeedback();
}

namespace {
const TypeRegistration<LevelUI> regUi("LevelUI", [](auto& t) {
  t.Field("levelText", &LevelUI::levelText)
      .Field("backImage", &LevelUI::backImage)
      .Field("unlocklSprite", &LevelUI::unlocklSprite)
      .Field("lockSprite", &LevelUI::lockSprite)
      .Field("button", &LevelUI::button)
      .Field("lockIcon", &LevelUI::lockIcon)
      .Method("OnClick", &LevelUI::OnClick);
});
// The back button and scroll rectangles are absent here because Awake finds them by child name.
const TypeRegistration<LevelSelectPanel> reg("LevelSelectPanel", [](auto& t) {
  t.Field("levelUITemplate", &LevelSelectPanel::levelUITemplate)
      .Field("columns", &LevelSelectPanel::columns)
      .Field("cellSize", &LevelSelectPanel::cellSize)
      .Field("spacing", &LevelSelectPanel::spacing)
      .Field("board", &LevelSelectPanel::board)
      .Field("boardPadding", &LevelSelectPanel::boardPadding)
      .Field("allDone", &LevelSelectPanel::allDone);
});
}  // namespace

}  // namespace brimble
