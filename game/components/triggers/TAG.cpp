// The tag filter and its scene-file names.
#include "game/components/triggers/TAG.h"

#include "engine/core/SceneObject.h"

namespace brimble {

const char* TagName(TAG t) {
  const char* n = EnumNameOf(t);
  return n ? n : "Null";
}

bool TagAccepts(TAG filter, const SceneObject& other) {
  return filter == TAG::Null || other.Tag() == TagName(filter);
}

}  // namespace brimble
