// Asking the window system to keep the back buffer's pixels from one present to the next, so
// that the picture on the window can itself be the kept frame a repaint draws over (nothing to
// copy each frame). Only EGL can be asked, and only where SDL draws through it.
#pragma once

struct SDL_Renderer;

namespace brimble {

// Before the window is made: on X11, draw through EGL rather than GLX (only EGL can be asked to
// keep the back buffer). A hint the player's environment sets otherwise wins.
void PreferEglWindows();
// Undoes PreferEglWindows, for a retry when no accelerated renderer came of it.
void DropEglPreference();

// With `r` just made for a window (its context current): asks that the window's back buffer be
// kept across presents. True only when EGL agreed; false on every other drawing (GLX, Direct3D,
// Metal, software), where nothing was asked.
bool KeepBackBuffer(SDL_Renderer* r);

}  // namespace brimble
