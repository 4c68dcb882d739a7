#include "engine/platform/HelpOverlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/plugins/DesktopAdNetwork.h"
#include "engine/platform/plugins/DesktopAdOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/UiRenderer.h"

namespace brimble {

namespace {

// The debug overlay's key, listed only in a --debug run: nothing else opens it.
constexpr const char* kDebugKey = "F2";

struct HelpRow {
  const char* key;
  const char* what;
};
struct HelpText {
  const char* title;
  HelpRow rows[11];
  const char* hint;
};
const HelpText kHelpEnglish = {"Desktop keys",
                               {{"Mouse", "tap and drag, as your finger would"},
                                {"Right button",
                                 "hold: a second finger stays where you pressed; then tap or "
                                 "drag with the left button for two-finger moves"},
                                {"Wheel", "over a picture: pinch (up spreads, down closes)"},
                                {"Arrow keys", "hold to tilt the phone that way; hold on to turn it over"},
                                {"S", "hold to shake the phone"},
                                {"P", "hold to save screenshots"},
                                {"F11", "full screen"},
                                {kDebugKey, "frame counter and test panel"},
                                {"F3", "outline the physics volumes"},
                                {"H, F1", "show or hide this list"},
                                {"Esc", "close this list (a tap does too)"}},
                               "H: keys for two fingers, tilt, shake and pinch"};
const HelpText kHelpChinese = {
    "电脑按键",
    {{"鼠标", "点击和拖动，就像你的手指"},
     {"右键", "按住：第二根手指留在按下的地方，再用左键点击或拖动，完成双指操作"},
     {"滚轮", "在图片上滚动：双指缩放（向上张开，向下捏合）"},
     {"方向键", "按住：向那边倾斜手机，久按就翻过来"},
     {"S", "按住：摇晃手机"},
     {"P", "按住：保存截图"},
     {"F11", "全屏"},
     {kDebugKey, "帧率和测试面板"},
     {"F3", "显示物理碰撞框"},
     {"H、F1", "显示或隐藏本列表"},
     {"Esc", "关闭本列表（点一下也可以）"}},
    "按 H 查看双指、倾斜、摇晃和缩放的按键"};

constexpr SDL_Color kWhite{255, 255, 255, 255};
// UI units at each side of the bottom edge that the screens keep for their corner buttons (the
// HUD's hint and skip, the start screen's gift and buddy): the tip stays between them.
constexpr float kCornerUnits = 290.f;
// UI units between the tip and the banner (or the bottom edge).
constexpr float kGapUnits = 12.f;
constexpr SDL_Color kAccent{255, 210, 90, 255};

bool Listed(const HelpRow& row, bool debugRun) {
  return debugRun || std::string_view(row.key) != kDebugKey;
}

// Asked again on each Prepare, so a language changed while the game runs shows on the next draw.
bool ChineseText() {
  const auto l = Device::Language();
  return l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified ||
         l == SystemLanguage::ChineseTraditional;
}

// Returns null when rendering fails; otherwise the caller owns the surface. The wrap width is kept
// at 1 or more because a negative one would turn into a huge unsigned number.
SDL_Surface* TextSurface(TTF_Font* font, const char* text, SDL_Color c, int wrap) {
  SDL_Surface* s =
      TTF_RenderUTF8_Blended_Wrapped(font, text, c, static_cast<Uint32>(std::max(1, wrap)));
  if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // pieces never overlap: copy exactly
  return s;
}

// Takes over the surface and frees it even if no texture could be made. For a null surface, w and
// h keep their old values.
SDL_Texture* ToTexture(SDL_Renderer* renderer, SDL_Surface* s, int& w, int& h) {
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  w = s->w;
  h = s->h;
  SDL_FreeSurface(s);
  return t;
}

// The help list as one picture: a bold title, then the keys in a column of their own in the
// accent colour and what they do beside them, wrapped to the width.
SDL_Texture* RenderHelp(SDL_Renderer* renderer, TTF_Font* font, int size, const HelpText& text,
                        bool debugRun, int width, int& w, int& h) {
  const int gap = size;
  TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  TTF_SetFontSize(font, size * 5 / 4);
  SDL_Surface* title = TextSurface(font, text.title, kAccent, width);
  TTF_SetFontSize(font, size);
  int keyColumn = 0;
  std::vector<SDL_Surface*> keys, whats;
  std::vector<const HelpRow*> rows;
  for (const auto& row : text.rows)
    if (Listed(row, debugRun)) rows.push_back(&row);
  for (const HelpRow* row : rows) {
    keys.push_back(TextSurface(font, row->key, kAccent, width));
    if (keys.back()) keyColumn = std::max(keyColumn, keys.back()->w);
  }
  TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
  const int whatWidth = std::max(size * 4, width - keyColumn - gap);
  int total = title ? title->h + size / 2 : 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    whats.push_back(TextSurface(font, rows[i]->what, kWhite, whatWidth));
    total += std::max(keys[i] ? keys[i]->h : 0, whats.back() ? whats.back()->h : 0) + size / 4;
  }
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, total), 32, SDL_PIXELFORMAT_RGBA32);
  int y = 0;
  if (sheet) {
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
    if (title) {
      SDL_Rect at{0, 0, title->w, title->h};
      SDL_BlitSurface(title, nullptr, sheet, &at);
      y = title->h + size / 2;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      int rowH = 0;
      if (keys[i]) {
        SDL_Rect at{0, y, keys[i]->w, keys[i]->h};
        SDL_BlitSurface(keys[i], nullptr, sheet, &at);
        rowH = keys[i]->h;
      }
      if (whats[i]) {
        SDL_Rect at{keyColumn + gap, y, whats[i]->w, whats[i]->h};
        SDL_BlitSurface(whats[i], nullptr, sheet, &at);
        rowH = std::max(rowH, whats[i]->h);
      }
      y += rowH + size / 4;
    }
  }
  if (title) SDL_FreeSurface(title);
  for (auto* k : keys)
    if (k) SDL_FreeSurface(k);
  for (auto* x : whats)
    if (x) SDL_FreeSurface(x);
  return ToTexture(renderer, sheet, w, h);
}

