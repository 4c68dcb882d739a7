// StringClass: the string tables, filled once per process from the level-text and UI-text
// resources in the device's language. Readers look texts up by exact id.
#pragma once
#include <map>
#include <string>

namespace brimble {

class StringClass {
 public:
  static inline std::map<int, std::map<int, std::string>>
      stringDict;                                   // level id -> text id -> text
  static inline std::map<int, std::string> uiDict;  // UI text id -> text

  // Text ids of a level's texts.
  static constexpr int kTitle = 0, kHint1 = 1, kHint2 = 2, kVictory = 3;

  // Lookups by exact id. A missing id is a content error (the tables are files): in every build
  // it logs the id and gives an empty text, which every caller shows as nothing.
  static const std::string& Level(int levelId, int textId);
  static const std::string& UI(int id);
};

}  // namespace brimble
