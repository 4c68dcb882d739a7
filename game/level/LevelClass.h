// The persisted progress records: one LevelClass per level template with its two hints, and the
// compact JSON form they are stored in.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

struct HintClass {
  bool unlock = false;  // bought
  int keycount = 1;     // price in keys
  int levelid = 0;      // id of the owning level
  int index = 0;        // 0 or 1

  // Buys the hint with keys: with enough keys spends keycount, unlocks, saves the level list and
  // reports it; with too few changes nothing. Gives the hint's state afterwards.
  bool UnLock();
};

struct LevelClass {
  int id = 0;      // editor position of the template; equals the record's index in the list
  int number = 0;  // the level's number from the level-text resource
  std::array<HintClass, 2> hints;
  bool unlock() const;  // LevelController::levelNumber >= number

  static LevelClass Fresh(int id, int number);  // two locked hints of one key each
};

struct KeyStr {
  static constexpr const char* LevelDataJsonKey = "LevelDataJsonKey";
};

// Compact JSON, keys in the stored order: {"unlock":..,"id":..,"number":..,"hints":[{"unlock":..,
// "keycount":..,"levelid":..,"index":..},..]}. "unlock" of a level is written from the property
// and ignored when read.
std::string LevelListToJson(const std::vector<LevelClass>& list);
// False, with the reason, for text that is not such a list; `out` is then untouched.
bool LevelListFromJson(std::string_view text, std::vector<LevelClass>& out, std::string& error);

}  // namespace brimble
