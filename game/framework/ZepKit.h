// ZepKit: screen and language facts read once and cached (Language, Ratio, UISize), conversions
// from world and screen positions to UI canvas coordinates, the quadratic Bezier point, and three
// numeric helpers (GetCurrentIndex, CheckAngle, BigToString).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace brimble {

class ZepKit {
 public:
  // System-language codes the game tests (the platform's list).
  static constexpr int kChinese = 6, kEnglish = 10, kJapanese = 22, kChineseSimplified = 40,
                       kChineseTraditional = 41, kUnknown = 42;

  // Caches; public so that tests and tools can stand in for the device.
  static inline int language = kEnglish;       // cached system language
  static inline bool firstloadenglish = true;  // language not yet read
  static inline float hwratio = 0;             // cached screen height / width
  static inline bool firstloadratio = true;    // hwratio not yet computed
  static inline Vec2 uisize{0, 0};             // cached size of the "[UI]" rectangle, UI units

  static int Language();  // the system-language code, read from the device on first use
  static bool IsChinese(int languageCode);  // Chinese, Chinese Simplified or Chinese Traditional
  static float Ratio();  // screen height / width in pixels, computed on first use
  // Size delta of the "[UI]" object's rectangle; read while x is 0. Asked before that object
  // exists it logs the fault and gives zero (every build), and asks again next time.
  static Vec2 UISize();

  // 2D UI position (relative to the centre of the UI root) of a world point, through the UI camera.
  // Without a camera: logged, and the centre (0, 0), in every build.
  static Vec2 WorldToUgui(Vec3 position);
  // 2D UI position of a screen point in pixels (origin lower-left), relative to the UI root's
  // centre.
  static Vec2 ScreenToUgui(Vec3 screenpos);

  // (1 - t)^2 start + 2t(1 - t) center + t^2 end
  static Vec3 GetBezierPos(float t, Vec3 start, Vec3 center, Vec3 end);
  // Maps level numbers past the end onto a cycle over the indices startindex..levellength-1.
  static int GetCurrentIndex(int levelnumber, int levellength, int startindex);
  // Maps 180..360 degrees onto -180..0.
  static float CheckAngle(float value);
  // Short text of a big number: 1 -> "1K", 1500 -> "1.5M", 1234567 -> "1.234B". The argument is
  // the decimal text of a whole number (any length) or a 64-bit value.
  static std::string BigToString(std::string_view decimal);
  static std::string BigToString(long long x);
};

}  // namespace brimble
