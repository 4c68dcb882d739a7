// The UI face is found through fontconfig: the preferred face when installed, the fallback in
// its place, and a face that is not installed is never taken for the one fontconfig substitutes.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/FontLookup.h"

namespace brimble {
namespace {

TEST(FontLookup, TakesTheFirstInstalledFaceAndNeverASubstitute) {
  struct Case {
    std::vector<std::string> patterns;
    std::string family;  // empty: none installed
  } cases[] = {
      {{"WenQuanYi Micro Hei"}, "WenQuanYi Micro Hei"},
      {{"No Such Face Brimble", "WenQuanYi Micro Hei"}, "WenQuanYi Micro Hei"},
      {{"No Such Face Brimble"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    const FontChoice f = FindFont(c.patterns);
    EXPECT_EQ(f.family, c.family) << (c.patterns.empty() ? "(none)" : c.patterns[0]);
    if (!c.family.empty())
      EXPECT_TRUE(std::filesystem::exists(f.file)) << f.file;
    else
      EXPECT_TRUE(f.file.empty()) << f.file;
  }
}

TEST(FontLookup, TheUiFaceIsWenKaiWhereItIsInstalled) {
  // Both faces are installed by scripts/install-deps.sh.
  const FontChoice& f = UiFont();
  EXPECT_EQ(f.family, "LXGW WenKai");
  EXPECT_TRUE(std::filesystem::exists(f.file)) << f.file;
  EXPECT_EQ(&UiFont(), &f) << "looked up once";
}

}  // namespace
}  // namespace brimble