void FillRect(SDL_Renderer* r, int x, int y, int w, int h, SDL_Color c) {
  // Without blending, the alpha of the dimming and panel colours would be ignored and they would
  // cover the game completely.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  const SDL_Rect rect{x, y, w, h};
  SDL_RenderFillRect(r, &rect);
}

}  // namespace

std::vector<std::string> HelpOverlay::Keys(bool chinese, bool debugRun) {
  std::vector<std::string> out;
  for (const auto& row : (chinese ? kHelpChinese : kHelpEnglish).rows)
    if (Listed(row, debugRun)) out.emplace_back(row.key);
  return out;
}

void HelpOverlay::ReleaseTextures() {
  if (sheet_) SDL_DestroyTexture(sheet_);
  if (tip_) SDL_DestroyTexture(tip_);
  sheet_ = tip_ = nullptr;
  // Real keys are 22 or more, so -1 matches none and forces a rebuild.
  textKey_ = -1;
}

// Everything is reset to empty, so a second call does nothing and a later Draw opens the font
// again.
void HelpOverlay::Close() {
  ReleaseTextures();
  if (font_) TTF_CloseFont(font_);
  font_ = nullptr;
  fontSize_ = 0;
}

// Builds the text textures for this screen width and language, once per change.
bool HelpOverlay::Prepare(SDL_Renderer* r, int screenW, bool sheet, bool debugRun) {
  if (TTF_WasInit() <= 0) return false;
  // 38 UI units: as large as on a phone on any screen shape, where the width alone would make a
  // tablet's tip tall enough to run into the panels above it.
  const int size = std::clamp(static_cast<int>(std::lround(38.f * Canvas::ScaleFactor())), 11, 40);
  const int key = (screenW * 64 + size) * 4 + (ChineseText() ? 1 : 0) + (debugRun ? 2 : 0);
  const HelpText& text = ChineseText() ? kHelpChinese : kHelpEnglish;
  if (textKey_ != key) {
    ReleaseTextures();
    if (!font_ || fontSize_ != size) {
      if (font_) TTF_CloseFont(font_);
      font_ = TTF_OpenFont(UiFontPath().c_str(), size);
      fontSize_ = size;
      if (!font_) {
        Log::Warn("App", std::string("help overlay font: ") + TTF_GetError());
        return false;
      }
    }
    textKey_ = key;
  }
  if (!tip_ || tipWrap_ != TipWrap(screenW)) {
    if (tip_) SDL_DestroyTexture(tip_);
    tipWrap_ = TipWrap(screenW);
    // Broken as the game's labels are (between words, lines balanced), then drawn line by line
    // at the width of the widest, so the box fits the words.
    const auto width = [this](std::string_view piece) {
      int pw = 0, ph = 0;
      TTF_SizeUTF8(font_, std::string(piece).c_str(), &pw, &ph);
      return pw;
    };
    // Each line drawn on its own: the font library's wrapping would break them again by its
    // own measure.
    std::vector<SDL_Surface*> parts;
    int widest = 1;
    for (const std::string& line : BreakLines(text.hint, tipWrap_, width)) {
      parts.push_back(TTF_RenderUTF8_Blended(font_, line.empty() ? " " : line.c_str(), kWhite));
      if (parts.back()) widest = std::max(widest, parts.back()->w);
    }
    const int skip = TTF_FontLineSkip(font_);
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(
        0, widest, std::max(1, skip * static_cast<int>(parts.size())), 32, SDL_PIXELFORMAT_ARGB8888);
    if (all) SDL_FillRect(all, nullptr, SDL_MapRGBA(all->format, 0, 0, 0, 0));
    for (size_t i = 0; i < parts.size(); ++i) {
      if (!parts[i]) continue;
      if (all) {
        SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
        SDL_Rect at{0, skip * static_cast<int>(i), parts[i]->w, parts[i]->h};
        SDL_BlitSurface(parts[i], nullptr, all, &at);
      }
      SDL_FreeSurface(parts[i]);
    }
    tip_ = ToTexture(r, all, tipW_, tipH_);
  }
  // The key sheet is a dozen labels: made when first asked for, not on the first frame.
  if (sheet && !sheet_)
    sheet_ = RenderHelp(r, font_, fontSize_, text, debugRun, screenW * 80 / 100, sheetW_, sheetH_);
  return sheet ? sheet_ != nullptr : tip_ != nullptr;
}

