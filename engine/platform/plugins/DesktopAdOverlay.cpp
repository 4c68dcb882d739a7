// The house-ad pictures. The canvas is built from the UI widgets once they are in the engine.
#include "engine/platform/plugins/DesktopAdOverlay.h"

namespace brimble {

void DesktopAdOverlay::Sync() {}

}  // namespace brimble
