// The cross pop-up: scale up to 1.5f over 0.5f s, haptic Failure.
#include "game/level/FalseUI.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/audio/HapticTypes.h"
#include "game/level/MarkPopup.h"

namespace brimble {

namespace {
const TypeRegistration<FalseUI> reg("FalseUI", [](auto& t) {
  t.Field("rect", &FalseUI::rect).Field("image", &FalseUI::image);
});
}  // namespace

void FalseUI::Show(Vec3 pos, bool anchor) {
  PlayMarkPopup(Object(), rect.get(), image.get(), pos, anchor,
                {1.5f, 0.5f, static_cast<int>(HapticTypes::Failure)});
}

}  // namespace brimble
