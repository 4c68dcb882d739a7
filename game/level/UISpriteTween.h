// UISpriteTween: an image that alternates between its own sprite and a second one, every
// `changeTime` seconds.
#pragma once
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class Image;

class UISpriteTween : public Extends<UISpriteTween, Component> {
 public:
  Ref<Image> image;         // its own image
  Sprite originSprite;      // the image's sprite at creation
  bool change = false;      // true while changeSprite shows
  Sprite changeSprite;      // editor
  float changeTime = 0.5f;  // editor: seconds per sprite
  float timer = 0;

  void Awake() override;
  void Update() override;
};

// One step of the two-sprite alternation that backgrounds and sprite tweens share: adds the
// frame time and, past `changeTime`, flips to the other sprite.
void AlternateSprites(Image* image, const Sprite& origin, const Sprite& other, bool& change,
                      float& timer, float changeTime);

}  // namespace brimble
