// UiRenderer: sprite and text caches on one SDL renderer, batching into SDL_RenderGeometry, and
// the draw pass over the collected canvases.
//
// [SECTION] caches  [SECTION] batching  [SECTION] draw context  [SECTION] frame
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/Text.h"
#include "engine/ui/FontLookup.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiLayout.h"

namespace brimble {

static_assert(sizeof(UiVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(UiVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(UiVertex, u) == offsetof(SDL_Vertex, tex_coord));

std::string UiFontPath() {
  return UiFont().file;
}

namespace {
constexpr int kAtlasSize = 1024;         // atlas page, pixels
constexpr int kAtlasMaxEntry = 256;      // larger sprites get a texture of their own
constexpr long long kEvictFrames = 300;  // textures unused this long are freed
constexpr int kPad = 1;                  // transparent border between atlas entries
constexpr size_t kMaxPages = 4;          // atlas pages before the atlas starts afresh

long long Frame() {
  return Time::frameCount;
}
}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] caches
//-----------------------------------------------------------------------------
struct UiRenderer::Impl {
  SDL_Renderer* renderer = nullptr;
  UiDrawStats* stats = nullptr;
  float screenH = 0;

  // Sprite files: bytes read once, natural size, and a note of the missing ones.
  struct SpriteFile {
    bool found = false;
    bool svg = false;
    std::string bytes;
    Vec2 natural;
  };
  std::unordered_map<std::string, SpriteFile> files;

  // Atlas pages, filled shelf by shelf.
  struct Page {
    SDL_Texture* texture = nullptr;
    int shelfY = 0, shelfH = 0, cursorX = 0;
  };
  std::vector<Page> pages;
  struct SpriteEntry {
    UiTexture tex;
    bool own = false;  // a texture of its own (not an atlas region)
    long long lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, int>, SpriteEntry> sprites;

  // Fonts by pixel size; text textures by content.
  std::unordered_map<int, TTF_Font*> fonts;
  bool ttfReady = false, ttfFailed = false;
  struct TextEntry {
    UiTexture tex;
    bool own = false;  // a texture of its own (not an atlas region)
    long long lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, int, int>, TextEntry> texts;
  std::map<std::tuple<std::string, int, int, int, int>, int> fits;

  // Batch being built.
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  SDL_Texture* batchTexture = nullptr;
  bool batchClipped = false;
  SDL_Rect batchClip{};

  ~Impl() { Release(); }

  void Release() {
    for (auto& p : pages)
      if (p.texture) SDL_DestroyTexture(p.texture);
    pages.clear();
    for (auto& [k, e] : sprites)
      if (e.own && e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    sprites.clear();
    for (auto& [k, e] : texts)
      if (e.own && e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    texts.clear();
    fits.clear();
    renderer = nullptr;
    CloseFonts();
  }

  // Fonts reopen on the next use. After TTF_Quit they are gone already and only forgotten.
  void CloseFonts() {
    if (TTF_WasInit())
      for (auto& [px, f] : fonts) TTF_CloseFont(f);
    fonts.clear();
    ttfReady = false;
  }

  void Attach(SDL_Renderer* r) {
    if (r == renderer) return;
    // Textures belong to one renderer: a new one starts with empty caches.
    Release();
    renderer = r;
  }

  SpriteFile& File(const std::string& path) {
    auto it = files.find(path);
    if (it != files.end()) return it->second;
    SpriteFile f;
    if (auto p = Resources::Find(path, {".svg", ".png"})) {
      std::ifstream in(*p, std::ios::binary);
      std::ostringstream ss;
      ss << in.rdbuf();
      f.bytes = ss.str();
      f.svg = p->extension() == ".svg";
      f.found = !f.bytes.empty();
      f.natural = f.svg ? SvgSize(f.bytes) : PngSize(f.bytes);
    }
    if (!f.found) Log::Error("UI", "no picture named \"" + path + "\"");
    return files.emplace(path, std::move(f)).first->second;
  }

  static float Number(const std::string& s, size_t at) {
    return std::strtof(s.c_str() + at, nullptr);
  }
  // The size an SVG declares: width/height on the root element, else its viewBox.
  static Vec2 SvgSize(const std::string& svg) {
    const size_t root = svg.find("<svg");
    if (root == std::string::npos) return {};
    const size_t end = svg.find('>', root);
    const std::string tag =
        svg.substr(root, end == std::string::npos ? std::string::npos : end - root);
    auto attr = [&](const char* name) -> std::string {
      const std::string key = std::string(" ") + name + "=\"";
      const size_t a = tag.find(key);
      if (a == std::string::npos) return {};
      const size_t b = tag.find('"', a + key.size());
      return tag.substr(a + key.size(), b - a - key.size());
    };
    const std::string w = attr("width"), h = attr("height");
    if (!w.empty() && !h.empty() && w.find('%') == std::string::npos)
      return {Number(w, 0), Number(h, 0)};
    std::istringstream vb(attr("viewBox"));
    float x = 0, y = 0, vw = 0, vh = 0;
    vb >> x >> y >> vw >> vh;
    return {vw, vh};
  }
  static Vec2 PngSize(const std::string& png) {
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {};
    auto be = [&](size_t at) {
      return float((uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
                   (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3])));
    };
    return {be(16), be(20)};
  }

  SDL_Surface* Rasterise(SpriteFile& f, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), int(f.bytes.size()));
    SDL_Surface* s = f.svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s) return nullptr;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (stats) ++stats->rasterised;
    return conv;
  }

  // Finds room for w x h on an atlas page, adding a page when all are full.
  bool Place(int w, int h, Page*& page, int& x, int& y) {
    for (auto& p : pages) {
      if (p.cursorX + w + kPad > kAtlasSize) {  // next shelf
        p.shelfY += p.shelfH + kPad;
        p.shelfH = 0;
        p.cursorX = 0;
      }
      if (p.shelfY + h + kPad <= kAtlasSize && p.cursorX + w + kPad <= kAtlasSize) {
        page = &p;
        x = p.cursorX;
        y = p.shelfY;
        p.cursorX += w + kPad;
        p.shelfH = std::max(p.shelfH, h);
        return true;
      }
    }
    if (pages.size() >= kMaxPages) ResetAtlas();
    Page np;
    np.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                   kAtlasSize, kAtlasSize);
    if (!np.texture) return false;
    SDL_SetTextureBlendMode(np.texture, SDL_BLENDMODE_BLEND);
    // A fresh page is transparent everywhere, borders between entries included.
    std::vector<uint32_t> clear(size_t(kAtlasSize) * kAtlasSize, 0);
    SDL_UpdateTexture(np.texture, nullptr, clear.data(), kAtlasSize * 4);
    pages.push_back(np);
    Page& p = pages.back();
    page = &p;
    x = 0;
    y = 0;
    p.cursorX = w + kPad;
    p.shelfH = h;
    return true;
  }

  // Every page is full (texts that changed often leave stale entries): start the atlas afresh.
  // What is drawn later this frame re-rasterises into the new page.
  void ResetAtlas() {
    Flush();  // queued geometry may still point at the pages
    for (auto& p : pages)
      if (p.texture) SDL_DestroyTexture(p.texture);
    pages.clear();
    std::erase_if(sprites, [](const auto& kv) { return !kv.second.own; });
    std::erase_if(texts, [](const auto& kv) { return !kv.second.own; });
  }

  // Copies a surface into the atlas; false when it is too big for a page entry.
  bool ToAtlas(SDL_Surface* s, UiTexture& out) {
    Page* page = nullptr;
    int x = 0, y = 0;
    if (s->w > kAtlasMaxEntry || s->h > kAtlasMaxEntry || !Place(s->w, s->h, page, x, y))
      return false;
    SDL_Surface* conv = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) return false;
    SDL_Rect dst{x, y, s->w, s->h};
    SDL_UpdateTexture(page->texture, &dst, conv->pixels, conv->pitch);
    if (conv != s) SDL_FreeSurface(conv);
    out = {page->texture,
           float(x) / kAtlasSize,
           float(y) / kAtlasSize,
           float(x + s->w) / kAtlasSize,
           float(y + s->h) / kAtlasSize,
           s->w,
           s->h};
    return true;
  }

