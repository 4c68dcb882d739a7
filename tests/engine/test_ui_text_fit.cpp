// Fitting a label's text to its box: the size found by measuring equals the size of what is
// rendered, for short and long, wrapped and unwrapped, Chinese and English texts; and a very long
// text is fitted in a moment instead of being rendered again at every size tried.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/FontLookup.h"
#include "engine/ui/UiTextureCache.h"

namespace brimble {
namespace {

class TextFit : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  void TearDown() override { TTF_Quit(); }
};

TEST_F(TextFit, MeasuredSizeIsTheRenderedSize) {
  const std::string words = "A title that goes on and on, past the edge of its box. ";
  std::string longText;
  while (longText.size() < 3000) longText += words;
  const struct {
    std::string text;
    int px, wrap;
  } cases[] = {
      {"Level 1", 40, 600},
      {"这是一个非常非常长的标题 A very long title", 48, 300},
      {"第一行\n第二行，比第一行长一些\n三", 60, 0},
      {"one\n\ntwo after a blank line", 30, 400},
      {longText, 24, 500},
      {"", 40, 300},
  };
  for (const auto& c : cases) {
    TTF_Font* f = TTF_OpenFont(UiFont().file.c_str(), c.px);
    ASSERT_NE(f, nullptr) << TTF_GetError();
    const std::string broken = UiTextureCache::Broken(f, c.text, c.wrap);
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(f, broken.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    const Vec2 m = UiTextureCache::RenderedSize(f, c.text, c.wrap);
    if (s) {
      EXPECT_EQ(int(m.x), s->w) << c.text.substr(0, 40);
      EXPECT_EQ(int(m.y), s->h) << c.text.substr(0, 40);
      SDL_FreeSurface(s);
    } else {
      EXPECT_TRUE(c.text.empty()) << TTF_GetError();  // SDL_ttf renders no empty text
    }
    TTF_CloseFont(f);
  }
}

TEST_F(TextFit, AFiftyKilobyteTitleFitsInAMoment) {
  std::string title;
  while (title.size() < 50000) title += "An endless title, word after word after word. ";
  UiTextureCache cache;
  const auto start = std::chrono::steady_clock::now();
  const int size = cache.Fit(title, 60, 900, 900, 300);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(size, 8) << "it cannot fit: the smallest size stands";
  // Measured before: 53 s, rendering the whole text at each size.
  EXPECT_LT(seconds, 10.0);
  // A title too wide for its box gets the largest size of the ladder (60, 54, 48, 43, ...) at
  // which it fits: it fits there and not one step up.
  const std::string text = "A title a little too wide for its box";
  const int fitted = cache.Fit(text, 60, 400, 400, 120);
  const auto fitsAt = [&](int px) {
    TTF_Font* f = TTF_OpenFont(UiFont().file.c_str(), px);
    const Vec2 m = UiTextureCache::RenderedSize(f, text, 400);
    TTF_CloseFont(f);
    return m.x <= 400 && m.y <= 120;
  };
  int up = 60;
  while (std::max(8, int(up * 0.9f)) > fitted) up = std::max(8, int(up * 0.9f));
  ASSERT_LT(fitted, 60);
  EXPECT_TRUE(fitsAt(fitted)) << fitted;
  EXPECT_FALSE(fitsAt(up)) << up;
}

TEST_F(TextFit, AFontSizeUnusedForAFewSecondsIsClosedAndOneInUseStaysOpen) {
  // Each size is a font of its own: titles fitted at many sizes, or a window resized again and
  // again, must not keep every size they ever asked for.
  const long long start = Time::frameCount;
  UiTextureCache cache;
  for (int px = 10; px < 60; ++px) cache.Measure("Level 1", px, 0);
  EXPECT_EQ(cache.fonts.size(), 50u);
  TTF_Font* kept = cache.fonts.at(30);
  for (int i = 0; i < 4; ++i) {  // 30 keeps being asked for, every 100 frames
    Time::frameCount += 100;
    cache.Measure("Level 1", 30, 0);
    cache.Evict();
  }
  EXPECT_EQ(cache.fonts.size(), 1u) << "sizes unused for 400 frames are closed";
  ASSERT_EQ(cache.fonts.count(30), 1u);
  EXPECT_EQ(cache.fonts.at(30), kept) << "the size in use was never reopened";
  Time::frameCount += 301;
  cache.Evict();
  EXPECT_TRUE(cache.fonts.empty());
  EXPECT_GT(cache.Measure("Level 1", 30, 0).x, 0.f) << "a closed size opens again when asked for";
  Time::frameCount = start;
}

}  // namespace
}  // namespace brimble
