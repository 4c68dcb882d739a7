// Text: a label in the UI face (FontLookup.h: LXGW WenKai, else WenQuanYi Micro Hei) with size,
// colour, alignment and wrapping.
// A text is rasterised once per (text, pixel size, wrap width) and cached; the colour is applied
// per frame. Text that does not fit its rectangle is sized down until it does.
#pragma once
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace brimble {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr const char* type = "TextAnchor";
  static constexpr EnumName<TextAnchor> names[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
};

class Text : public Extends<Text, Graphic> {
 public:
  Text();

  std::string text;   // UTF-8
  int fontSize = 40;  // UI units (pixels at the reference scale)
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;         // break lines at the rectangle's width
  bool shrinkToFit = true;  // size down when the text overflows its rectangle

  void SetText(std::string t) { text = std::move(t); }
  const std::string& GetText() const { return text; }
  void SetFontSize(int s) { fontSize = s; }

  void Populate(UiDrawContext& ctx) override;

 private:
  bool warnedLong_ = false;  // a text too long to draw whole is reported once
};

}  // namespace brimble
