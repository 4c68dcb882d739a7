// The scene entry: the LAwake/LStart passes, the once-per-process work, the string tables and the
// screenshot key.
#include "game/framework/GameEntryBase.h"

#include <filesystem>
#include <map>
#include <type_traits>
#include <random>
#include <set>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Device.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "game/economy/ShopPanel.h"
#include "game/framework/SaveNotice.h"
#include "game/framework/StringClass.h"
#include "game/framework/StringLabel.h"
#include "game/framework/XmlExtend.h"
#include "game/framework/ZepKit.h"
#include "game/level/HintPanel.h"
#include "game/level/LevelController.h"
#include "game/level/LevelUIPanel.h"
#include "game/level/VictoryPanel.h"
#include "game/level/VideoPanel.h"
#include "game/services/RateManager.h"
#include "game/services/AdsController.h"

namespace brimble {

//-----------------------------------------------------------------------------
// GameEntryBase
//-----------------------------------------------------------------------------
void GameEntryBase::Awake() {
  // The pass comes before the first load, so in the first scene an LAwake step cannot count on the
  // string tables yet. LStart steps run after them.
  LAwake();
  FirstLoadDo();
}

void GameEntryBase::Start() {
  LStart();
}

void GameEntryBase::LAwake() {
  behaviour_list.clear();
  // Active objects only: a behaviour that starts hidden never takes part in these passes.
  for (LBehaviour* b : Object()->GetComponentsInChildren<LBehaviour>(false))
    behaviour_list.emplace_back(b);
  // Iterating a copy keeps the loop valid if a step changes behaviour_list. The null test skips a
  // behaviour whose handle no longer leads anywhere.
  const auto list = behaviour_list;
  for (const auto& r : list)
    if (LBehaviour* b = r.get()) b->LAwake();
}

// Uses the list LAwake collected, not a new search: an object activated between the two passes
// gets neither step from here.
void GameEntryBase::LStart() {
  const auto list = behaviour_list;
  for (const auto& r : list)
    if (LBehaviour* b = r.get()) b->LStart();
}

void GameEntryBase::FirstLoadDo() {
  if (!firstLoad) return;
  // Cleared before the work, so a failed load is not tried again by a later entry.
  firstLoad = false;
  std::string error;
  // The order matters: CheckTextIds looks into the tables that LoadStringXml has just filled, and
  // is not run when the load failed.
  if (!LoadStringXml(&error) || !CheckTextIds(&error)) {
    FailStart(error);
    return;
  }
  CreateDontDestoryGameObject();
}

void GameEntryBase::FailStart(const std::string& error) {
  startError_ = error;
  Log::Error("GameEntry", "the game cannot start: " + error);
  App::Fail("the game cannot start: " + error);  // the program exits with the message
  // Switches off the whole tree of each entry found, not just this one's, so the scene does not
  // play on without its texts. Control still returns to the caller, and GameEntry::Awake finishes
  // its own lines.
  for (GameEntryBase* e : Scene::Get().FindComponents<GameEntryBase>(false))
    e->Object()->Root()->SetActive(false);
}

namespace {
// Names a place in an XML file for error messages. `text` must be the text the nodes were parsed
// from, or the line numbers are wrong; while it is null, Line gives 0.
struct XmlSource {
  const char* name;
  std::shared_ptr<const std::string> text;
  int Line(const pugi::xml_node& n) const { return text ? XmlExtend::LineOf(n, *text) : 0; }
  std::string Where(const pugi::xml_node& n) const {
    return XmlExtend::SourceName(name, XmlPathType::Resources) + ":" + std::to_string(Line(n));
  }
};

// Turns the FormatError of a bad number into a message with file, line, element and attribute, and
// returns false. Callers then give up the whole load.
bool ReadId(const XmlSource& src, const pugi::xml_node& n, const char* attr, int& out,
            std::string* error) {
  try {
    out = XmlExtend::GetAttribute<int>(n, attr);
    return true;
  } catch (const FormatError& e) {
    if (error) *error = src.Where(n) + ": <" + n.name() + "> \"" + attr + "\": " + e.what();
    return false;
  }
}
}  // namespace

// Reads both files into local tables and publishes them only at the end, so every early return
// leaves the previous tables as they were. The first fault ends the load, with its place in
// `error` if the caller passed one.
bool GameEntryBase::LoadStringXml(std::string* error) {
  pugi::xml_document document;
  std::string err;
  XmlSource levels{"Brimble2", nullptr};
  auto nodes =
      XmlExtend::GetXmlNodeList(document, levels.name, "Strings", XmlPathType::Resources, &err);
  if (!err.empty()) {
    if (error) *error = err;
    return false;
  }
  // The node list brings no source text along, so the text is fetched separately; it serves only
  // to work out line numbers for messages.
  levels.text = Resources::LoadText("Xml/Brimble2");
  std::map<int, std::map<int, std::string>> strings;
  std::vector<int> numbers;
  // One language is picked for the whole load, and only its texts are stored. An element without
  // this attribute yields an empty string, which still counts as present in CheckTextIds.
  const char* attr = ZepKit::IsChinese(ZepKit::Language()) ? "text_cn" : "text_en";
  DesktopAdNetwork::SetChinese(ZepKit::IsChinese(ZepKit::Language()));  // its ads speak it too
  for (const pugi::xml_node& level : nodes) {
    if (level.type() != pugi::node_element) continue;
    int id = 0, number = 0;
    if (!ReadId(levels, level, "id", id, error) || !ReadId(levels, level, "number", number, error))
      return false;
    // Has to come before strings[id] below, which would quietly return the existing level's table
    // and mix two levels' texts.
    if (strings.count(id)) {
      if (error) *error = levels.Where(level) + ": repeated level id " + std::to_string(id);
      return false;
    }
    // Numbers keep the order of the levels in the file, while `strings` is sorted by id, so a
    // position in one does not match a position in the other.
    numbers.push_back(number);
    auto& inner = strings[id];
    for (pugi::xml_node t = level.first_child(); t; t = t.next_sibling()) {
      if (t.type() != pugi::node_element) continue;
      int tid = 0;
      if (!ReadId(levels, t, "id", tid, error)) return false;
      // emplace leaves an existing entry alone and reports false in `second`, which is how a
      // repeated id shows up without a separate lookup.
      if (!inner.emplace(tid, t.attribute(attr).value()).second) {
        if (error)
          *error = levels.Where(t) + ": repeated text id " + std::to_string(tid) + " in level " +
                   std::to_string(id);
        return false;
      }
    }
  }
  XmlSource ui{"UIXml", nullptr};
  // Document, node list and `err` are used a second time. That works because the level nodes are
  // finished with, and `err` is still empty after the check above.
  nodes = XmlExtend::GetXmlNodeList(document, ui.name, "Strings", XmlPathType::Resources, &err);
  if (!err.empty()) {
    if (error) *error = err;
    return false;
  }
  ui.text = Resources::LoadText("Xml/UIXml");
  std::map<int, std::string> uiTexts;
  for (const pugi::xml_node& t : nodes) {
    if (t.type() != pugi::node_element) continue;
    int id = 0;
    if (!ReadId(ui, t, "id", id, error)) return false;
    if (!uiTexts.emplace(id, t.attribute(attr).value()).second) {
      if (error) *error = ui.Where(t) + ": repeated UI text id " + std::to_string(id);
      return false;
    }
  }
  // Only a complete load replaces the tables.
  StringClass::stringDict = std::move(strings);
  StringClass::uiDict = std::move(uiTexts);
  LevelController::levelNumbers = std::move(numbers);
  return true;
}

namespace {
// Asks with true so that components on hidden objects count too: most panels are not on screen at
// the start, yet their texts must exist.
template <class T>
bool Has() {
  return !Scene::Get().FindComponents<T>(true).empty();
}
}  // namespace

// Works in two rounds: first it gathers the UI ids that the scene's components will ask for, then
// it looks each one up. A component that starts to show another UI text needs its id added here,
// or a missing text goes unnoticed at the start.
bool GameEntryBase::CheckTextIds(std::string* error) {
  const Scene& scene = Scene::Get();
  std::map<int, std::string> ui;  // id -> the first one to ask for it
  // The first one to ask stays on record: if a label and the level caption both need 7, a missing
  // 7 is reported under the label's name.
  const auto need = [&ui](int id, const std::string& who) { ui.emplace(id, who); };
  const auto all = [&need](std::initializer_list<int> ids, const std::string& who) {
    for (int id : ids) need(id, who);
  };
  for (StringLabel* l : scene.FindComponents<StringLabel>(true))
    need(l->id, "the label " + l->Object()->Path());
  for (RateManager* r : scene.FindComponents<RateManager>(true))
    for (const std::string* caption : {&r->title, &r->message, &r->rateButton, &r->postponeButton,
                                       &r->optOutButton, &r->subject, &r->text}) {
      // A caption counts only if CaptionId finds a text id in it; the others need nothing from the
      // table.
      int id = 0;
      if (RateManager::CaptionId(*caption, id)) need(id, "the rating box");
    }
  if (Has<VideoPanel>()) all({0, 1, 2, 3}, "the video offer");
  if (Has<LevelUIPanel>()) need(7, "the level caption");
  if (Has<ShopPanel>()) all({4, 5, 6}, "the shop's cells");
  if (Has<SaveNotice>()) need(SaveNotice::kTextId, "the save notice");
  const bool levels = Has<LevelController>();
  // Levels are read when first shown: what their components may ask for is checked for all.
  if (levels) all({8, 9}, "the number pads of levels");
  if (levels) need(10, "the reward level's title");
  // The map runs in ascending order and the loop stops at the first gap, so of several missing ids
  // the lowest is reported.
  for (const auto& [id, who] : ui) {
    if (StringClass::uiDict.count(id)) continue;
    if (error)
      *error = XmlExtend::SourceName("UIXml", XmlPathType::Resources) + ": no UI text " +
               std::to_string(id) + " (" + who + " shows it)";
    return false;
  }
  if (!levels) return true;
  // A title is required of every level; hints and the victory line only if the scene has the panel
  // that shows them.
  std::vector<std::pair<int, const char*>> perLevel{{StringClass::kTitle, "its title"}};
  if (Has<HintPanel>()) {
    perLevel.emplace_back(StringClass::kHint1, "its first hint");
    perLevel.emplace_back(StringClass::kHint2, "its second hint");
  }
  if (Has<VictoryPanel>())
    perLevel.emplace_back(StringClass::kVictory, "its victory line");
  for (const auto& [level, texts] : StringClass::stringDict)
    for (const auto& [id, what] : perLevel) {
      // Tests that the id is there, not that its text has content.
      if (texts.count(id)) continue;
      if (error)
        *error = XmlExtend::SourceName("Brimble2", XmlPathType::Resources) + ": level " +
                 std::to_string(level) + " has no text " + std::to_string(id) + " (" + what + ")";
      return false;
    }
  return true;
}

//-----------------------------------------------------------------------------
// GameEntry
//-----------------------------------------------------------------------------
void GameEntry::Awake() {
  GameEntryBase::Awake();
  Time::targetFrameRate = 60;
  Input::multiTouchEnabled = true;
}

void GameEntry::Start() {
  GameEntryBase::Start();
  // Comes after the base step, so every LStart has run before the ads are set up.
  AdsController::InitAds();
}

// FirstLoadDo calls this once, and DontDestroyOnLoad carries the copies over scene changes.
// Calling it for each scene would pile up a further pair every time.
void GameEntry::CreateDontDestoryGameObject() {
  // Sound first, then vibration. A missing one leaves the game silent or still, never stopped.
  for (const char* name : {"[AudioManager]", "[VibratorManager]"}) {
    std::string err;
    SceneObject* tmpl = Resources::LoadPrefab(name, &err);
    if (!tmpl) {
      Log::Error("GameEntry", std::string("no ") + name + " resource: " + err);
      continue;
    }
    SceneObject* o = Scene::Get().Instantiate(*tmpl);
    o->SetName(name);
    Scene::Get().DontDestroyOnLoad(o);
  }
}

// With product "Foo" at 1920x1080, a data path "/x/Assets" becomes "/x/Foo_Screenshot/1920x1080",
// and "/x/data" leads to the same folder through its parent.
std::string GameEntry::ScreenshotFolder() {
  const std::string size =
      std::to_string(Device::ScreenWidth()) + "x" + std::to_string(Device::ScreenHeight());
  std::string data = Device::DataFolder().string();
  const std::string part = "/" + Device::ProductName() + "_Screenshot/" + size;
  // A phone's data path ends in ".../Assets"; the desktop's data folder has no such part, and
  // the shots go beside it.
  if (size_t at = data.find("/Assets"); at != std::string::npos) return data.replace(at, 7, part);
  return (std::filesystem::path(data).parent_path() / (Device::ProductName() + "_Screenshot") /
          size)
      .string();
}

void GameEntry::Update() {
  if (!Input::GetKey(Key::P)) return;
  const std::string size =
      std::to_string(Device::ScreenWidth()) + "x" + std::to_string(Device::ScreenHeight());
  const std::filesystem::path folder = ScreenshotFolder();
  // The error_code form does not throw; if the folder cannot be made, the save below is left to
  // report it.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  static std::mt19937_64 rng{std::random_device{}()};
  // Writes the lowest `digits` hex digits of v, padded with zeros: hex(0x2a, 4) gives "002a". The
  // padding keeps every GUID group at its full width.
  auto hex = [](uint64_t v, int digits) {
    static const char* d = "0123456789abcdef";
    std::string s(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = d[v & 15];
    return s;
  };
  // Two 64-bit draws fill the GUID. OR with 0x4000 puts the version digit 4 before 12 random bits,
  // and 0x8000 with 14 random bits makes the fourth group run from 8000 to bfff, as the variant
  // requires. The last 12 digits are the low 48 bits of b.
  const uint64_t a = rng(), b = rng();
  // A version-4 GUID in its hyphenated form.
  const std::string guid =
      hex(a >> 32, 8) + "-" + hex((a >> 16) & 0xffff, 4) + "-" + hex(0x4000 | (a & 0x0fff), 4) +
      "-" + hex(0x8000 | ((b >> 48) & 0x3fff), 4) + "-" + hex(b & 0xffffffffffffULL, 12);
  const std::string file = size + "_" + guid + ".png";
  std::string err;
  if (!Device::SaveScreenshot(folder / file, &err)) Log::Warn("GameEntry", "screenshot: " + err);
  Log::Line("***Screenshot" + file + "***");
}

namespace {
const TypeRegistration<GameEntryBase> regBase("GameEntryBase", [](auto&) {});
const TypeRegistration<GameEntry> reg("GameEntry", [](auto&) {});
}  // namespace

}  // namespace brimble
