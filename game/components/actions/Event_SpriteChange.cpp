/*
 * Swaps the picture on the image that Awake looked up on the same object; a call without an image
 * goes to missing_ and changes nothing.
 */
#include "game/components/actions/Event_SpriteChange.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace brimble {

namespace {
const TypeRegistration<Event_SpriteChange> reg("Event_SpriteChange", [](auto& t) {
  t.Field("sprite", &Event_SpriteChange::sprite)
      .Method("_ChangeSprite", &Event_SpriteChange::_ChangeSprite);
});
}  // namespace

void Event_SpriteChange::Awake() {
  image = Object()->GetComponent<Image>();
}

void Event_SpriteChange::_ChangeSprite() {
  Image* i = image.get();
  if (!missing_.Check(i != nullptr, *this, "image")) return;
  // The order matters: clearing last would leave the image empty.
  i->SetSprite({});
  i->SetSprite(sprite);
}

}  // namespace brimble
