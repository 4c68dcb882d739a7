// Event_SpriteChange: shows another picture on its object's image.
#pragma once
#include "engine/core/Assets.h"
#include "engine/core/Handle.h"
#include "game/components/actions/MissingPart.h"
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Image;

class Event_SpriteChange : public Extends<Event_SpriteChange, ObjectBaseBehaviour> {
 public:
  Ref<Image> image;  // its object's image, taken on creation
  Sprite sprite;     // picture to show

  void Awake() override;
  // Clears the picture before setting it, so the image redraws even for the same picture.
  void _ChangeSprite();

 private:
  MissingPart missing_;
};

}  // namespace brimble
