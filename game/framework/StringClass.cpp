// Checked lookups in the string tables.
#include "game/framework/StringClass.h"

#include "engine/files/Log.h"

namespace brimble {
namespace {
// Lookups return references, so a miss needs a string that outlives the call.
const std::string kEmpty;
}

const std::string& StringClass::Level(int levelId, int textId) {
  // Looked up with find because operator[] would insert an empty entry for each missing id.
  auto lv = stringDict.find(levelId);
  if (lv != stringDict.end()) {
    auto it = lv->second.find(textId);
    if (it != lv->second.end()) return it->second;
  }
  // Reached both when the level is absent and when it lacks this text id.
  Log::Error("StringClass",
             "no text " + std::to_string(textId) + " for level " + std::to_string(levelId));
  return kEmpty;
}

const std::string& StringClass::UI(int id) {
  auto it = uiDict.find(id);
  if (it != uiDict.end()) return it->second;
  Log::Error("StringClass", "no UI text " + std::to_string(id));
  return kEmpty;
}

}  // namespace brimble
