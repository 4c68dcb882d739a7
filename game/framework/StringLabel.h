// StringLabel: a text label that shows one entry of the UI string table in the device's language,
// for captions that never change (ribbons, titles, notes).
#pragma once
#include "engine/core/Component.h"

namespace brimble {

class StringLabel : public Extends<StringLabel, Component> {
 public:
  int id = 0;  // editor: the UI text id

  // First frame: the string tables are loaded by then, whenever the object first showed.
  void Start() override;
};

}  // namespace brimble
