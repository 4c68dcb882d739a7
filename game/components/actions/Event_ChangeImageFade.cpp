#include "game/components/actions/Event_ChangeImageFade.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<Event_ChangeImageFade> reg("Event_ChangeImageFade", [](auto& t) {
  t.template Base<ObjectBaseBehaviour>();
});
}  // namespace

}  // namespace brimble
