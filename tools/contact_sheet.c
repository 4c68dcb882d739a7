/* Renders SVG art into one PNG grid so a person can look at a whole set at once, and fails when
 * a file does not load or renders as nothing.
 *
 *   gcc tools/contact_sheet.c $(pkg-config --cflags --libs sdl2 SDL2_image) -o /tmp/cs
 *   /tmp/cs [-c CELL] [-n COLUMNS] [-b RRGGBB] -o sheet.png assets/art/props assets/art/ui/x.svg
 *
 * Arguments are SVG files or folders (searched recursively, files sorted by path). Every file is
 * loaded twice: with IMG_Load at its own size (which must match its width and height) and with
 * IMG_LoadSizedSVG_RW fitted into a cell, as the game draws it. Cells sit on a light checker so
 * that both dark and light edges show. Build with -DCS_LABELS and add $(pkg-config --libs
 * SDL2_ttf) to print each file's name under its cell. The index and name of every cell also go
 * to standard output. Exit status 1 when any file failed.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#ifdef CS_LABELS
#include <SDL_ttf.h>
#endif

typedef struct {
  char **items;
  int count, cap;
} List;

static void list_add(List *l, const char *s) {
  if (l->count == l->cap) {
    l->cap = l->cap ? l->cap * 2 : 64;
    l->items = realloc(l->items, (size_t)l->cap * sizeof(char *));
  }
  l->items[l->count++] = strdup(s);
}

static int ends_with(const char *s, const char *suffix) {
  size_t n = strlen(s), m = strlen(suffix);
  return n >= m && strcmp(s + n - m, suffix) == 0;
}

static void collect(List *l, const char *path) {
  struct stat st;
  if (stat(path, &st) != 0) {
    fprintf(stderr, "contact_sheet: no such file: %s\n", path);
    list_add(l, path); /* kept so that loading reports it as a failure */
    return;
  }
  if (!S_ISDIR(st.st_mode)) {
    list_add(l, path);
    return;
  }
  DIR *d = opendir(path);
  if (!d) return;
  struct dirent *e;
  while ((e = readdir(d)) != NULL) {
    if (e->d_name[0] == '.') continue;
    char child[4096];
    snprintf(child, sizeof child, "%s/%s", path, e->d_name);
    struct stat cst;
    if (stat(child, &cst) != 0) continue;
    if (S_ISDIR(cst.st_mode) || ends_with(e->d_name, ".svg")) collect(l, child);
  }
  closedir(d);
}

static int cmp_str(const void *a, const void *b) {
  return strcmp(*(char *const *)a, *(char *const *)b);
}

/* Reads a numeric attribute such as width="256" from the root element's text. */
static int svg_attr_size(const char *path, const char *name) {
  FILE *f = fopen(path, "rb");
  if (!f) return -1;
  char buf[2048];
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  char *svg = strstr(buf, "<svg");
  if (!svg) return -1;
  char key[64];
  snprintf(key, sizeof key, " %s=\"", name);
  char *p = strstr(svg, key);
  if (!p) return -1;
  return atoi(p + strlen(key));
}

static int visible_pixels(SDL_Surface *s) {
  SDL_Surface *c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!c) return 0;
  int count = 0;
  for (int y = 0; y < c->h; ++y) {
    const Uint8 *row = (const Uint8 *)c->pixels + y * c->pitch;
    for (int x = 0; x < c->w; ++x)
      if (row[x * 4 + 3] > 0) ++count;
  }
  SDL_FreeSurface(c);
  return count;
}

int main(int argc, char **argv) {
  int cell = 160, cols = 8;
  Uint32 bg = 0xF4EFE6;
  const char *out = NULL;
  List files = {0};
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-c") == 0 && i + 1 < argc) cell = atoi(argv[++i]);
    else if (strcmp(argv[i], "-n") == 0 && i + 1 < argc) cols = atoi(argv[++i]);
    else if (strcmp(argv[i], "-b") == 0 && i + 1 < argc) bg = (Uint32)strtoul(argv[++i], NULL, 16);
    else if (strcmp(argv[i], "-o") == 0 && i + 1 < argc) out = argv[++i];
    else collect(&files, argv[i]);
  }
  if (!out || files.count == 0 || cell < 16 || cols < 1) {
    fprintf(stderr, "usage: %s [-c CELL] [-n COLUMNS] [-b RRGGBB] -o OUT.png SVG-or-folder...\n",
            argv[0]);
    return 2;
  }
  qsort(files.items, (size_t)files.count, sizeof(char *), cmp_str);

  if (SDL_Init(0) != 0) {
    fprintf(stderr, "contact_sheet: SDL_Init: %s\n", SDL_GetError());
    return 2;
  }
