// The house-ad network's pictures: the full-screen video and interstitial overlays, the banner
// strip and the native-ad card, on a persistent canvas above everything else. It only draws what
// DesktopAdNetwork's state says and sends the player's clicks back to it.
#pragma once

namespace brimble {

class DesktopAdOverlay {
 public:
  static constexpr float kBannerHeight = 150;  // UI units of the banner strip
  // Brings the pictures in line with the network's state (creating the canvas when first needed).
  static void Sync();
  // Forgets a failed build, so that a layout that could not be read under another resource
  // folder is tried again: part of the network's reset.
  static void Reset();
};

}  // namespace brimble
