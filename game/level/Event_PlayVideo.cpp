// The play-a-video level action.
#include "game/level/Event_PlayVideo.h"

#include "engine/core/TypeRegistry.h"
#include "game/services/AdsController.h"

namespace brimble {

// Asks AdsController for a video and runs onVideoComplete from its callback, reaching the
// component through a Ref, since it may be gone by then, in which case nothing runs.
void Event_PlayVideo::_PlayVideo() {
  Ref<Event_PlayVideo> self(this);
  AdsController::ShowVideo([self] {
    if (Event_PlayVideo* e = self.get()) e->onVideoComplete.Invoke();
  });
}

namespace {
const TypeRegistration<Event_PlayVideo> reg("Event_PlayVideo", [](auto& t) {
  t.Field("onVideoComplete", &Event_PlayVideo::onVideoComplete)
      .Method("_PlayVideo", &Event_PlayVideo::_PlayVideo);
});
}  // namespace

}  // namespace brimble