#ifdef CS_LABELS
  TTF_Init();
  TTF_Font *font = TTF_OpenFont("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 12);
  const int label_h = font ? 16 : 0;
#else
  const int label_h = 0;
#endif

  const int rows = (files.count + cols - 1) / cols;
  const int pitch_h = cell + label_h;
  SDL_Surface *sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * cell, rows * pitch_h, 32,
                                                      SDL_PIXELFORMAT_RGBA32);
  const Uint8 br = (bg >> 16) & 0xFF, bgc = (bg >> 8) & 0xFF, bb = bg & 0xFF;
  SDL_FillRect(sheet, NULL, SDL_MapRGB(sheet->format, br, bgc, bb));
  /* light checker inside each cell */
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      for (int ty = 0; ty < cell; ty += 16)
        for (int tx = 0; tx < cell; tx += 16)
          if (((tx + ty) / 16) % 2) {
            SDL_Rect q = {c * cell + tx, r * pitch_h + ty, 16, 16};
            if (q.x + q.w > (c + 1) * cell) q.w = (c + 1) * cell - q.x;
            if (q.y + q.h > r * pitch_h + cell) q.h = r * pitch_h + cell - q.y;
            SDL_FillRect(sheet, &q,
                         SDL_MapRGB(sheet->format, (Uint8)(br * 0.93), (Uint8)(bgc * 0.93),
                                    (Uint8)(bb * 0.93)));
          }

  int failures = 0;
  for (int i = 0; i < files.count; ++i) {
    const char *path = files.items[i];
    printf("%3d %s\n", i, path);

    SDL_Surface *natural = IMG_Load(path);
    if (!natural) {
      fprintf(stderr, "contact_sheet: %s: IMG_Load failed: %s\n", path, IMG_GetError());
      ++failures;
      continue;
    }
    const int want_w = svg_attr_size(path, "width"), want_h = svg_attr_size(path, "height");
    if (natural->w != want_w || natural->h != want_h) {
      fprintf(stderr, "contact_sheet: %s: renders %dx%d, declares %dx%d\n", path, natural->w,
              natural->h, want_w, want_h);
      ++failures;
    }
    SDL_FreeSurface(natural);

    SDL_RWops *rw = SDL_RWFromFile(path, "rb");
    SDL_Surface *img = rw ? IMG_LoadSizedSVG_RW(rw, cell - 8, cell - 8) : NULL;
    if (rw) SDL_RWclose(rw);
    if (!img) {
      fprintf(stderr, "contact_sheet: %s: sized load failed: %s\n", path, IMG_GetError());
      ++failures;
      continue;
    }
    if (visible_pixels(img) == 0) {
      fprintf(stderr, "contact_sheet: %s: renders nothing\n", path);
      ++failures;
    }
    const int c = i % cols, r = i / cols;
    SDL_Rect dst = {c * cell + (cell - img->w) / 2, r * pitch_h + (cell - img->h) / 2, img->w,
                    img->h};
    SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(img, NULL, sheet, &dst);
    SDL_FreeSurface(img);

#ifdef CS_LABELS
    if (font) {
      const char *name = strrchr(path, '/');
      name = name ? name + 1 : path;
      SDL_Color ink = {60, 40, 30, 255};
      SDL_Surface *t = TTF_RenderUTF8_Blended(font, name, ink);
      if (t) {
        SDL_Rect td = {c * cell + (cell - t->w) / 2, r * pitch_h + cell, t->w, t->h};
        SDL_BlitSurface(t, NULL, sheet, &td);
        SDL_FreeSurface(t);
      }
    }
#endif
  }

  if (IMG_SavePNG(sheet, out) != 0) {
    fprintf(stderr, "contact_sheet: cannot save %s: %s\n", out, IMG_GetError());
    return 2;
  }
  SDL_FreeSurface(sheet);
  printf("%d files, %d failed, sheet %s\n", files.count, failures, out);
  SDL_Quit();
  return failures ? 1 : 0;
}
