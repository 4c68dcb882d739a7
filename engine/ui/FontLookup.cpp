// The font lookup through fontconfig.
#include "engine/ui/FontLookup.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>

#include "engine/files/Log.h"

namespace brimble {

#ifdef __EMSCRIPTEN__
// The browser edition carries its face in the page's files, cut to the game's characters
// (cmake/WebPage.cmake): there is nothing to look up.
FontChoice FindFont(const std::vector<std::string>&) {
  return {"LXGW WenKai", "/fonts/ui.ttf"};
}
#else
namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The family part of a pattern: everything before the first ':' (or '-' size suffix is not used).
std::string FamilyOf(const std::string& pattern) {
  return pattern.substr(0, pattern.find(':'));
}

// Whether any of the matched font's family names (a face may carry several, in several
// languages) is the one asked for.
bool HasFamily(FcPattern* font, const std::string& wanted) {
  const std::string w = Lower(wanted);
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (Lower(reinterpret_cast<const char*>(name)) == w) return true;
  return false;
}
}  // namespace

FontChoice FindFont(const std::vector<std::string>& patterns) {
  if (!FcInit()) {
    Log::Warn("UI", "fontconfig could not start; no font looked up");
    return {};
  }
  for (const std::string& p : patterns) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(p.c_str()));
    if (!pat) continue;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pat, &result);
    FontChoice choice;
    FcChar8* file = nullptr;
    if (font && result == FcResultMatch && HasFamily(font, FamilyOf(p)) &&
        FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
      choice.family = FamilyOf(p);
      choice.file = reinterpret_cast<const char*>(file);
    }
    if (font) FcPatternDestroy(font);
    FcPatternDestroy(pat);
    if (!choice.file.empty()) return choice;
  }
  return {};
}
#endif

const FontChoice& UiFont() {
  static const FontChoice choice = [] {
    FontChoice c = FindFont({"LXGW WenKai:style=Bold", "WenQuanYi Micro Hei"});
    if (c.file.empty()) {
      c = {"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
      Log::Warn("UI",
                "neither LXGW WenKai nor WenQuanYi Micro Hei found through fontconfig; "
                "trying " +
                    c.file);
    } else {
      Log::Line("UI: font " + c.family + " (" + c.file + ")");
    }
    return c;
  }();
  return choice;
}

}  // namespace brimble
