// LanguageActive: keeps its object visible only on devices of exactly one system language (for
// pictures that carry words of one language).
#pragma once
#include "engine/core/Component.h"
#include "engine/platform/Device.h"

namespace brimble {

class LanguageActive : public Extends<LanguageActive, Component> {
 public:
  SystemLanguage language = SystemLanguage::English;  // the one language the object shows for

  void Awake() override;  // deactivates the object unless ZepKit::Language() equals `language`
};

}  // namespace brimble
