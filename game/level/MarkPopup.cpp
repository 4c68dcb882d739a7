// The tick and cross pop-up animation.
#include "game/level/MarkPopup.h"

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/audio/VibratorManager.h"

namespace brimble {

// Pops a mark up from nothing at a given place, then fades and shrinks it together and deactivates
// the object. Position, colour and scale are reset before activation, so no earlier state shows.
void PlayMarkPopup(SceneObject* object, UiRect* rect, Image* image, Vec3 pos, bool anchor,
                   const MarkPopup& kind) {
  // A mark shown again mid-animation starts over rather than finishing an older pop.
  Tween::Kill(object);
  if (image) Tween::Kill(image);
  if (anchor && rect)
    rect->SetAnchoredPosition(pos.xy());
  else
    object->SetWorldPosition(pos);
  // An earlier pop leaves the image faded out, so full opacity is restored.
  if (image) image->SetColor(Color{1, 1, 1, 1});
  object->SetLocalScale({0, 0, 0});
  object->SetActive(true);

  // The callbacks run later and hold Refs, checked before use, because the object may be destroyed
  // meanwhile.
  Ref<SceneObject> self(object);
  Ref<Image> img(image);
  Tween::Scale(object, kind.scaleUp, kind.duration).SetEase(Ease::OutBack).OnComplete([self, img] {
    SceneObject* o = self.get();
    if (!o) return;
    if (Image* i = img.get()) Tween::Fade(i, 0, 0.5f);
    Tween::Scale(o, 0.f, 0.5f).OnComplete([self] {
      if (SceneObject* done = self.get()) done->SetActive(false);
    });
  });
  VibratorManager::Trigger(kind.hapticLevel);
}

}  // namespace brimble