int HelpOverlay::TipWrap(int screenW) const {
  const int corners = static_cast<int>(2 * kCornerUnits * Canvas::ScaleFactor());
  return std::max(fontSize_ * 8, std::min(screenW * 84 / 100, screenW - corners - fontSize_));
}

void HelpOverlay::Draw(SDL_Renderer* r, int w, int h, bool sheet, bool tip, bool debugRun) {
  tipArea_ = {};
  if (!sheet && !tip) return;
  if (!Prepare(r, w, sheet, debugRun)) return;
  const int pad = fontSize_;
  if (sheet) {
    const int pw = sheetW_ + pad * 2, ph = sheetH_ + pad * 2;
    const int px = (w - pw) / 2, py = (h - ph) / 2;
    FillRect(r, 0, 0, w, h, {0, 0, 0, 110});
    FillRect(r, px, py, pw, ph, {28, 32, 48, 235});
    FillRect(r, px, py, pw, std::max(2, pad / 5), kAccent);
    const SDL_Rect dst{px + pad, py + pad, sheetW_, sheetH_};
    SDL_RenderCopy(r, sheet_, nullptr, &dst);
  } else if (tip_) {
    const int pw = tipW_ + pad, ph = tipH_ + pad / 2;
    // Low in the middle, just above the banner and between the corner buttons: the top carries
    // the HUD's caption and the level list's ribbon, which a new player reads first, and the
    // banner is the ad network's own.
    const float scale = Canvas::ScaleFactor();
    const bool bannerBelow =
        DesktopAdNetwork::BannerShown() && DesktopAdNetwork::BannerPosition() == 0;
    const int bottom = h - static_cast<int>(
        ((bannerBelow ? DesktopAdOverlay::kBannerHeight : 0.f) + kGapUnits) * scale);
    const int px = (w - pw) / 2, py = bottom - ph;
    FillRect(r, px, py, pw, ph, {28, 32, 48, 200});
    tipArea_ = {px, py, px + pw, py + ph};
    const SDL_Rect dst{px + pad / 2, py + pad / 4, tipW_, tipH_};
    SDL_RenderCopy(r, tip_, nullptr, &dst);
  }
}

}  // namespace brimble
