// The UI renderer's texture caches on one SDL renderer: sprite files read once, an atlas of
// pages filled shelf by shelf, rasterised sprites by size, fonts by size and text textures by
// content: fonts closed after a few seconds unused, textures of their own kept within a budget,
// and rasterised pictures kept on disk between runs. Only UiRenderer.cpp and UiTextureCache.cpp
// include this.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiRenderer.h"

namespace brimble {

struct UiTextureCache {
  SDL_Renderer* renderer = nullptr;
  UiDrawStats* stats = nullptr;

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
  std::unordered_map<int, long long> fontUsed;  // the frame each open size was last asked for
  bool ttfReady = false, ttfFailed = false;
  struct TextEntry {
    UiTexture tex;
    bool own = false;  // a texture of its own (not an atlas region)
    long long lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, int, int>, TextEntry> texts;
  std::map<std::tuple<std::string, int, int, int, int>, int> fits;

  // Counts every change to what a texture of these caches holds (made, written, freed), so
  // that a frame drawn from the same geometry is known to show the same pixels only while it
  // stands still.
  unsigned long long contentEpoch = 0;
  // Counts the textures freed. Until one is, a region of a texture that a frame drew from still
  // holds what it held then (the atlas only ever adds entries); once one is, the freed texture's
  // address may come back holding other pixels, and only a whole new picture is known right.
  unsigned long long destroyEpoch = 0;
  // Atlas pages dropped while a frame was being prepared: its geometry may still point at them,
  // so they go once that frame has been sent or abandoned.
  std::vector<SDL_Texture*> retired;

  virtual ~UiTextureCache() { Release(); }

  void Release();
  void FreeRetired();

  // Fonts reopen on the next use. After TTF_Quit they are gone already and only forgotten.
  void CloseFonts();

  void Attach(SDL_Renderer* r);

  SpriteFile& File(const std::string& path);

  static float Number(const std::string& s, size_t at);
  // The size an SVG declares: width/height on the root element, else its viewBox.
  static Vec2 SvgSize(const std::string& svg);
  static Vec2 PngSize(const std::string& png);

  // `fresh`: rasterised now, not read from the disk cache.
  SDL_Surface* Rasterise(SpriteFile& f, int w, int h, bool& fresh);
  // The same without touching the caches or the counts, so that several run at once; `fresh`
  // says it was rasterised rather than read from the disk cache.
  SDL_Surface* RasteriseAlone(const SpriteFile& f, int w, int h, bool& fresh) const;

  // A frame that shows new pictures (a level opening: tens of them) is looked over first with
  // `gatherMisses` on: the pictures it lacks are noted instead of made one after another, and
  // MakeMissing then rasterises them on several threads at once and puts them in the caches.
  bool gatherMisses = false;
  std::vector<std::tuple<std::string, int, int>> misses;
  void MakeMissing();

  // Rasterised pictures kept on disk, one file per picture and size, so that a later run (or
  // this one, after its textures went) opens a level without rasterising again. A file holds
  // the picture's own bytes and is used only when they and the size match exactly: a changed
  // picture or a new window size can never be served a stale raster. Empty: no disk cache.
  std::filesystem::path pictureCache;
  bool pictureCacheChecked = false;
  SDL_Surface* ReadCachedRaster(const SpriteFile& f, int w, int h) const;
  // Takes the surface: it is freed once written (at once when it is not for the disk).
  void WriteCachedRaster(const SpriteFile& f, SDL_Surface* s) const;
  std::filesystem::path CachedRasterPath(const SpriteFile& f, int w, int h) const;
  void TrimPictureCache();
  // Writes the cache's files on a thread of its own, so that no frame waits for the disk.
  struct RasterWriter {
    std::mutex m;
    std::condition_variable done;
    struct Pending {
      std::filesystem::path to;
      std::string start;    // the header and the picture's own bytes
      SDL_Surface* pixels;  // freed once written
    };
    std::deque<Pending> queue;
    std::unique_ptr<std::thread> thread;
    bool running = false;  // the thread is in its loop, or about to be
    int owner = 0;         // the process that started it
    void Add(Pending p);
    void Finish();  // returns once everything handed over is written
    void Run();
    ~RasterWriter();
  };
  mutable RasterWriter writer;

  // Finds room for w x h on an atlas page, adding a page when all are full.
  bool Place(int w, int h, Page*& page, int& x, int& y);

  // Every page is full (texts that changed often leave stale entries): start the atlas afresh.
  // What is drawn later this frame re-rasterises into the new page; the old pages are retired,
  // not freed, since the frame's earlier geometry still points at them.
  void ResetAtlas();

  // Copies a surface into the atlas; false when it is too big for a page entry.
  bool ToAtlas(SDL_Surface* s, UiTexture& out);

  UiTexture Sprite(const std::string& path, int w, int h);

  TTF_Font* Font(int px);

  // Puts a rasterised surface into the atlas, or, when it is too big for a page, into a texture
  // of its own (`own` then says the entry must free it).
  void Upload(SDL_Surface* s, UiTexture& tex, bool& own);

  // The text with its line breaks made by our rules (LineBreak.h), so that SDL_ttf, rendering
  // with no wrap length, breaks at exactly those newlines and nowhere else.
  static std::string Broken(TTF_Font* f, const std::string& text, int wrap);

  UiTexture TextTex(const std::string& text, int px, int wrap, TextAnchor align);

  // Size of the wrapped text, with the lines broken as the drawn text's lines are.
  Vec2 Measure(const std::string& text, int px, int wrap);

  // The size of the surface TextTex would render for the text at this font, found by measuring
  // its broken lines, without rendering them.
  static Vec2 RenderedSize(TTF_Font* f, const std::string& text, int wrap);

  // The largest font size of the ladder px, 0.9 px, ... 8 at which the text fits the box.
  int Fit(const std::string& text, int px, int wrap, int boxW, int boxH);

  void Evict();
};

}  // namespace brimble
