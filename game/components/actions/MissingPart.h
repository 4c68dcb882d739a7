// A reference a call needs but the level left empty (a level-design error): the call does
// nothing, and the first such call of a component logs where it happened.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/files/Log.h"

namespace brimble {

class MissingPart {
 public:
  // True when `present`; otherwise logs "<Type> on <path>: no <what> set ..." once per component.
  bool Check(bool present, const Component& c, const char* what) {
    if (!present && !logged_) {
      logged_ = true;
      Log::Warn(c.TypeName(), c.Object()->Path() + ": no " + what + "; the call does nothing");
    }
    return present;
  }

 private:
  bool logged_ = false;
};

}  // namespace brimble
