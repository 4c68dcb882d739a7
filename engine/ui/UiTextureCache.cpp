// The UI renderer's texture caches (see UiTextureCache.h).
#include "engine/ui/UiTextureCache.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/core/Time.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/UiRenderer.h"

namespace brimble {

namespace {
constexpr int kAtlasSize = 1024;         // atlas page, pixels
constexpr int kAtlasMaxEntry = 256;      // larger sprites get a texture of their own
constexpr long long kEvictFrames = 300;  // fonts unused this long are closed
// Textures of their own kept however long unused, while together they stay under this (eight
// pictures the size of a 540 x 960 window); past it, those unused for kEvictFrames go.
constexpr size_t kOwnTextureBytes = size_t(16) << 20;
// Threads besides the frame's own that rasterise a frame's new pictures together.
constexpr size_t kRasterThreads = 3;
constexpr int kPad = 1;          // transparent border between atlas entries
constexpr size_t kMaxPages = 4;  // atlas pages before the atlas starts afresh
// The disk cache of rasterised pictures: past this the longest unused go at the next start
// (sizes of a window resized again and again would otherwise pile up without end).
constexpr uintmax_t kPictureCacheBytes = uintmax_t(256) << 20;
constexpr char kRasterMagic[8] = {'B', 'R', 'M', 'P', 'X', 'L', '0', '1'};

// FNV-1a: stable across builds and runs, unlike std::hash, so it can name files.
uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// What a cached raster's file starts with. The rasteriser's version is part of it: another
// SDL_image may draw the same picture differently.
struct RasterHeader {
  char magic[8];
  uint32_t imageVersion, width, height, reserved;
  uint64_t sourceBytes;
};

long long Frame() {
  return Time::frameCount;
}

// The widest of the lines of already broken text, and how many there are: all that fitting a
// label needs, measured without rendering anything.
std::pair<int, int> WidestAndLines(TTF_Font* f, const std::string& broken) {
  int widest = 0, lines = 0;
  for (size_t start = 0;;) {
    const size_t nl = broken.find('\n', start);
    int w = 0, h = 0;
    TTF_SizeUTF8(f, broken.substr(start, nl == std::string::npos ? nl : nl - start).c_str(), &w,
                 &h);
    widest = std::max(widest, w);
    ++lines;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return {widest, lines};
}
}  // namespace

void UiTextureCache::Release() {
  FreeRetired();
  ++contentEpoch;
  ++destroyEpoch;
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

void UiTextureCache::FreeRetired() {
  if (!retired.empty()) {
    ++contentEpoch;
    ++destroyEpoch;
  }
  for (SDL_Texture* t : retired) SDL_DestroyTexture(t);
  retired.clear();
}

void UiTextureCache::CloseFonts() {
  if (TTF_WasInit())
    for (auto& [px, f] : fonts) TTF_CloseFont(f);
  fonts.clear();
  fontUsed.clear();
  ttfReady = false;
}

void UiTextureCache::Attach(SDL_Renderer* r) {
  if (r == renderer) return;
  // Textures belong to one renderer: a new one starts with empty caches.
  Release();
  renderer = r;
}

UiTextureCache::SpriteFile& UiTextureCache::File(const std::string& path) {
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

float UiTextureCache::Number(const std::string& s, size_t at) {
  return std::strtof(s.c_str() + at, nullptr);
}

Vec2 UiTextureCache::SvgSize(const std::string& svg) {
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

Vec2 UiTextureCache::PngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {};
  auto be = [&](size_t at) {
    return float((uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
                 (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3])));
  };
  return {be(16), be(20)};
}

std::filesystem::path UiTextureCache::CachedRasterPath(const SpriteFile& f, int w, int h) const {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d.px",
                static_cast<unsigned long long>(Fnv1a(f.bytes)), w, h);
  return pictureCache / name;
}

void UiTextureCache::TrimPictureCache() {
  pictureCacheChecked = true;
  namespace fs = std::filesystem;
  std::error_code ec;
  struct Entry {
    fs::file_time_type used;
    uintmax_t bytes;
    fs::path path;
  };
  std::vector<Entry> entries;
  uintmax_t total = 0;
  for (auto it = fs::directory_iterator(pictureCache, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    entries.push_back({it->last_write_time(e), it->file_size(e), it->path()});
    total += entries.back().bytes;
  }
  if (total <= kPictureCacheBytes) return;
  // The pictures longest unused go first (a file is touched whenever it serves), down to three
  // quarters of the budget, so that the next few starts do not trim again.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& x, const Entry& y) { return x.used < y.used; });
  for (const Entry& e : entries) {
    if (total <= kPictureCacheBytes / 4 * 3) break;
    if (fs::remove(e.path, ec)) total -= e.bytes;
  }
}

static uint32_t ImageVersion() {
  const SDL_version* v = IMG_Linked_Version();
  return uint32_t(v->major) << 16 | uint32_t(v->minor) << 8 | v->patch;
}

SDL_Surface* UiTextureCache::ReadCachedRaster(const SpriteFile& f, int w, int h) const {
  if (pictureCache.empty() || w <= 0 || h <= 0) return nullptr;
  std::ifstream in(CachedRasterPath(f, w, h), std::ios::binary);
  if (!in) return nullptr;
  RasterHeader head{};
  if (!in.read(reinterpret_cast<char*>(&head), sizeof head)) return nullptr;
  if (std::memcmp(head.magic, kRasterMagic, sizeof kRasterMagic) != 0 ||
      head.imageVersion != ImageVersion() || head.width != uint32_t(w) ||
      head.height != uint32_t(h) || head.sourceBytes != f.bytes.size())
    return nullptr;
  // The picture's own bytes, compared whole: a name shared by two pictures is never trusted.
  std::string source(f.bytes.size(), '\0');
  if (!in.read(source.data(), std::streamsize(source.size())) || source != f.bytes) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  bool ok = true;
  for (int y = 0; y < h && ok; ++y)
    ok = bool(in.read(static_cast<char*>(s->pixels) + size_t(y) * size_t(s->pitch),
                      std::streamsize(size_t(w) * 4)));
  if (!ok || in.peek() != std::char_traits<char>::eof()) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  std::error_code ec;  // used now: the last to go when the folder is trimmed
  std::filesystem::last_write_time(CachedRasterPath(f, w, h),
                                   std::filesystem::file_time_type::clock::now(), ec);
  return s;
}

void UiTextureCache::WriteCachedRaster(const SpriteFile& f, SDL_Surface* s) const {
  if (pictureCache.empty() || !f.svg || s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_FreeSurface(s);
    return;
  }
  RasterHeader head{};
  std::memcpy(head.magic, kRasterMagic, sizeof kRasterMagic);
  head.imageVersion = ImageVersion();
  head.width = uint32_t(s->w);
  head.height = uint32_t(s->h);
  head.sourceBytes = f.bytes.size();
  std::string start(reinterpret_cast<const char*>(&head), sizeof head);
  start += f.bytes;
  writer.Add({CachedRasterPath(f, s->w, s->h), std::move(start), s});
}

void UiTextureCache::RasterWriter::Add(Pending p) {
  std::lock_guard<std::mutex> lock(m);
  queue.push_back(std::move(p));
  if (running) return;
  // The thread runs only while there is something to write, so that none waits idle: a copy of
  // the process made by fork (a test's message bus, a helper program) has no such thread, and
  // its exit must not wait for one.
  if (thread) thread->join();  // it has left its loop already
  running = true;
  owner = getpid();
  thread = std::make_unique<std::thread>([this] { Run(); });
}

void UiTextureCache::RasterWriter::Finish() {
  std::unique_lock<std::mutex> lock(m);
  done.wait(lock, [this] { return !running; });
}

UiTextureCache::RasterWriter::~RasterWriter() {
  if (thread && owner != getpid()) {
    (void)thread.release();  // a forked copy: the thread is in the parent only
    return;
  }
  Finish();
  if (thread) thread->join();
}

void UiTextureCache::RasterWriter::Run() {
  std::unique_lock<std::mutex> lock(m);
  while (!queue.empty()) {
    Pending p = std::move(queue.front());
    const std::filesystem::path& to = p.to;
    queue.pop_front();
    lock.unlock();
    // Written whole under another name and then renamed, so that a file of that name is always
    // complete, however the game ended while writing it. A folder that cannot be written only
    // means the pictures are rasterised again next time.
    std::error_code ec;
    std::filesystem::create_directories(to.parent_path(), ec);
    std::filesystem::path tmp = to;
    tmp += ".part";
    bool ok = false;
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      ok = bool(out.write(p.start.data(), std::streamsize(p.start.size())));
      for (int y = 0; ok && y < p.pixels->h; ++y)
        ok = bool(out.write(
            static_cast<const char*>(p.pixels->pixels) + size_t(y) * size_t(p.pixels->pitch),
            std::streamsize(size_t(p.pixels->w) * 4)));
      ok = ok && out.flush();
    }
    SDL_FreeSurface(p.pixels);
    if (ok) std::filesystem::rename(tmp, to, ec);
    if (!ok || ec) std::filesystem::remove(tmp, ec);
    lock.lock();
  }
  running = false;
  done.notify_all();
}

SDL_Surface* UiTextureCache::Rasterise(SpriteFile& f, int w, int h, bool& fresh) {
  if (f.svg && !pictureCache.empty() && !pictureCacheChecked) TrimPictureCache();
  SDL_Surface* s = RasteriseAlone(f, w, h, fresh);
  if (fresh && stats) ++stats->rasterised;
  return s;
}

SDL_Surface* UiTextureCache::RasteriseAlone(const SpriteFile& f, int w, int h, bool& fresh) const {
  // SDL_image (2.6) keeps the image its SVG parser made when it finds no size in it (a damaged
  // or foreign file: no <svg> root naming width and height or a viewBox, nothing drawn) and
  // never frees it, a leak on every size asked for. Every picture of the game names its size on
  // its root, so one that does not is refused here, before SDL_image sees it.
  fresh = false;
  if (f.svg && !(f.natural.x > 0 && f.natural.y > 0)) {
    IMG_SetError("no size on its <svg> root (width and height, or a viewBox)");
    return nullptr;
  }
  const bool cached = f.svg && !pictureCache.empty();
  if (cached)
    if (SDL_Surface* s = ReadCachedRaster(f, w, h)) return s;
  SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), int(f.bytes.size()));
  SDL_Surface* s = f.svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!s) return nullptr;
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  fresh = conv != nullptr;
  return conv;
}