  UiTexture Sprite(const std::string& path, int w, int h) {
    SpriteFile& f = File(path);
    if (!f.found || !renderer) return {};
    if (!f.svg) w = h = 0;  // bitmaps have one size
    const auto key = std::make_tuple(path, w, h);
    if (auto it = sprites.find(key); it != sprites.end()) {
      it->second.lastUsed = Frame();
      return it->second.tex;
    }
    SpriteEntry e;
    e.lastUsed = Frame();
    if (SDL_Surface* s = Rasterise(f, w, h)) {
      Upload(s, e.tex, e.own);
      SDL_FreeSurface(s);
    } else {
      Log::Error("UI", "could not draw picture \"" + path + "\": " + IMG_GetError());
    }
    sprites.emplace(key, e);  // a failure is remembered too, so it is reported once
    return e.tex;
  }

  TTF_Font* Font(int px) {
    if (ttfFailed) return nullptr;
    if (!ttfReady) {
      if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("UI", std::string("fonts unavailable: ") + TTF_GetError());
        ttfFailed = true;
        return nullptr;
      }
      ttfReady = true;
    }
    if (auto it = fonts.find(px); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(UiFontPath().c_str(), px, 0);
    if (!f) {
      Log::Error("UI", "could not open font " + UiFontPath() + ": " + TTF_GetError());
      ttfFailed = true;
      return nullptr;
    }
    fonts[px] = f;
    return f;
  }

