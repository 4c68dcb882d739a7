// UiRenderer: batching into SDL_RenderGeometry, the draw pass over the collected canvases and the
// kept frame that lets a window paint again only what changed. The sprite and text caches it
// draws from are in UiTextureCache.cpp.
//
// [SECTION] batching  [SECTION] damage  [SECTION] draw context  [SECTION] frame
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
#include "engine/ui/UiDamage.h"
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
  // One Emit: a quad or a fan of one texture and clip, inside one batch. What the damage pass
  // compares and what a repainted area draws again.
  struct Span {
    SDL_Texture* texture = nullptr;
    bool clipped = false;
    bool fan = false;
    SDL_Rect clip{};
    int batch = 0;
    int firstVert = 0, vertCount = 0;  // into Frame::verts
    int firstIndex = 0, indexCount = 0;
    PixelRect bounds;  // the pixels it can touch, clip included
  };
  // One drawn graphic: its spans, in order, and the pixels they can touch together.
  struct Piece {
    const Graphic* graphic = nullptr;  // only compared, never followed: it may be gone
    int firstSpan = 0, spanCount = 0;
    PixelRect bounds;
  };
  struct Frame {
    std::vector<Batch> batches;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    std::vector<Span> spans;
    std::vector<Piece> pieces;
    int width = 0, height = 0;
    unsigned long long epoch = 0;
    unsigned long long destroyed = 0;  // destroyEpoch when prepared
    void Clear() {
      batches.clear();
      verts.clear();
      indices.clear();
      spans.clear();
      pieces.clear();
    }
  };
  Frame prepared;
  Frame presented;
  bool everPresented = false;
  bool preparedValid = false;
  // The kept frame: the last picture Repaint drew, which the screen shows when nothing changed.
  // Stale when something else was drawn on the screen since (Submit), or never drawn.
  SDL_Texture* kept = nullptr;
  int keptW = 0, keptH = 0;
  bool keptStale = true;
  bool keptFailed = false;  // this renderer cannot draw into a texture: submit whole instead
  bool screenKeeps = false;  // the screen is the kept frame (see SetScreenKeeps)
  std::vector<int> areaIndices;  // scratch: the indices one repainted area draws of one batch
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
    Span span{t.texture, curClipped, fan, curClip, int(prepared.batches.size()),
              int(verts.size()), n, int(indices.size()), 0, {}};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < n; ++i) {
      const Vec2 p = m.Apply(pts[i]);
      const float u = t.u0 + (t.u1 - t.u0) * uvs[i].x, v = t.v0 + (t.v1 - t.v0) * uvs[i].y;
      // On a 1/64 pixel grid: edges that should meet a pixel border do, despite float rounding.
      const float x = std::round(p.x * 64.f) / 64.f, y = std::round((screenH - p.y) * 64.f) / 64.f;
      verts.push_back({{x, y}, col, {u, v}});
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
    if (fan) {
      for (int i = 1; i + 1 < n; ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
    } else {  // quad: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
      indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    span.indexCount = int(indices.size()) - span.firstIndex;
    // A pixel of margin all round: which pixels an edge covers is the rasteriser's business.
    span.bounds = {int(std::floor(std::max(x0, -1e6f))) - 1, int(std::floor(std::max(y0, -1e6f))) - 1,
                   int(std::ceil(std::min(x1, 1e6f))) + 1, int(std::ceil(std::min(y1, 1e6f))) + 1};
    if (curClipped)
      span.bounds = Intersection(
          span.bounds, {curClip.x, curClip.y, curClip.x + curClip.w, curClip.y + curClip.h});
    prepared.spans.push_back(span);
  }

  //---------------------------------------------------------------------------
  // [SECTION] damage
  //---------------------------------------------------------------------------
  static bool SameSpan(const Frame& fa, const Span& a, const Frame& fb, const Span& b) {
    return a.texture == b.texture && a.clipped == b.clipped && a.fan == b.fan &&
           (!a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w &&
                           a.clip.h == b.clip.h)) &&
           a.vertCount == b.vertCount &&
           std::memcmp(fa.verts.data() + a.firstVert, fb.verts.data() + b.firstVert,
                       size_t(a.vertCount) * sizeof(SDL_Vertex)) == 0;
  }

  bool SamePiece(const Piece& a, const Piece& b) const {
    if (a.spanCount != b.spanCount) return false;
    for (int i = 0; i < a.spanCount; ++i)
      if (!SameSpan(prepared, prepared.spans[size_t(a.firstSpan + i)], presented,
                    presented.spans[size_t(b.firstSpan + i)]))
        return false;
    return true;
  }

  // The areas where the prepared frame's pixels can differ from the presented one's, merged.
  // False when only the whole picture will do: nothing kept to paint over, a texture freed
  // since (its address may hold other pixels now), another screen size, or too much changed.
  bool Damage(std::vector<PixelRect>& areas) const {
    areas.clear();
    const Frame& now = prepared;
    const Frame& was = presented;
    if (!everPresented || keptStale || now.width != was.width || now.height != was.height ||
        now.destroyed != was.destroyed)
      return false;
    std::unordered_map<const Graphic*, int> before;
    before.reserve(was.pieces.size());
    for (int i = 0; i < int(was.pieces.size()); ++i)
      if (!before.emplace(was.pieces[size_t(i)].graphic, i).second) return false;
    std::vector<char> matched(was.pieces.size(), 0);
    std::vector<PixelRect> changed;
    std::unordered_set<const Graphic*> seen;
    int latest = -1;  // the highest earlier position among the pieces met so far
    for (const Piece& p : now.pieces) {
      if (!seen.insert(p.graphic).second) return false;
      const auto it = before.find(p.graphic);
      if (it == before.end()) {  // new on the screen
        changed.push_back(p.bounds);
        continue;
      }
      const Piece& old = was.pieces[size_t(it->second)];
      matched[size_t(it->second)] = 1;
      // Drawn now after a piece it used to be drawn before: where the two overlap, the one on
      // top changed. Marking this one covers every such pair.
      const bool reordered = it->second < latest;
      latest = std::max(latest, it->second);
      if (reordered || !SamePiece(p, old)) {
        changed.push_back(old.bounds);
        changed.push_back(p.bounds);
      }
    }
    for (size_t i = 0; i < was.pieces.size(); ++i)
      if (!matched[i]) changed.push_back(was.pieces[i].bounds);  // gone from the screen
    bool whole = false;
    areas = MergeDamage(changed, now.width, now.height, DamageLimits{}, whole);
    return !whole;
  }

  // Draws again, into `area` only, every span of the prepared frame that reaches into it, in
  // order, batch by batch.
  int DrawArea(const PixelRect& area) {
    const Frame& f = prepared;
    int calls = 0;
    size_t s = 0;
    while (s < f.spans.size()) {
      const int bi = f.spans[s].batch;
      areaIndices.clear();
      for (; s < f.spans.size() && f.spans[s].batch == bi; ++s) {
        const Span& sp = f.spans[s];
        if (sp.bounds.Intersects(area))
          areaIndices.insert(areaIndices.end(), f.indices.begin() + sp.firstIndex,
                             f.indices.begin() + sp.firstIndex + sp.indexCount);
      }
      if (areaIndices.empty()) continue;
      const Batch& b = f.batches[size_t(bi)];
      PixelRect clip = area;
      if (b.clipped)
        clip = Intersection(area, {b.clip.x, b.clip.y, b.clip.x + b.clip.w, b.clip.y + b.clip.h});
      if (clip.Empty()) continue;
      const SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
      SDL_RenderSetClipRect(renderer, &r);
      SDL_RenderGeometry(renderer, b.texture, f.verts.data() + b.firstVert, b.vertCount,
                         areaIndices.data(), int(areaIndices.size()));
      ++calls;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    return calls;
  }

  // A kept frame of w x h for the current renderer; false when the renderer cannot have one.
  bool KeepFrame(int w, int h) {
    if (kept && keptW == w && keptH == h) return true;
    if (kept) SDL_DestroyTexture(kept);
    kept = nullptr;
    keptStale = true;
    if (keptFailed || w <= 0 || h <= 0) return false;
    kept = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!kept) {
      Log::Warn("UI", std::string("no kept frame, every change repaints the whole window: ") +
                          SDL_GetError());
      keptFailed = true;
      return false;
    }
    // Copied onto the screen as it is, pixel for pixel.
    SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(kept, SDL_ScaleModeNearest);
    keptW = w;
    keptH = h;
    return true;
  }

  void DropKeptFrame() {
    if (kept && renderer) SDL_DestroyTexture(kept);
    kept = nullptr;
    keptW = keptH = 0;
    keptStale = true;
    keptFailed = false;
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
  impl_->kept = nullptr;
  impl_->pages.clear();
  impl_->sprites.clear();
  impl_->texts.clear();
  impl_->retired.clear();
  impl_->CloseFonts();
}

void UiRenderer::ReleaseDeviceResources() {
  impl_->DropKeptFrame();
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
  if (r != im.renderer) im.DropKeptFrame();  // it belonged to the renderer before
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
    const int firstSpan = int(im.prepared.spans.size());
    it.graphic->Populate(ctx);
    ++stats_.graphics;
    Impl::Piece piece{it.graphic, firstSpan, int(im.prepared.spans.size()) - firstSpan, {}};
    for (int i = firstSpan; i < int(im.prepared.spans.size()); ++i)
      piece.bounds = Union(piece.bounds, im.prepared.spans[size_t(i)].bounds);
    if (piece.spanCount > 0) im.prepared.pieces.push_back(piece);
  }
  im.Close();
  im.Evict();  // only what this frame did not use: its geometry points at none of it
  im.prepared.width = w;
  im.prepared.height = h;
  im.prepared.epoch = im.contentEpoch;
  im.prepared.destroyed = im.destroyEpoch;
  im.preparedValid = true;
  stats_.textures = int(im.pages.size());
  for (auto& [k, e] : im.sprites) stats_.textures += e.own ? 1 : 0;
  for (auto& [k, e] : im.texts) stats_.textures += e.own ? 1 : 0;
}

