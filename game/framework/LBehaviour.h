// LBehaviour: base of the game's framework components (controllers, panels, registries). The scene
// entry drives LAwake/LStart; each behaviour looks up its parts and sets its state on its own first
// frame (GetCompontents, then Init).
#pragma once
#include "engine/core/Component.h"

namespace brimble {

class LBehaviour : public Extends<LBehaviour, Component> {
 public:
  // First-frame step: GetCompontents() then Init(). Overrides that replace it (the level
  // controller) still begin with those two calls.
  void Start() override;
  virtual void LAwake() {}          // called by the scene entry during its creation step
  virtual void LStart() {}          // called by the scene entry during its first-frame step
  virtual void GetCompontents() {}  // look up child objects and components
  virtual void Init() {}            // initial state, right after GetCompontents()
};

}  // namespace brimble
