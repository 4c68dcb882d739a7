// Progress records and their JSON form.
#include "game/level/LevelClass.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/files/SettingsStore.h"
#include "game/economy/CoinManager.h"
#include "game/framework/GoManager.h"
#include "game/framework/StoredJson.h"
#include "game/level/LevelBehaviour.h"
#include "game/level/LevelController.h"
#include "game/services/EventLog.h"

namespace brimble {

bool LevelClass::unlock() const {
  return LevelController::levelNumber >= number;
}

LevelClass LevelClass::Fresh(int id, int number) {
  LevelClass c;
  c.id = id;
  c.number = number;
  for (int i = 0; i < 2; ++i) c.hints[static_cast<size_t>(i)] = HintClass{false, 1, id, i};
  return c;
}

bool HintClass::UnLock() {
  if (CoinManager::coin() < keycount) return unlock;
  // The hint and its price reach the store as one: a stop at any moment leaves the hint bought
  // and paid for, or neither.
  unlock = true;
  LevelController* lc = GoManager::GetController<LevelController>();
  {
    SettingsStore::Together together;
    lc->SaveLevelList();
    CoinManager::AddCoin(-keycount);
  }
  EventLog::UnlockTipEvent(std::to_string(lc->CurrentLevelNumber()), std::to_string(index + 1));
  return unlock;
}

std::string LevelListToJson(const std::vector<LevelClass>& list) {
  nlohmann::ordered_json arr = nlohmann::ordered_json::array();
  for (const LevelClass& l : list) {
    nlohmann::ordered_json o;
    o["unlock"] = l.unlock();
    o["id"] = l.id;
    o["number"] = l.number;
    nlohmann::ordered_json hints = nlohmann::ordered_json::array();
    for (const HintClass& h : l.hints) {
      nlohmann::ordered_json ho;
      ho["unlock"] = h.unlock;
      ho["keycount"] = h.keycount;
      ho["levelid"] = h.levelid;
      ho["index"] = h.index;
      hints.push_back(std::move(ho));
    }
    o["hints"] = std::move(hints);
    arr.push_back(std::move(o));
  }
  return arr.dump();
}

namespace {
// A whole number from lo to hi, or nothing: a fraction, a text, a number past the int range.
std::optional<int> WholeIn(const nlohmann::json& v, long long lo, long long hi) {
  if (!v.is_number_integer()) return std::nullopt;
  if (v.is_number_unsigned()) {
    const auto u = v.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(hi)) return std::nullopt;
    return static_cast<int>(u);
  }
  const auto x = v.get<long long>();
  if (x < lo || x > hi) return std::nullopt;
  return static_cast<int>(x);
}

// A stored value as a log line shows it: short, and never raw control bytes.
std::string Shown(const nlohmann::json& v) {
  return ShownJson(v);
}

constexpr long long kMaxNumber = 1000000;  // level numbers: far beyond any catalogue
constexpr long long kMaxPrice = 1000;      // keys a hint may cost
constexpr size_t kMaxRecords = 100000;     // records read; a longer list is not the game's
}  // namespace

bool LevelListFromJson(std::string_view text, std::vector<LevelClass>& out, std::string& error,
                       std::vector<std::string>* repairs) {
  nlohmann::json j;
  if (!ParseStoredJson(text, j, error)) return false;
  if (!j.is_array()) {
    error = "not a list";
    return false;
  }
  const auto repair = [repairs](std::string what) {
    if (repairs) repairs->push_back(std::move(what));
  };
  std::vector<LevelClass> list;
  const size_t count = std::min(j.size(), kMaxRecords);
  if (j.size() > count)
    repair("the list holds " + std::to_string(j.size()) + " records; the first " +
           std::to_string(count) + " are read");
  for (size_t i = 0; i < count; ++i) {
    const int id = static_cast<int>(i);
    const std::string where = "record " + std::to_string(i);
    LevelClass l = LevelClass::Fresh(id, 0);  // number 0: the catalogue's is taken
    const auto& o = j[i];
    if (!o.is_object()) {
      repair(where + " is " + Shown(o) + ", not a record; a fresh one stands for it");
      list.push_back(l);
      continue;
    }
    // Each member on its own: an odd one is taken in a safe form and the others are kept, so a
    // bought hint is never lost to a damaged price beside it.
    const auto member = [&](const nlohmann::json& obj, const char* key, const std::string& at,
                            const char* taken) -> const nlohmann::json* {
      auto it = obj.find(key);
      if (it == obj.end()) {
        repair(at + ": \"" + key + "\" is missing; " + taken);
        return nullptr;
      }
      return &*it;
    };
    if (const auto* v = member(o, "id", where, "the position is taken")) {
      if (WholeIn(*v, 0, kMaxNumber) != id)
        repair(where + ": \"id\" " + Shown(*v) + " is not its position; the position is taken");
    }
    if (const auto* v = member(o, "number", where, "the catalogue's is taken")) {
      if (const auto n = WholeIn(*v, 1, kMaxNumber))
        l.number = *n;
      else
        repair(where + ": \"number\" " + Shown(*v) + " is no level number; the catalogue's is taken");
    }
    const auto* hs = member(o, "hints", where, "two fresh hints stand for them");
    if (hs && !hs->is_array()) {
      repair(where + ": \"hints\" " + Shown(*hs) + " is no list; two fresh hints stand for them");
      hs = nullptr;
    }
    for (size_t k = 0; hs && k < 2; ++k) {
      const std::string hw = where + " hint " + std::to_string(k);
      HintClass& hc = l.hints[k];
      if (k >= hs->size() || !(*hs)[k].is_object()) {
        repair(hw + " is missing; a fresh one stands for it");
        continue;
      }
      const auto& h = (*hs)[k];
      if (const auto* v = member(h, "unlock", hw, "taken as not bought")) {
        if (v->is_boolean())
          hc.unlock = v->get<bool>();
        else if (const auto b = WholeIn(*v, 0, 1))
          hc.unlock = *b == 1;
        else
          repair(hw + ": \"unlock\" " + Shown(*v) + " is neither true nor false; taken as not bought");
      }
      if (const auto* v = member(h, "keycount", hw, "the price is 1 key")) {
        if (const auto n = WholeIn(*v, 0, kMaxPrice))
          hc.keycount = *n;
        else
          repair(hw + ": \"keycount\" " + Shown(*v) + " is no price; the price is 1 key");
      }
      if (const auto* v = h.find("levelid") != h.end() ? &h["levelid"] : nullptr;
          !v || WholeIn(*v, 0, kMaxNumber) != id)
        repair(hw + ": \"levelid\" " + (v ? Shown(*v) : std::string("is missing")) +
               "; the record's id is taken");
      if (const auto* v = h.find("index") != h.end() ? &h["index"] : nullptr;
          !v || WholeIn(*v, 0, 1) != static_cast<int>(k))
        repair(hw + ": \"index\" " + (v ? Shown(*v) : std::string("is missing")) +
               "; its place is taken");
    }
    list.push_back(l);
  }
  out = std::move(list);
  return true;
}

}  // namespace brimble
