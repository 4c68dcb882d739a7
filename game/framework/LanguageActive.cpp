// The one-language visibility switch.
#include "game/framework/LanguageActive.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/ZepKit.h"

namespace brimble {

void LanguageActive::Awake() {
  // Exact comparison: an object marked Chinese (6) hides on a Chinese Simplified (40) device.
  Object()->SetActive(ZepKit::Language() == static_cast<int>(language));
}

namespace {
const TypeRegistration<LanguageActive> reg("LanguageActive", [](auto& t) {
  t.Field("language", &LanguageActive::language);
});
}  // namespace

}  // namespace brimble
