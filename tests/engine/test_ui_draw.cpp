// Drawing, headless: the real renderer on SDL's software renderer, pixels read back. Fills,
// tints, mirroring, Chinese labels, draw order and clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiOffscreen.h"
#include "engine/ui/UiRenderer.h"
#include "ui_test_scene.h"

namespace brimble::test {
namespace {

// 216 x 384 pixels: 0.2 pixels per UI unit, canvas centre at pixel (108, 192).
constexpr int kW = 216, kH = 384;
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

class UiDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoot_ = Resources::Root();
    Resources::SetRoot(BRIMBLE_FIXTURES_DIR);
  }
  void TearDown() override {
    Scene::Get().Clear();
    Resources::SetRoot(savedRoot_);
  }
  // Loads the scene and draws one frame of it on black.
  void Draw(const std::string& body) {
    LoadUi(UiSceneXml(body), kW, kH);
    screen_.Clear();
    screen_.DrawUi();
  }
  int CountInBox(int x0, int y0, int x1, int y1, uint32_t colour) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += screen_.Pixel(x, y) == colour;
    return n;
  }
  UiOffscreen screen_{kW, kH};
  std::filesystem::path savedRoot_;
};

struct FillCase {
  const char* image;   // attributes of a plain white 500 x 500 image (100 x 100 pixels)
  int x0, y0, x1, y1;  // the box that must be white, screen pixels, y up; all else black
};

TEST_F(UiDraw, FillsColourExactlyTheirPart) {
  // The image covers pixels 58..158 x 142..242.
  const FillCase cases[] = {
      {"fillAmount=\"0.25\" fillMethod=\"Radial360\" fillOrigin=\"2\"", 108, 192, 158,
       242},  // top-right quarter
      {"fillAmount=\"0.5\" fillMethod=\"Radial360\" fillOrigin=\"3\"", 58, 192, 158,
       242},  // from the left over the top
      {"fillAmount=\"0.25\" fillMethod=\"Radial360\" fillOrigin=\"0\" fillClockwise=\"false\"", 108,
       142, 158, 192},
      {"fillAmount=\"0.5\" fillMethod=\"Horizontal\" fillOrigin=\"0\"", 58, 142, 108, 242},
      {"fillAmount=\"0.3\" fillMethod=\"Horizontal\" fillOrigin=\"1\"", 128, 142, 158, 242},
      {"fillAmount=\"0.25\" fillMethod=\"Vertical\" fillOrigin=\"1\"", 58, 217, 158, 242},
      {"fillAmount=\"1\"", 58, 142, 158, 242},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.image);
    Draw(std::string("<Object name=\"Ring\" rect=\"size=500,500\"><Image ") + c.image +
         "/></Object>");
    const int area = (c.x1 - c.x0) * (c.y1 - c.y0);
    EXPECT_EQ(CountInBox(c.x0, c.y0, c.x1, c.y1, kWhite), area);
    EXPECT_EQ(CountInBox(0, 0, kW, kH, kWhite), area) << "white outside the expected part";
  }
  Draw("<Object rect=\"size=500,500\"><Image fillAmount=\"0\"/></Object>");
  EXPECT_EQ(CountInBox(0, 0, kW, kH, kBlack), kW * kH);
}

TEST_F(UiDraw, SpritesAreTintedAndANegativeScaleMirrorsThem) {
  Draw(
      "<Object name=\"Plain\" rect=\"pos=-250,0 size=400,400\"><Image "
      "sprite=\"ui_halves\"/></Object>"
      "<Object name=\"Mirror\" rect=\"pos=250,0 size=400,400\" scale=\"-1,1,1\"><Image "
      "sprite=\"ui_halves\"/></Object>"
      "<Object name=\"Tint\" rect=\"pos=0,-500 size=400,400\"><Image color=\"1,1,1,0.5\" "
      "sprite=\"ui_halves\"/></Object>");
  // Plain: centre (58, 192), 80 px wide: red on the left, blue on the right.
  EXPECT_EQ(screen_.Pixel(38, 192), 0xFF0000u);
  EXPECT_EQ(screen_.Pixel(78, 192), 0x0000FFu);
  // Mirrored: centre (158, 192): blue on the left, red on the right.
  EXPECT_EQ(screen_.Pixel(138, 192), 0x0000FFu);
  EXPECT_EQ(screen_.Pixel(178, 192), 0xFF0000u);
  // Half transparent over black: half as bright.
  const uint32_t tinted = screen_.Pixel(88, 92);
  EXPECT_NEAR(int(tinted >> 16), 128, 2);
  EXPECT_EQ(tinted & 0xFFFFu, 0u);
}