void UiTextureCache::MakeMissing() {
  std::sort(misses.begin(), misses.end());
  misses.erase(std::unique(misses.begin(), misses.end()), misses.end());
  if (misses.empty()) return;
  if (!pictureCache.empty() && !pictureCacheChecked) TrimPictureCache();
  struct Job {
    const SpriteFile* file;
    SDL_Surface* made = nullptr;
    bool fresh = false;
  };
  std::vector<Job> jobs;
  for (const auto& [path, w, h] : misses) jobs.push_back({&File(path)});
  // Each picture is rasterised whole by one thread, exactly as it would be alone; the renderer
  // and the caches are only touched here, once all are made.
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i; (i = next++) < jobs.size();)
      jobs[i].made = RasteriseAlone(*jobs[i].file, std::get<1>(misses[i]), std::get<2>(misses[i]),
                                    jobs[i].fresh);
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  const size_t helpers = 0;  // a browser build without threads makes them one after another
#else
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t helpers = std::min<size_t>({jobs.size() - 1, cores - 1, kRasterThreads});
#endif
  std::vector<std::thread> threads;
  for (size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  for (size_t i = 0; i < jobs.size(); ++i) {
    // A picture that could not be made is left to the frame's own pass, which says why.
    if (!jobs[i].made) continue;
    SpriteEntry e;
    e.lastUsed = Frame();
    Upload(jobs[i].made, e.tex, e.own);
    if (jobs[i].fresh)
      WriteCachedRaster(*jobs[i].file, jobs[i].made);  // frees it once written
    else
      SDL_FreeSurface(jobs[i].made);
    if (jobs[i].fresh && stats) ++stats->rasterised;
    sprites.emplace(misses[i], e);
  }
  misses.clear();
}

