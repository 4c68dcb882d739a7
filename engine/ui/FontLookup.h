// FontLookup: finds the UI's type face through fontconfig, as an installed game would on any
// desktop: the friendly LXGW WenKai (Chinese and Latin in one face) first, WenQuanYi Micro Hei
// when it is missing.
#pragma once
#include <string>
#include <vector>

namespace brimble {

struct FontChoice {
  std::string family;  // the family fontconfig matched, e.g. "LXGW WenKai"
  std::string file;    // its font file; empty when none of the faces is installed
};

// The first of `patterns` (fontconfig patterns such as "LXGW WenKai:style=Regular") that is
// really installed: fontconfig always answers with something, so a match whose family is not
// the one asked for counts as missing.
FontChoice FindFont(const std::vector<std::string>& patterns);

// The UI face, looked up once: the preferred face, else the fallback, else the fallback's usual
// path (which then fails to open with a clear message).
const FontChoice& UiFont();

}  // namespace brimble
