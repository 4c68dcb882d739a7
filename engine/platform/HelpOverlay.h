// The desktop key list: a sheet of the keys that stand in for a phone's fingers and sensors,
// drawn over the whole game while it is open, and the short tip at the start that says how to open
// it. In the device's language; its text pictures are made for the screen width they are shown
// at and remade when the width or the language changes.
#pragma once
#include <string>
#include <vector>

#include "engine/ui/UiDamage.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace brimble {

class HelpOverlay {
 public:
  // Draws the key sheet when `sheet`, otherwise the start-up tip when `tip`, over an output of
  // `w` x `h` pixels. Draws nothing without text rendering. The debug key is listed only in a
  // `debugRun`.
  void Draw(SDL_Renderer* r, int w, int h, bool sheet, bool tip, bool debugRun);
  // The keys the sheet lists, in order, as printed.
  static std::vector<std::string> Keys(bool chinese, bool debugRun);
  // Where the tip was drawn last (screen pixels, origin top-left); empty when it was not.
  PixelRect TipArea() const { return tipArea_; }
  // The renderer's textures are gone (a device reset, a new renderer): made again when next drawn.
  void ReleaseTextures();
  // Textures and font; before TTF_Quit.
  void Close();

 private:
  bool Prepare(SDL_Renderer* r, int screenW, bool sheet, bool debugRun);
  int TipWrap(int screenW) const;  // pixels the tip's lines may fill

  TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  SDL_Texture* sheet_ = nullptr;
  SDL_Texture* tip_ = nullptr;
  int sheetW_ = 0, sheetH_ = 0, tipW_ = 0, tipH_ = 0;
  int textKey_ = -1;   // the screen width, font size and language the textures were made for
  int tipWrap_ = 0;    // the line width the tip's texture was made for
  PixelRect tipArea_;
};

}  // namespace brimble
