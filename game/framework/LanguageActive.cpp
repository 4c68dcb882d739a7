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
  if (!FindEnumTable(typeid(SystemLanguage))) {
    RegisterEnum<SystemLanguage>("SystemLanguage",
                                 {{"Afrikaans", SystemLanguage::Afrikaans},
                                  {"Arabic", SystemLanguage::Arabic},
                                  {"Basque", SystemLanguage::Basque},
                                  {"Belarusian", SystemLanguage::Belarusian},
                                  {"Bulgarian", SystemLanguage::Bulgarian},
                                  {"Catalan", SystemLanguage::Catalan},
                                  {"Chinese", SystemLanguage::Chinese},
                                  {"Czech", SystemLanguage::Czech},
                                  {"Danish", SystemLanguage::Danish},
                                  {"Dutch", SystemLanguage::Dutch},
                                  {"English", SystemLanguage::English},
                                  {"Estonian", SystemLanguage::Estonian},
                                  {"Faroese", SystemLanguage::Faroese},
                                  {"Finnish", SystemLanguage::Finnish},
                                  {"French", SystemLanguage::French},
                                  {"German", SystemLanguage::German},
                                  {"Greek", SystemLanguage::Greek},
                                  {"Hebrew", SystemLanguage::Hebrew},
                                  {"Hungarian", SystemLanguage::Hungarian},
                                  {"Icelandic", SystemLanguage::Icelandic},
                                  {"Indonesian", SystemLanguage::Indonesian},
                                  {"Italian", SystemLanguage::Italian},
                                  {"Japanese", SystemLanguage::Japanese},
                                  {"Korean", SystemLanguage::Korean},
                                  {"Latvian", SystemLanguage::Latvian},
                                  {"Lithuanian", SystemLanguage::Lithuanian},
                                  {"Norwegian", SystemLanguage::Norwegian},
                                  {"Polish", SystemLanguage::Polish},
                                  {"Portuguese", SystemLanguage::Portuguese},
                                  {"Romanian", SystemLanguage::Romanian},
                                  {"Russian", SystemLanguage::Russian},
                                  {"SerboCroatian", SystemLanguage::SerboCroatian},
                                  {"Slovak", SystemLanguage::Slovak},
                                  {"Slovenian", SystemLanguage::Slovenian},
                                  {"Spanish", SystemLanguage::Spanish},
                                  {"Swedish", SystemLanguage::Swedish},
                                  {"Thai", SystemLanguage::Thai},
                                  {"Turkish", SystemLanguage::Turkish},
                                  {"Ukrainian", SystemLanguage::Ukrainian},
                                  {"Vietnamese", SystemLanguage::Vietnamese},
                                  {"ChineseSimplified", SystemLanguage::ChineseSimplified},
                                  {"ChineseTraditional", SystemLanguage::ChineseTraditional},
                                  {"Unknown", SystemLanguage::Unknown}});
  }
  t.Field("language", &LanguageActive::language);
});
}  // namespace

}  // namespace brimble
