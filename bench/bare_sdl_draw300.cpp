// The yardstick for the UI renderer: plain SDL2 + SDL_image + SDL_ttf drawing what
// bench/scenes/draw300.xml draws (one 128 x 128 picture 300 times, each tinted, turned and moved
// every frame, and 50 labels rendered once and tinted every frame) in a 540 x 960 window without
// vsync. Prints the same lines as `brimble --bench`. Built a second time with BARE_PICTURE_PX=16
// as the twin of bench/scenes/draw300_small.xml.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#ifndef BARE_PICTURE_PX
#define BARE_PICTURE_PX 128
#endif

namespace {
constexpr int kPic = BARE_PICTURE_PX;  // the picture's side, pixels

// Counts the processor time of the whole process, all threads together, so only the difference of
// two readings means anything.
double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Owns its texture, which main destroys at the end. The size is kept from the rendered surface,
// and x, y is the label's centre in window pixels before it sways.
struct Label {
  SDL_Texture* tex;
  int w, h;
  float x, y;
};

// The three colour sines run about a third of a turn apart, and alpha at half their speed. Colours
// stay within 0.2 to 1 and alpha within 0.5 to 1, so the casts can't wrap: h = 0 gives r = 153 and
// a = 191.
void Tint(float h, Uint8& r, Uint8& g, Uint8& b, Uint8& a) {
  r = Uint8((0.6f + 0.4f * std::sin(h)) * 255);
  g = Uint8((0.6f + 0.4f * std::sin(h + 2.1f)) * 255);
  b = Uint8((0.6f + 0.4f * std::sin(h + 4.2f)) * 255);
  a = Uint8((0.75f + 0.25f * std::sin(h * 0.5f)) * 255);
}
}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  const int W = 540, H = 960;
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bare: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* win =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W, H, 0);
  // Without the PRESENTVSYNC flag, presenting isn't asked to wait for the display, which would
  // swamp the wall time.
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!ren) {
    std::fprintf(stderr, "bare: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RWops* rw = SDL_RWFromFile(BRIMBLE_ASSETS_DIR "/art/props/apple.svg", "rb");
  // Rasterised at the size it is drawn, so copies turn it but never scale it. This call leaves the
  // stream open, hence the close below.
  SDL_Surface* svg = rw ? IMG_LoadSizedSVG_RW(rw, kPic, kPic) : nullptr;
  if (rw) SDL_RWclose(rw);
  // The face the game finds through fontconfig (engine/ui/FontLookup.cpp), at its Debian path:
  // the reference stays plain SDL.
  TTF_Font* font =
      TTF_OpenFontIndex("/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Bold.ttf", 48, 0);
  if (!svg || !font) {
    std::fprintf(stderr, "bare: cannot load the picture or the font\n");
    return 1;
  }
  SDL_Texture* pic = SDL_CreateTextureFromSurface(ren, svg);
  SDL_SetTextureBlendMode(pic, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(svg);
  std::vector<Label> labels;
  for (int i = 0; i < 50; ++i) {
    const std::string text =
        i % 2 == 0 ? "第" + std::to_string(i + 1) + "关" : "Level " + std::to_string(i + 1);
    // White, so that the colour modulation alone decides the tint.
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 200);
    SDL_Texture* t = SDL_CreateTextureFromSurface(ren, s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Scene units are halved into pixels and y is flipped: label 0 lands at (70, 885), label 49 at
    // (470, 75).
    labels.push_back({t, s->w, s->h, W / 2.f + ((i % 5) * 200 - 400) * 0.5f,
                      H / 2.f - ((i / 5) * 180 - 810) * 0.5f});
    SDL_FreeSurface(s);
  }

  double t = 0;
  auto frame = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    // A fixed step, not real time, so every run draws the same sequence however fast it goes.
    t += 1.0 / 60.0;
    SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
    SDL_RenderClear(ren);
    for (int i = 0; i < 300; ++i) {
      const float a = i * 0.37f + float(t) * 1.5f;
      // 15 columns by 20 rows, each picture circling its place at a radius of 30 pixels; column 0
      // is centred on x = 25, column 14 on 515.
      const float cx = W / 2.f + ((i % 15) * 70 - 490 + std::cos(a) * 60) * 0.5f;
      const float cy = H / 2.f - ((i / 15) * 90 - 860 + std::sin(a) * 60) * 0.5f;
      Uint8 r, g, b, al;
      Tint(i * 0.1f + float(t), r, g, b, al);
      // Modulation is state of the one shared texture, so it must be set again before each copy.
      SDL_SetTextureColorMod(pic, r, g, b);
      SDL_SetTextureAlphaMod(pic, al);
      const SDL_FRect dst{cx - kPic / 2.f, cy - kPic / 2.f, float(kPic), float(kPic)};
      // SDL turns clockwise for positive angles; the minus makes it anticlockwise, about the
      // picture's centre.
      SDL_RenderCopyExF(ren, pic, nullptr, &dst, -(i * 7.0 + t * 90.0), nullptr, SDL_FLIP_NONE);
    }
    for (int i = 0; i < 50; ++i) {
      const Label& l = labels[i];
      const float a = i * 0.37f + float(t) * 1.5f;
      Uint8 r, g, b, al;
      Tint(i * 0.1f + float(t), r, g, b, al);
      SDL_SetTextureColorMod(l.tex, r, g, b);
      SDL_SetTextureAlphaMod(l.tex, al);
      const SDL_FRect dst{l.x + std::cos(a) * 10 - l.w / 2.f, l.y - std::sin(a) * 10 - l.h / 2.f,
                          float(l.w), float(l.h)};
      SDL_RenderCopyF(ren, l.tex, nullptr, &dst);
    }
    SDL_RenderPresent(ren);
  };

  // Drawn before the clocks start, which keeps first-use costs out of the averages. The flush lets
  // a reader on a pipe see the line at once.
  frame();
  std::fputs("FIRST_PRESENT\n", stdout);
  std::fflush(stdout);
  const auto wall0 = std::chrono::steady_clock::now();
  const double cpu0 = CpuMs();
  for (int i = 0; i < frames; ++i) frame();
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
  const double cpuMs = CpuMs() - cpu0;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("RESULT frames=%d loop_wall_ms_per_frame=%.3f loop_cpu_ms_per_frame=%.3f\n", frames,
              wallMs / frames, cpuMs / frames);
  // The peak over the whole run, loading included; Linux gives it in kilobytes.
  std::printf("PEAK_RSS_KB=%ld\n", ru.ru_maxrss);
  // Textures go before their renderer, since destroying it frees those left and their pointers
  // would dangle.
  for (auto& l : labels) SDL_DestroyTexture(l.tex);
  SDL_DestroyTexture(pic);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