bool UiTextureCache::Place(int w, int h, Page*& page, int& x, int& y) {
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
  ++contentEpoch;
  pages.push_back(np);
  Page& p = pages.back();
  page = &p;
  x = 0;
  y = 0;
  p.cursorX = w + kPad;
  p.shelfH = h;
  return true;
}

void UiTextureCache::ResetAtlas() {
  for (auto& p : pages)
    if (p.texture) retired.push_back(p.texture);
  pages.clear();
  ++contentEpoch;
  ++destroyEpoch;
  std::erase_if(sprites, [](const auto& kv) { return !kv.second.own; });
  std::erase_if(texts, [](const auto& kv) { return !kv.second.own; });
}

bool UiTextureCache::ToAtlas(SDL_Surface* s, UiTexture& out) {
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
  ++contentEpoch;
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

UiTexture UiTextureCache::Sprite(const std::string& path, int w, int h) {
  SpriteFile& f = File(path);
  if (!f.found || !renderer) return {};
  if (!f.svg) w = h = 0;  // bitmaps have one size
  const auto key = std::make_tuple(path, w, h);
  if (auto it = sprites.find(key); it != sprites.end()) {
    it->second.lastUsed = Frame();
    return it->second.tex;
  }
  if (gatherMisses && f.svg) {
    misses.emplace_back(key);
    return {};
  }
  SpriteEntry e;
  e.lastUsed = Frame();
  bool fresh = false;
  if (SDL_Surface* s = Rasterise(f, w, h, fresh)) {
    Upload(s, e.tex, e.own);
    if (fresh)
      WriteCachedRaster(f, s);  // frees it once written
    else
      SDL_FreeSurface(s);
  } else {
    Log::Error("UI", "could not draw picture \"" + path + "\": " + IMG_GetError());
  }
  sprites.emplace(key, e);  // a failure is remembered too, so it is reported once
  return e.tex;
}

TTF_Font* UiTextureCache::Font(int px) {
  if (ttfFailed) return nullptr;
  if (!ttfReady) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
      Log::Error("UI", std::string("fonts unavailable: ") + TTF_GetError());
      ttfFailed = true;
      return nullptr;
    }
    ttfReady = true;
  }
  if (auto it = fonts.find(px); it != fonts.end()) {
    fontUsed[px] = Frame();
    return it->second;
  }
  TTF_Font* f = TTF_OpenFontIndex(UiFontPath().c_str(), px, 0);
  if (!f) {
    Log::Error("UI", "could not open font " + UiFontPath() + ": " + TTF_GetError());
    ttfFailed = true;
    return nullptr;
  }
  fonts[px] = f;
  fontUsed[px] = Frame();
  return f;
}

