/*
 * Registers the type name alone, with no fields or methods to bind.
 */
#include "game/components/actions/Event_ChangeImageFade.h"

#include "engine/core/TypeRegistry.h"

namespace brimble {

namespace {
const TypeRegistration<Event_ChangeImageFade> reg("Event_ChangeImageFade", [](auto&) {});
}  // namespace

}  // namespace brimble