std::vector<UiDrawnPiece> UiRenderer::DrawnPieces() const {
  std::vector<UiDrawnPiece> out;
  if (!impl_->preparedValid) return out;
  out.reserve(impl_->prepared.pieces.size());
  for (const Impl::Piece& p : impl_->prepared.pieces) out.push_back({p.graphic, p.bounds});
  return out;
}

void UiRenderer::Submit() {
  Impl& im = *impl_;
  im.keptStale = true;  // what is marked presented next is on the screen, not in the kept frame
  SubmitAll();
}

void UiRenderer::SubmitAll() {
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

void UiRenderer::Repaint(bool whole) {
  Impl& im = *impl_;
  stats_.batches = 0;
  if (!im.renderer || !im.preparedValid) return;
  SDL_Renderer* r = im.renderer;
  const int w = im.prepared.width, h = im.prepared.height;
  stats_.repaintWhole = true;
  stats_.repaintAreas = 1;
  stats_.repaintPixels = (long long)w * h;
  if (im.screenKeeps) {
    if (im.kept) im.DropKeptFrame();
  } else if (!im.KeepFrame(w, h) || SDL_SetRenderTarget(r, im.kept) != 0) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    Submit();
    return;
  }
  static std::vector<PixelRect> areas;
  whole = whole || !im.Damage(areas);
  if (whole) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SubmitAll();
  } else {
    stats_.repaintWhole = false;
    stats_.repaintAreas = int(areas.size());
    stats_.repaintPixels = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(r, &mode);
    for (const PixelRect& a : areas) {
      // Cleared as the whole picture is cleared, then drawn over by all that reaches in.
      const SDL_Rect rect{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
      SDL_RenderFillRect(r, &rect);
      SDL_SetRenderDrawBlendMode(r, mode);
      stats_.batches += im.DrawArea(a);
      stats_.repaintPixels += a.Area();
    }
  }
  im.keptStale = false;
  if (im.screenKeeps) return;
  SDL_SetRenderTarget(r, nullptr);
  SDL_RenderCopy(r, im.kept, nullptr, nullptr);
}

void UiRenderer::SetScreenKeeps(bool on) {
  if (impl_->screenKeeps == on) return;
  impl_->screenKeeps = on;
  impl_->keptStale = true;
}

bool UiRenderer::ScreenKeeps() const {
  return impl_->screenKeeps;
}

void UiRenderer::ScreenDrawnOver() {
  if (impl_->screenKeeps) impl_->keptStale = true;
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
  im.presented.spans = im.prepared.spans;
  im.presented.pieces = im.prepared.pieces;
  im.presented.width = im.prepared.width;
  im.presented.height = im.prepared.height;
  im.presented.epoch = im.prepared.epoch;
  im.presented.destroyed = im.prepared.destroyed;
  im.everPresented = true;
}

}  // namespace brimble
