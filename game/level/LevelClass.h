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

  // Buys the hint with keys: with enough keys unlocks it and saves the level list, then spends
  // keycount and reports it; with too few changes nothing. Gives the hint's state afterwards.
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
// Reads the list record by record and member by member. False, with the reason, only for text
// that is not a JSON list at all; `out` is then untouched. Otherwise every record is read: a
// member that is missing, of another kind or out of range is taken in a safe form (the position
// for ids, 0 for a number, so that the catalogue's is taken, a fresh hint, not bought, a price of
// one key), each such repair said in `repairs`, and the record's other members are kept.
bool LevelListFromJson(std::string_view text, std::vector<LevelClass>& out, std::string& error,
                       std::vector<std::string>* repairs = nullptr);

}  // namespace brimble
