// The level title label.
#include "game/level/TitleBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/framework/StringClass.h"
#include "game/level/LevelBehaviour.h"

namespace brimble {

// Fills the label when the level hands itself over: the level is kept even if there is no label to
// fill, and a reward level takes a fixed string instead of one built from its id.
void TitleBehaviour::Init(LevelBehaviour* _level) {
  level = _level;
  Text* label = Object()->GetComponent<Text>();
  if (!label || !_level) return;
  label->SetText(_level->isRewardLevel ? StringClass::UI(10)
                                       : StringClass::Level(_level->id, StringClass::kTitle));
}

namespace {
const TypeRegistration<TitleBehaviour> reg("TitleBehaviour", [](auto&) {});
}

}  // namespace brimble
