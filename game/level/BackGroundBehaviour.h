// BackGroundBehaviour: a background that shows the equipped skin and alternates between its two
// pictures every `changeTime` seconds; equipping another skin changes it at once.
#pragma once
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class Image;

class BackGroundBehaviour : public Extends<BackGroundBehaviour, Component> {
 public:
  Ref<Image> image;         // its own image
  bool firstBind = true;    // editor: bind to the shop on the first frame
  Sprite originSprite;      // the picture shown first
  bool change = false;      // true while changeSprite shows
  Sprite changeSprite;      // the other picture
  float changeTime = 0.5f;  // editor: seconds per picture
  float timer = 0;

  void Awake() override;
  void Start() override;  // binds OnSkinChange to the shop, which calls it at once
  void Update() override;
  void OnDestroy() override;

  // The equip listener: shows `sprite`, and alternates with `changesprite` from the next frame.
  void OnSkinChange(const Sprite& sprite, const Sprite& changesprite);
};

}  // namespace brimble
