// AnimExtend: the clip an animator is playing, for code that waits on or tests an animation.
#pragma once
#include "engine/anim/Animator.h"

namespace brimble {

struct AnimExtend {
  // The clip of the first entry of the animator's current clips on layer 0; null while it plays
  // nothing (no default clip and no trigger yet) or for no animator.
  static const AnimationClip* GetPlayingClip(const Animator* animator) {
    if (!animator) return nullptr;
    const auto clips = animator->CurrentClips(0);
    return clips.empty() ? nullptr : clips.front().clip;
  }
};

}  // namespace brimble
