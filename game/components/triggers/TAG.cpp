// The tag filter and its scene-file names.
#include "game/components/triggers/TAG.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/SceneObject.h"

namespace brimble {

const char* TagName(TAG t) {
  switch (t) {
    case TAG::TAG1:
      return "TAG1";
    case TAG::TAG2:
      return "TAG2";
    case TAG::TAG3:
      return "TAG3";
    case TAG::TAG4:
      return "TAG4";
    case TAG::Null:
      break;
  }
  return "Null";
}

bool TagAccepts(TAG filter, const SceneObject& other) {
  return filter == TAG::Null || other.Tag() == TagName(filter);
}

void RegisterTagEnum() {
  if (FindEnumTable(typeid(TAG))) return;
  RegisterEnum<TAG>("TAG", {{"Null", TAG::Null},
                            {"TAG1", TAG::TAG1},
                            {"TAG2", TAG::TAG2},
                            {"TAG3", TAG::TAG3},
                            {"TAG4", TAG::TAG4}});
}

}  // namespace brimble