// A covering picture cropped by its rectangle keeps the part its pivot names in view.
TEST_F(UiDraw, ACoveringPictureKeepsThePartItsPivotNames) {
  struct Case {
    const char* sprite;  // ui_halves: red left, blue right; ui_bands: red top, blue bottom
    const char* rect;    // a tall or a wide rectangle, so the picture is cropped across or down
    const char* pivot;
    uint32_t first, second;  // the colour at each end of the cropped direction (left/top first)
  };
  const Case cases[] = {
      {"ui_halves", "size=200,800", "0.5,0.5", 0xFF0000u, 0x0000FFu},
      {"ui_halves", "size=200,800", "0,0.5", 0xFF0000u, 0xFF0000u},
      {"ui_halves", "size=200,800", "1,0.5", 0x0000FFu, 0x0000FFu},
      {"ui_bands", "size=800,200", "0.5,0.5", 0xFF0000u, 0x0000FFu},
      {"ui_bands", "size=800,200", "0.5,1", 0xFF0000u, 0xFF0000u},
      {"ui_bands", "size=800,200", "0.5,0", 0x0000FFu, 0x0000FFu},
  };
  for (const Case& c : cases) {
    Draw(std::string("<Object name=\"Back\" rect=\"") + c.rect + "\"><Image sprite=\"" + c.sprite +
         "\" cover=\"true\" coverPivot=\"" + c.pivot + "\"/></Object>");
    // The rectangle is 40 x 160 or 160 x 40 pixels around the centre (108, 192).
    const bool across = c.sprite == std::string("ui_halves");
    const uint32_t a = across ? screen_.Pixel(90, 192) : screen_.Pixel(108, 210);
    const uint32_t b = across ? screen_.Pixel(126, 192) : screen_.Pixel(108, 174);
    EXPECT_EQ(a, c.first) << c.sprite << " pivot " << c.pivot;
    EXPECT_EQ(b, c.second) << c.sprite << " pivot " << c.pivot;
  }
}

TEST_F(UiDraw, ChineseLabelsDrawGlyphsInsideTheirRect) {
  Draw(
      "<Object name=\"Title\" rect=\"size=1000,300\"><Text text=\"第一关 过关了\" fontSize=\"120\" "
      "color=\"1,1,1,1\"/></Object>");
  // The rect spans pixels 8..208 x 162..222. Glyphs light some pixels there and nothing outside.
  int lit = 0, outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool on = (screen_.Pixel(x, y) >> 16) > 128;
      const bool in = x >= 8 && x < 208 && y >= 162 && y < 222;
      lit += on && in;
      outside += on && !in;
    }
  EXPECT_GT(lit, 150);
  EXPECT_EQ(outside, 0);
  // Strokes, not boxes: the glyph area is far from full.
  EXPECT_LT(lit, 200 * 60 / 2);
}

TEST_F(UiDraw, LongTitlesWrapOrShrinkToStayInTheirRect) {
  // A 48-unit title much wider than its 300-unit box: wrapped onto lines, all inside the box.
  Draw(
      "<Object name=\"T\" rect=\"size=300,400\"><Text text=\"这是一个非常非常长的标题 A very long "
      "title\" fontSize=\"48\" color=\"1,1,1,1\"/></Object>");
  // The box spans pixels 78..138 x 152..232.
  int rowsWithInk = 0, outside = 0;
  for (int y = 0; y < kH; ++y) {
    bool ink = false;
    for (int x = 0; x < kW; ++x) {
      const bool on = (screen_.Pixel(x, y) >> 16) > 100;
      ink |= on;
      outside += on && !(x >= 78 && x < 138 && y >= 152 && y < 232);
    }
    rowsWithInk += ink;
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(rowsWithInk, 20);  // several lines, not one
  // Without wrapping it shrinks to the box's width instead: 600 units are pixels 48..168.
  Draw(
      "<Object name=\"T\" rect=\"size=600,400\"><Text text=\"A very long single line title\" "
      "wrap=\"false\" fontSize=\"96\" color=\"1,1,1,1\"/></Object>");
  int left = kW, right = 0;
  outside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if ((screen_.Pixel(x, y) >> 16) > 100) {
        outside += !(x >= 48 && x < 168 && y >= 152 && y < 232);
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(right - left, 90);  // sized down to the box, not to nothing
}

// A megabyte of title (a damaged or hostile text file), even at an absurd font size, is drawn as
// its first part, fitted in a moment and reported once, instead of hanging the frame.
TEST_F(UiDraw, AMegabyteTitleDrawsItsFirstPartQuicklyAndIsReportedOnce) {
  std::string title;
  while (title.size() < (1u << 20)) title += "标题 title ";
  Log::Capture log;
  const auto start = std::chrono::steady_clock::now();
  Draw("<Object name=\"T\" rect=\"size=300,400\"><Text text=\"" + title +
       "\" fontSize=\"48\" color=\"1,1,1,1\"/></Object>");
  Draw("<Object name=\"T\" rect=\"size=300,400\"><Text text=\"" + title +
       "\" fontSize=\"2000000000\" color=\"1,1,1,1\"/></Object>");
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20.0);
  int lit = 0;  // drawn, at the smallest size, overflowing the box as any text too long for it
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) lit += (screen_.Pixel(x, y) >> 16) > 100;
  EXPECT_GT(lit, 0);
  size_t warnings = 0;
  for (const auto& l : log.Lines())
    warnings += l.find("bytes of text; its first 16384 are drawn") != std::string::npos;
  EXPECT_EQ(warnings, 2u) << "once for each label";
}