void UiTextureCache::Upload(SDL_Surface* s, UiTexture& tex, bool& own) {
  if (ToAtlas(s, tex)) return;
  if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s)) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    tex = {t, 0, 0, 1, 1, s->w, s->h};
    own = true;
    ++contentEpoch;
  }
}

std::string UiTextureCache::Broken(TTF_Font* f, const std::string& text, int wrap) {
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

UiTexture UiTextureCache::TextTex(const std::string& text, int px, int wrap, TextAnchor align) {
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

Vec2 UiTextureCache::Measure(const std::string& text, int px, int wrap) {
  TTF_Font* f = Font(px);
  if (!f) return {};
  const auto [widest, lines] = WidestAndLines(f, Broken(f, text, wrap));
  return {float(widest), float(lines * TTF_FontLineSkip(f))};
}

Vec2 UiTextureCache::RenderedSize(TTF_Font* f, const std::string& text, int wrap) {
  // What TTF_RenderUTF8_Blended_Wrapped makes of the broken lines, measured without drawing:
  // as wide as the widest line, and one font height plus a line skip for every further line.
  const auto [widest, lines] = WidestAndLines(f, Broken(f, text, wrap));
  return {float(widest), float(TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f))};
}

int UiTextureCache::Fit(const std::string& text, int px, int wrap, int boxW, int boxH) {
  const auto key = std::make_tuple(text, px, wrap, boxW, boxH);
  if (auto it = fits.find(key); it != fits.end()) return it->second;
  // The sizes tried, largest first, each a tenth below the last, down to 8.
  std::vector<int> ladder{px};
  while (ladder.back() > 8) ladder.push_back(std::max(8, int(ladder.back() * 0.9f)));
  // A size fits when the text drawn at it fits the box; sizes without a font count as fitting,
  // so the search stops at the largest one that can be drawn at all.
  const auto fitsAt = [&](int size) {
    TTF_Font* f = Font(size);
    if (!f) return true;
    Vec2 m;
    if (wrap > 0) {
      m = RenderedSize(f, text, wrap);
    } else {
      m = Measure(text, size, 0);
    }
    return int(m.x) <= boxW && int(m.y) <= boxH;
  };
  // Text only grows with its size, so the sizes that fit are the ladder's tail: halving finds
  // where it begins in a few measurements, where trying each size in turn re-broke and measured
  // a long text at every step. The smallest size stands when none fits.
  size_t lo = 0, hi = ladder.size() - 1;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (fitsAt(ladder[mid]))
      hi = mid;
    else
      lo = mid + 1;
  }
  const int size = ladder[lo];
  if (fits.size() > 4096) fits.clear();
  fits[key] = size;
  return size;
}

