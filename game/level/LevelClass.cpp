// Progress records and their JSON form.
#include "game/level/LevelClass.h"

#include <nlohmann/json.hpp>

#include "game/economy/CoinManager.h"
#include "game/framework/GoManager.h"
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
  CoinManager::AddCoin(-keycount);
  unlock = true;
  LevelController* lc = GoManager::GetController<LevelController>();
  lc->SaveLevelList();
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
template <class T>
bool Take(const nlohmann::json& o, const char* key, T& out, std::string& error,
          const std::string& where) {
  auto it = o.find(key);
  bool ok = it != o.end();
  if constexpr (std::is_same_v<T, bool>)
    ok = ok && it->is_boolean();
  else
    ok = ok && it->is_number_integer();
  if (!ok) {
    error = where + ": \"" + key + "\" is missing or of the wrong kind";
    return false;
  }
  out = it->template get<T>();
  return true;
}
}  // namespace

bool LevelListFromJson(std::string_view text, std::vector<LevelClass>& out, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!j.is_array()) {
    error = "not a list";
    return false;
  }
  std::vector<LevelClass> list;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& o = j[i];
    const std::string where = "record " + std::to_string(i);
    if (!o.is_object()) {
      error = where + " is not an object";
      return false;
    }
    LevelClass l;
    if (!Take(o, "id", l.id, error, where) || !Take(o, "number", l.number, error, where))
      return false;
    auto hs = o.find("hints");
    if (hs == o.end() || !hs->is_array() || hs->size() != 2) {
      error = where + ": \"hints\" must hold two hints";
      return false;
    }
    for (size_t k = 0; k < 2; ++k) {
      const auto& h = (*hs)[k];
      const std::string hw = where + " hint " + std::to_string(k);
      HintClass& hc = l.hints[k];
      if (!h.is_object() || !Take(h, "unlock", hc.unlock, error, hw) ||
          !Take(h, "keycount", hc.keycount, error, hw) ||
          !Take(h, "levelid", hc.levelid, error, hw) || !Take(h, "index", hc.index, error, hw)) {
        if (error.empty()) error = hw + " is not an object";
        return false;
      }
    }
    list.push_back(l);
  }
  out = std::move(list);
  return true;
}

}  // namespace brimble
