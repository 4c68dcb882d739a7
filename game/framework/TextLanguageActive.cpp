// The switch that follows the language of the level texts.
#include "game/framework/TextLanguageActive.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/framework/ZepKit.h"

namespace brimble {

void TextLanguageActive::Awake() {
  // The same test that picks text_cn or text_en, so the object and the question agree.
  Object()->SetActive(ZepKit::IsChinese(ZepKit::Language()) == chinese);
}

namespace {
const TypeRegistration<TextLanguageActive> reg("TextLanguageActive", [](auto& t) {
  t.Field("chinese", &TextLanguageActive::chinese);
});
}  // namespace

}  // namespace brimble
