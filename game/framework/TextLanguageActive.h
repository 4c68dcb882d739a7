// TextLanguageActive: keeps its object visible only while the level texts are in Chinese, or
// only while they are in English, following the same choice as the texts themselves (every
// Chinese code gives Chinese, every other language English). A level whose answer lives in the
// wording of its question gives each language's answer its own object.
#pragma once
#include "engine/core/Component.h"

namespace brimble {

class TextLanguageActive : public Extends<TextLanguageActive, Component> {
 public:
  bool chinese = false;  // true: shown with the Chinese texts; false: with the English ones

  void Awake() override;  // deactivates the object when the texts are in the other language
};

}  // namespace brimble
