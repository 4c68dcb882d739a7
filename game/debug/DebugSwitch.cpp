// The debug overlay's game side.
#include "game/debug/DebugSwitch.h"

#include "engine/core/TypeRegistry.h"
#include "engine/platform/App.h"
#include "game/debug/TestPanel.h"
#include "game/framework/UIManager.h"

namespace brimble {

// Ties the visibility of TestPanel to the platform's debug overlay through one listener.
void DebugSwitch::Start() {
  App::AddDebugListener(
      [](bool on) {
        TestPanel* p = UIManager::GetPanel<TestPanel>();
        // A state the panel already has is ignored, so Show and Hide run only on a real change.
        if (!p || p->ShowIng() == on) return;
        if (on)
          p->Show();
        else
          p->Hide();
      },
      this);
}

namespace {
const TypeRegistration<DebugSwitch> reg("DebugSwitch", [](auto&) {});
}

}  // namespace brimble
