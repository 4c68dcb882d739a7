// The kit: cached device facts and the numeric helpers.
#include "game/framework/ZepKit.h"

#include <cstdlib>

#include "engine/platform/Device.h"

namespace brimble {

int ZepKit::Language() {
  if (firstloadenglish) {
    firstloadenglish = false;
    language = Device::LanguageCode();
  }
  return language;
}

float ZepKit::Ratio() {
  if (firstloadratio) {
    firstloadratio = false;
    const int w = Device::ScreenWidth();
    // A width of 0 gives ratio 0 instead of a division by zero. A 1080 x 1920 screen gives about
    // 1.78.
    hwratio = w > 0 ? static_cast<float>(Device::ScreenHeight()) / static_cast<float>(w) : 0.f;
  }
  return hwratio;
}

bool ZepKit::IsChinese(int code) {
  return code == kChinese || code == kChineseSimplified || code == kChineseTraditional;
}

Vec3 ZepKit::GetBezierPos(float t, Vec3 start, Vec3 center, Vec3 end) {
  const float u = 1 - t;
  return start * (u * u) + center * (2 * t * u) + end * (t * t);
}

// Levels count from 1, indices from 0. With levellength 10 and startindex 3, levels 1..10 give
// 0..9, level 11 gives 3, level 17 gives 9 and level 18 gives 3 again. startindex must be below
// levellength, or the modulo has no valid divisor.
int ZepKit::GetCurrentIndex(int levelnumber, int levellength, int startindex) {
  if (levelnumber > levellength)
    return startindex + (levelnumber - levellength - 1) % (levellength - startindex);
  return (levelnumber - 1) % levellength;
}

float ZepKit::CheckAngle(float value) {
  // One turn is taken off at most: 270 becomes -90, while 180 stays 180.
  return value > 180 ? value - 360 : value;
}

std::string ZepKit::BigToString(std::string_view decimal) {
  static const char* const kSuffix[] = {"",   "K",  "M", "B", "t", "q",  "Q",  "S",
                                        "O",  "n",  "d", "U", "D", "T",  "Qt", "Qd",
                                        "Sd", "St", "N", "v", "c", "AM", "PM", "Af"};
  std::string digits(decimal);
  if (!digits.empty() && digits.front() == '-') return "-" + BigToString(decimal.substr(1));
  // Leading zeros would count as digits; 0 stays "0" (0 x 1000 is 0).
  size_t nz = digits.find_first_not_of('0');
  digits = nz == std::string::npos ? "0" : digits.substr(nz);
  // The appended zeros multiply the value by 1000, which is why 1 reads "1K".
  std::string s = digits == "0" ? digits : digits + "000";
  const size_t a = s.size() - 1;
  if (a >= 3) {
    // One to three digits go before the point, and four are kept in all, cut off without rounding.
    // 12345 becomes "12345000": a is 7, lead 2, frac "34", suffix index 2, giving "12.34M".
    const size_t lead = a % 3 + 1;
    std::string frac = s.substr(lead, 4 - lead);
    std::string part;
    if (frac.find_first_not_of('0') != std::string::npos) {
      for (int i = 0; i < 2 && frac.back() == '0'; ++i) frac.pop_back();
      part = "." + frac;
    }
    s = s.substr(0, lead) + part;
  }
  const size_t k = a / 3;
  return s + (k < std::size(kSuffix) ? kSuffix[k] : "E");
}

std::string ZepKit::BigToString(long long x) {
  // Adding 1 before negating keeps the smallest 64-bit value from overflowing; the unsigned 1 then
  // restores the magnitude.
  if (x < 0) return "-" + BigToString(std::to_string(-(x + 1) + 1ULL));
  return BigToString(std::to_string(x));
}

}  // namespace brimble
