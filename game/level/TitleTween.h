// TitleTween: the title's letters fade out one after another, then back in, every 3 seconds.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace brimble {

class Image;

class TitleTween : public Extends<TitleTween, Component> {
 public:
  float timer = 0;                 // seconds to the next cycle; the first runs on the first frame
  std::vector<Ref<Image>> images;  // editor: the letters, in order
  bool offset = false;             // true: the next cycle fades in

  void Update() override;
};

}  // namespace brimble
