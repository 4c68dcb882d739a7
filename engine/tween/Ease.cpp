// Easing curves and their names. Each curve maps 0..1 to an eased fraction with exact end points;
// the Back and Elastic kinds overshoot in between.
#include <cmath>
#include <cstring>

#include "engine/core/FieldTraits.h"
#include "engine/tween/Tween.h"

namespace brimble {
namespace {

// Four parabolas of equal steepness meet at height 1, so the curve has no jumps: at t = 1/2.75 the
// first gives 1, and the second gives 7.5625 * (0.5/2.75)^2 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    // Shifting t to the middle of the arc puts its lowest point, 0.75, there; the later arcs dip
    // less, to 0.9375 and 0.984375.
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

// "In" curve of power n and its mirrored "Out" and "InOut" forms.
float InPow(float t, int n) {
  return std::pow(t, static_cast<float>(n));
}
float OutPow(float t, int n) {
  return 1 - std::pow(1 - t, static_cast<float>(n));
}
float InOutPow(float t, int n) {
  const float p = static_cast<float>(n);
  // The factor 2^(n-1) makes both halves meet at 0.5. For n = 2, t = 0.25 gives 0.125 and t = 0.75
  // gives 0.875.
  return t < 0.5f ? std::pow(2.f, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}

}  // namespace

// An unknown name returns false and leaves `out` as it was, so a caller can preset a fallback.
bool EaseFromName(std::string_view name, Ease& out) {
  const std::optional<Ease> e = EnumFromName<Ease>(name);
  if (e) out = *e;
  return e.has_value();
}

const char* EaseName(Ease e) {
  const char* n = EnumNameOf(e);
  return n ? n : "Default";
}

float Evaluate(Ease e, float t) {
  if (!(t > 0)) return 0;  // NaN too
  // Needed for an exact end: OutExpo's formula would stop at 1 - 2^-10, about 0.999.
  if (t >= 1) return 1;
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
  // Default is swapped for the engine-wide ease before the choice, so it never needs a curve of
  // its own.
  switch (e == Ease::Default ? kDefaultEase : e) {
    case Ease::Default:
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPow(t, 2);
    case Ease::OutQuad:
      return OutPow(t, 2);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return InPow(t, 3);
    case Ease::OutCubic:
      return OutPow(t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return InPow(t, 4);
    case Ease::OutQuart:
      return OutPow(t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return InPow(t, 5);
    case Ease::OutQuint:
      return OutPow(t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
      // Since c3 - c1 = 1 the curve ends at 1; it dips to about -0.1 near t = 0.42.
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
      const float u = 2 * t;
      return t < 0.5f ? (u * u * ((c2 + 1) * u - c2)) / 2
                      : ((u - 2) * (u - 2) * ((c2 + 1) * (u - 2) + c2) + 2) / 2;
    }
    case Ease::InElastic:
      // The power of two grows the swing towards the end, while c4 makes one wave last 0.3 of t.
      return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * c4);
    case Ease::OutElastic:
      return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      // Both halves give 0.5 at t = 0.5, where the sine is -1.
      return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value outside the enum's cases, which then moves linearly.
  return t;
}

}  // namespace brimble
