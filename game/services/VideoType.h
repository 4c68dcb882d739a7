// The purposes a rewarded video is requested for; the video-offer panel picks its texts and
// reward by it. Only Key and Skip carry behaviour.
#pragma once

namespace brimble {

enum class VideoType {
  ShopItem = 0,
  Coin = 1,
  Replay = 2,
  SkillProgress = 3,
  UnLockTex = 4,
  ClaimCoin = 5,
  Key = 6,
  Skip = 7,
};

}  // namespace brimble