  // Puts a rasterised surface into the atlas, or, when it is too big for a page, into a texture
  // of its own (`own` then says the entry must free it).
  void Upload(SDL_Surface* s, UiTexture& tex, bool& own) {
    if (ToAtlas(s, tex)) return;
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s)) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      tex = {t, 0, 0, 1, 1, s->w, s->h};
      own = true;
    }
  }

  // The text with its line breaks made by our rules (LineBreak.h), so that SDL_ttf, rendering
  // with no wrap length, breaks at exactly those newlines and nowhere else.
  static std::string Broken(TTF_Font* f, const std::string& text, int wrap) {
    if (wrap <= 0) return text;
    const auto width = [f](std::string_view piece) {
      int w = 0, h = 0;
      TTF_SizeUTF8(f, std::string(piece).c_str(), &w, &h);
      return w;
    };
    std::string out;
    for (const std::string& line : BreakLines(text, wrap, width)) {
      if (!out.empty()) out += '\n';
      out += line;
    }
    return out;
  }

  UiTexture TextTex(const std::string& text, int px, int wrap, TextAnchor align) {
    const int col = int(align) % 3;
    const auto key = std::make_tuple(text, px, wrap, col);
    if (auto it = texts.find(key); it != texts.end()) {
      it->second.lastUsed = Frame();
      return it->second.tex;
    }
    TextEntry e;
    e.lastUsed = Frame();
    TTF_Font* f = Font(px);
    if (f && renderer) {
      TTF_SetFontWrappedAlign(f, col == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                 : col == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                            : TTF_WRAPPED_ALIGN_RIGHT);
      SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, Broken(f, text, wrap).c_str(),
                                                      SDL_Color{255, 255, 255, 255}, 0);
      if (s) {
        // Short labels share the atlas with the pictures, so a screen of them is one draw call.
        Upload(s, e.tex, e.own);
        SDL_FreeSurface(s);
        if (stats) ++stats->rasterised;
      }
    }
    texts.emplace(key, e);
    return e.tex;
  }

  // Size of the wrapped text, with the lines broken as the drawn text's lines are.
  Vec2 Measure(const std::string& text, int px, int wrap) {
    TTF_Font* f = Font(px);
    if (!f) return {};
    const std::string broken = Broken(f, text, wrap);
    int widest = 0, lines = 0;
    size_t start = 0;
    for (;;) {
      const size_t nl = broken.find('\n', start);
      int w = 0, h = 0;
      TTF_SizeUTF8(
          f, broken.substr(start, nl == std::string::npos ? std::string::npos : nl - start).c_str(),
          &w, &h);
      widest = std::max(widest, w);
      ++lines;
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    return {float(widest), float(lines * TTF_FontLineSkip(f))};
  }

  int Fit(const std::string& text, int px, int wrap, int boxW, int boxH) {
    const auto key = std::make_tuple(text, px, wrap, boxW, boxH);
    if (auto it = fits.find(key); it != fits.end()) return it->second;
    // Measured by rendering, so the lines break exactly where the drawn text's lines will.
    int size = px;
    while (size > 8) {
      TTF_Font* f = Font(size);
      if (!f) break;
      int w = 0, h = 0;
      if (wrap > 0) {
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, Broken(f, text, wrap).c_str(),
                                                        SDL_Color{255, 255, 255, 255}, 0);
        if (!s) break;
        w = s->w;
        h = s->h;
        SDL_FreeSurface(s);
      } else {
        const Vec2 m = Measure(text, size, 0);
        w = int(m.x);
        h = int(m.y);
      }
      if (w <= boxW && h <= boxH) break;
      size = std::max(8, int(size * 0.9f));
    }
    if (fits.size() > 4096) fits.clear();
    fits[key] = size;
    return size;
  }

  void Evict() {
    const long long now = Frame();
    for (auto it = texts.begin(); it != texts.end();) {
      if (now - it->second.lastUsed > kEvictFrames) {
        if (it->second.own && it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = sprites.begin(); it != sprites.end();) {
      if (it->second.own && now - it->second.lastUsed > kEvictFrames) {
        if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
        it = sprites.erase(it);
      } else {
        ++it;
      }
    }
  }

  //---------------------------------------------------------------------------
  // [SECTION] batching
  //---------------------------------------------------------------------------
  void Flush() {
    if (!indices.empty() && renderer) {
      if (batchClipped) SDL_RenderSetClipRect(renderer, &batchClip);
      SDL_RenderGeometry(renderer, batchTexture, verts.data(), int(verts.size()), indices.data(),
                         int(indices.size()));
      if (batchClipped) SDL_RenderSetClipRect(renderer, nullptr);
      if (stats) ++stats->batches;
    }
    verts.clear();
    indices.clear();
  }

  void Use(SDL_Texture* t, bool clipped, const SDL_Rect& clip) {
    const bool sameClip =
        clipped == batchClipped && (!clipped || (clip.x == batchClip.x && clip.y == batchClip.y &&
                                                 clip.w == batchClip.w && clip.h == batchClip.h));
    if (t != batchTexture || !sameClip) {
      Flush();
      batchTexture = t;
      batchClipped = clipped;
      batchClip = clip;
    }
  }

  bool curClipped = false;
  SDL_Rect curClip{};

  void Emit(const UiTexture& t, const UiAffine& m, const Vec2* pts, const Vec2* uvs, int n, Color c,
            bool fan) {
    Use(t.texture, curClipped, curClip);
    const SDL_Color col{Uint8(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f),
                        Uint8(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f),
                        Uint8(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f),
                        Uint8(std::clamp(c.a, 0.f, 1.f) * 255.f + 0.5f)};
    const int base = int(verts.size());
    for (int i = 0; i < n; ++i) {
      const Vec2 p = m.Apply(pts[i]);
      const float u = t.u0 + (t.u1 - t.u0) * uvs[i].x, v = t.v0 + (t.v1 - t.v0) * uvs[i].y;
      // On a 1/64 pixel grid: edges that should meet a pixel border do, despite float rounding.
      verts.push_back({{std::round(p.x * 64.f) / 64.f, std::round((screenH - p.y) * 64.f) / 64.f},
                       col,
                       {u, v}});
    }
    if (fan) {
      for (int i = 1; i + 1 < n; ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
    } else {  // quad: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
      indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
};

//-----------------------------------------------------------------------------
// [SECTION] draw context
//-----------------------------------------------------------------------------
UiTexture UiDrawContext::SpriteTexture(const Sprite& s, int w, int h) {
  return renderer_.impl().Sprite(s.path, w, h);
}
Vec2 UiDrawContext::SpriteNaturalSize(const Sprite& s) {
  return renderer_.impl().File(s.path).natural;
}
UiTexture UiDrawContext::TextTexture(const std::string& text, int px, int wrap, TextAnchor align) {
  return renderer_.impl().TextTex(text, px, wrap, align);
}
Vec2 UiDrawContext::MeasureText(const std::string& text, int px, int wrap) {
  return renderer_.impl().Measure(text, px, wrap);
}
int UiDrawContext::FitTextSize(const std::string& text, int px, int wrap, int boxW, int boxH) {
  return renderer_.impl().Fit(text, px, wrap, boxW, boxH);
}
void UiDrawContext::AddQuad(const UiTexture& t, const UiRectArea& r, Color c, float u0, float v0,
                            float u1, float v1) {
  const Vec2 pts[4] = {
      {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
  const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  renderer_.impl().Emit(t, toScreen_, pts, uvs, 4, c, false);
}
void UiDrawContext::AddFan(const UiTexture& t, const Vec2* pts, const Vec2* uvs, int n, Color c) {
  if (n >= 3) renderer_.impl().Emit(t, toScreen_, pts, uvs, n, c, true);
}

//-----------------------------------------------------------------------------
// [SECTION] frame
//-----------------------------------------------------------------------------
UiRenderer& UiRenderer::Get() {
  static UiRenderer r;
  return r;
}

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {
  impl_->stats = &stats_;
}

UiRenderer::~UiRenderer() {
  // At exit the SDL renderer may be gone already; its textures went with it.
  impl_->pages.clear();
  impl_->sprites.clear();
  impl_->texts.clear();
  impl_->CloseFonts();
}

void UiRenderer::ReleaseDeviceResources() {
  impl_->Release();
}

void UiRenderer::Draw(SDL_Renderer* r) {
  static std::vector<UiDrawItem> items;
  items.clear();
  Draw(r, items);
}

void UiRenderer::Draw(SDL_Renderer* r, const std::vector<UiDrawItem>& frameItems) {
  if (!r) return;
  Impl& im = *impl_;
  im.Attach(r);
  const std::vector<UiDrawItem>* use = &frameItems;
  static std::vector<UiDrawItem> own;
  int w = 0, h = 0;
  const Vec2 laidOut = Canvas::ScreenSize();
  if (SDL_GetRendererOutputSize(r, &w, &h) == 0) Canvas::SetScreenSize(w, h);
  if (frameItems.empty() || Canvas::ScreenSize() != laidOut) {
    CollectUi(own);
    use = &own;
  }
  const std::vector<UiDrawItem>& items = *use;
  im.screenH = Canvas::ScreenSize().y;
  stats_.graphics = 0;
  stats_.batches = 0;
  im.batchTexture = nullptr;
  im.batchClipped = false;
  const float pxPerUi = Canvas::ScaleFactor();
  for (const UiDrawItem& it : items) {
    im.curClipped = it.clipped;
    if (it.clipped) {
      const int x0 = int(std::floor(it.clip.x)), y1 = int(std::ceil(it.clip.y + it.clip.height));
      const int x1 = int(std::ceil(it.clip.x + it.clip.width)), y0 = int(std::floor(it.clip.y));
      im.curClip = {x0, int(im.screenH) - y1, x1 - x0, y1 - y0};
      if (im.curClip.w <= 0 || im.curClip.h <= 0) continue;  // fully clipped away
    }
    UiDrawContext ctx(*this, *it.graphic->Object(), it.toScreen, pxPerUi, it.rasterScale);
    it.graphic->Populate(ctx);
    ++stats_.graphics;
  }
  im.Flush();
  im.Evict();
  stats_.textures = int(im.pages.size());
  for (auto& [k, e] : im.sprites) stats_.textures += e.own ? 1 : 0;
  for (auto& [k, e] : im.texts) stats_.textures += e.own ? 1 : 0;
}

}  // namespace brimble
