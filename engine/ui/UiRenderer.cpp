// UiRenderer: batching into SDL_RenderGeometry and the draw pass over the collected canvases. The
// sprite and text caches it draws from are in UiTextureCache.cpp.
//
// [SECTION] batching  [SECTION] draw context  [SECTION] frame
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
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
#include "engine/ui/FontLookup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTextureCache.h"

namespace brimble {

static_assert(sizeof(UiVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(UiVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(UiVertex, u) == offsetof(SDL_Vertex, tex_coord));

std::string UiFontPath() {
  return UiFont().file;
}

struct UiRenderer::Impl : UiTextureCache {
  float screenH = 0;
  // The prepared frame: its batches, each one SDL_RenderGeometry call of one texture and clip,
  // over ranges of one vertex and one index list (indices count from the batch's first vertex).
  struct Batch {
    SDL_Texture* texture = nullptr;
    bool clipped = false;
    SDL_Rect clip{};
    int firstVert = 0, vertCount = 0, firstIndex = 0, indexCount = 0;
    bool operator==(const Batch& o) const {
      return texture == o.texture && clipped == o.clipped &&
             (!clipped || (clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w &&
                           clip.h == o.clip.h)) &&
             firstVert == o.firstVert && vertCount == o.vertCount &&
             firstIndex == o.firstIndex && indexCount == o.indexCount;
    }
  };
  struct Frame {
    std::vector<Batch> batches;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    int width = 0, height = 0;
    unsigned long long epoch = 0;
    void Clear() {
      batches.clear();
      verts.clear();
      indices.clear();
    }
  };
  Frame prepared;
  Frame presented;
  bool everPresented = false;
  bool preparedValid = false;
  // The batch being built: from here to the end of prepared.verts / prepared.indices.
  int batchVert = 0, batchIndex = 0;
  SDL_Texture* batchTexture = nullptr;
  bool batchClipped = false;
  SDL_Rect batchClip{};

  //---------------------------------------------------------------------------
  // [SECTION] batching
  //---------------------------------------------------------------------------
  void Close() {
    const int nv = int(prepared.verts.size()) - batchVert;
    const int ni = int(prepared.indices.size()) - batchIndex;
    if (ni > 0)
      prepared.batches.push_back(
          {batchTexture, batchClipped, batchClip, batchVert, nv, batchIndex, ni});
    else
      prepared.verts.resize(size_t(batchVert));  // vertices with no triangle draw nothing
    batchVert = int(prepared.verts.size());
    batchIndex = int(prepared.indices.size());
  }

  void Use(SDL_Texture* t, bool clipped, const SDL_Rect& clip) {
    const bool sameClip =
        clipped == batchClipped && (!clipped || (clip.x == batchClip.x && clip.y == batchClip.y &&
                                                 clip.w == batchClip.w && clip.h == batchClip.h));
    if (t != batchTexture || !sameClip) {
      Close();
      batchTexture = t;
      batchClipped = clipped;
      batchClip = clip;
    }
  }

  bool SameAsPresented() const {
    if (!everPresented || !preparedValid) return false;
    const Frame& a = prepared;
    const Frame& b = presented;
    return a.epoch == b.epoch && a.width == b.width && a.height == b.height &&
           a.batches == b.batches && a.verts.size() == b.verts.size() &&
           a.indices == b.indices &&
           (a.verts.empty() ||
            std::memcmp(a.verts.data(), b.verts.data(), a.verts.size() * sizeof(SDL_Vertex)) == 0);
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
    auto& verts = prepared.verts;
    auto& indices = prepared.indices;
    const int base = int(verts.size()) - batchVert;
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
  impl_->retired.clear();
  impl_->CloseFonts();
}

void UiRenderer::ReleaseDeviceResources() {
  impl_->Release();
  impl_->preparedValid = false;
  impl_->everPresented = false;
}

void UiRenderer::Draw(SDL_Renderer* r) {
  static std::vector<UiDrawItem> items;
  items.clear();
  Draw(r, items);
}

void UiRenderer::Draw(SDL_Renderer* r, const std::vector<UiDrawItem>& frameItems) {
  Prepare(r, frameItems);
  Submit();
}

void UiRenderer::Prepare(SDL_Renderer* r, const std::vector<UiDrawItem>& frameItems) {
  if (!r) return;
  Impl& im = *impl_;
  im.Attach(r);
  im.FreeRetired();  // the last prepared frame was sent or abandoned: nothing points at them now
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
  im.prepared.Clear();
  im.batchVert = im.batchIndex = 0;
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
  im.Close();
  im.Evict();  // only what this frame did not use: its geometry points at none of it
  im.prepared.width = w;
  im.prepared.height = h;
  im.prepared.epoch = im.contentEpoch;
  im.preparedValid = true;
  stats_.textures = int(im.pages.size());
  for (auto& [k, e] : im.sprites) stats_.textures += e.own ? 1 : 0;
  for (auto& [k, e] : im.texts) stats_.textures += e.own ? 1 : 0;
}

void UiRenderer::Submit() {
  Impl& im = *impl_;
  stats_.batches = 0;
  if (!im.renderer || !im.preparedValid) return;
  const auto& f = im.prepared;
  for (const Impl::Batch& b : f.batches) {
    if (b.clipped) SDL_RenderSetClipRect(im.renderer, &b.clip);
    SDL_RenderGeometry(im.renderer, b.texture, f.verts.data() + b.firstVert, b.vertCount,
                       f.indices.data() + b.firstIndex, b.indexCount);
    if (b.clipped) SDL_RenderSetClipRect(im.renderer, nullptr);
    ++stats_.batches;
  }
}

bool UiRenderer::ChangedSincePresented() const {
  return !impl_->SameAsPresented();
}

void UiRenderer::MarkPresented() {
  Impl& im = *impl_;
  if (!im.preparedValid) return;
  // Copied rather than swapped: the prepared frame may be sent again (a screenshot after it).
  im.presented.batches = im.prepared.batches;
  im.presented.verts = im.prepared.verts;
  im.presented.indices = im.prepared.indices;
  im.presented.width = im.prepared.width;
  im.presented.height = im.prepared.height;
  im.presented.epoch = im.prepared.epoch;
  im.everPresented = true;
}

}  // namespace brimble