TEST_F(UiDraw, LaterSiblingsAndHigherCanvasesDrawOnTopAndMasksClip) {
  LoadUi(
      "<Scene><Object name=\"[Scenes]\"><Object name=\"UI_Camera\"><UiCamera/></Object></Object>"
      "<Object name=\"Top\"><Canvas sortingOrder=\"5\"/>"
      "<Object rect=\"pos=0,500 size=200,200\"><Image color=\"#00ff00\"/></Object></Object>"
      "<Object name=\"[UI]\"><Canvas/>"
      "<Object rect=\"size=400,400\"><Image color=\"#ff0000\"/></Object>"
      "<Object rect=\"size=200,200\"><Image color=\"#0000ff\"/></Object>"
      "<Object rect=\"pos=0,500 size=400,400\"><Image color=\"#ff0000\"/></Object>"
      "<Object name=\"View\" rect=\"pos=0,-500 size=200,200\"><RectMask/>"
      "<Object rect=\"size=1000,1000\"><Image/></Object></Object>"
      "</Object></Scene>",
      kW, kH);
  screen_.Clear();
  screen_.DrawUi();
  EXPECT_EQ(screen_.Pixel(108, 192), 0x0000FFu);  // the later sibling over the earlier
  EXPECT_EQ(screen_.Pixel(108 + 30, 192), 0xFF0000u);
  EXPECT_EQ(screen_.Pixel(108, 292), 0x00FF00u);  // the sorted-up canvas over the main one
  // The masked child only shows inside its 40 x 40 pixel view around (108, 92).
  EXPECT_EQ(CountInBox(0, 0, kW, 130, kWhite), 40 * 40);
  EXPECT_EQ(CountInBox(88, 72, 128, 112, kWhite), 40 * 40);
}

TEST_F(UiDraw, ManyCopiesOfOneSpriteGoOutInOneBatchAndTextsAreRasterisedOnce) {
  std::string body;
  for (int i = 0; i < 40; ++i)
    body += "<Object rect=\"pos=" + std::to_string(i * 10 - 200) + ",0 size=128,128\" rot=\"" +
            std::to_string(i * 9) +
            "\"><Image sprite=\"ui_halves\" color=\"1,0.5,0.5,0.8\"/></Object>";
  body += "<Object rect=\"pos=0,400 size=600,100\"><Text text=\"Level 1\"/></Object>";
  Draw(body);
  EXPECT_EQ(UiRenderer::Get().Stats().graphics, 41);
  EXPECT_EQ(UiRenderer::Get().Stats().batches, 1);  // pictures and the label share one atlas page
  const int rasterised = UiRenderer::Get().Stats().rasterised;
  for (int frame = 0; frame < 3; ++frame) {
    Obj("[UI]")->Child(0)->SetLocalEuler({0, 0, float(frame * 30)});
    Obj("[UI]")->Child(40)->GetComponent<Text>()->color = {1, 0, 0, 1};
    screen_.Clear();
    screen_.DrawUi();
  }
  EXPECT_EQ(UiRenderer::Get().Stats().rasterised, rasterised);
}

TEST_F(UiDraw, AMissingPictureDrawsNothingAndIsReportedOnce) {
  // Scene files are checked when loaded; code can still name a picture that is not there.
  LoadUi(UiSceneXml("<Object name=\"Pic\" rect=\"size=500,500\"><Image/></Object>"), kW, kH);
  Obj("[UI]/Pic")->GetComponent<Image>()->SetSprite(Sprite{"no_such_picture"});
  Log::Capture log;
  screen_.Clear();
  screen_.DrawUi();
  screen_.DrawUi();
  EXPECT_EQ(CountInBox(0, 0, kW, kH, kBlack), kW * kH);
  EXPECT_EQ(log.Count("UI: error: no picture named \"no_such_picture\""), 1u);
}

}  // namespace
}  // namespace brimble::test
