// The tick pop-up: scale up to 2 over 1 s, haptic Success.
#include "game/level/TrueUI.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/audio/HapticTypes.h"
#include "game/level/MarkPopup.h"

namespace brimble {

namespace {
const TypeRegistration<TrueUI> reg("TrueUI", [](auto& t) {
  t.Field("rect", &TrueUI::rect).Field("image", &TrueUI::image);
});
}  // namespace

void TrueUI::Show(Vec3 pos, bool anchor) {
  PlayMarkPopup(Object(), rect.get(), image.get(), pos, anchor,
                {2.f, 1.f, static_cast<int>(HapticTypes::Success)});
}

}  // namespace brimble