void UiTextureCache::Evict() {
  const long long now = Frame();
  // Each size is a font of its own with its glyph cache (some hundred KiB of a large CJK font),
  // and fitted titles, a resized window or another screen ask for new sizes without end.
  for (auto it = fonts.begin(); it != fonts.end();) {
    if (now - fontUsed[it->first] > kEvictFrames) {
      if (TTF_WasInit()) TTF_CloseFont(it->second);
      fontUsed.erase(it->first);
      it = fonts.erase(it);
    } else {
      ++it;
    }
  }
  // Textures of their own (pictures and labels too big for an atlas page) stay while they fit
  // a budget, however long unused: the level selection, the level left and the victory panel
  // come back within seconds, and freeing them after a few seconds made every return rasterise
  // its pictures again. Past the budget the longest unused go first, never one drawn within the
  // last few seconds. Entries in the atlas hold no memory of their own and stay until the atlas
  // starts afresh.
  struct Own {
    long long lastUsed;
    bool text;
    const void* key;
    size_t bytes;
  };
  std::vector<Own> own;
  size_t total = 0;
  for (auto& [k, e] : texts)
    if (e.own && e.tex.texture) {
      own.push_back({e.lastUsed, true, &k, size_t(e.tex.width) * size_t(e.tex.height) * 4});
      total += own.back().bytes;
    }
  for (auto& [k, e] : sprites)
    if (e.own && e.tex.texture) {
      own.push_back({e.lastUsed, false, &k, size_t(e.tex.width) * size_t(e.tex.height) * 4});
      total += own.back().bytes;
    }
  if (total <= kOwnTextureBytes) return;
  std::sort(own.begin(), own.end(),
            [](const Own& a, const Own& b) { return a.lastUsed < b.lastUsed; });
  for (const Own& o : own) {
    if (total <= kOwnTextureBytes || now - o.lastUsed <= kEvictFrames) break;
    if (o.text) {
      auto it = texts.find(*static_cast<const decltype(texts)::key_type*>(o.key));
      SDL_DestroyTexture(it->second.tex.texture);
      texts.erase(it);
    } else {
      auto it = sprites.find(*static_cast<const decltype(sprites)::key_type*>(o.key));
      SDL_DestroyTexture(it->second.tex.texture);
      sprites.erase(it);
    }
    ++contentEpoch;
    ++destroyEpoch;
    total -= o.bytes;
  }
}

}  // namespace brimble
