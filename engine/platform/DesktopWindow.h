// What the desktop around the window can do. On a bare X server (no window manager: a kiosk, a
// test display) nobody acts on a full-screen request, so the App makes the window cover the
// display itself.
#pragma once

struct SDL_Window;

namespace brimble {

// Whether a window manager looks after `window`: always true off X11; on X11 whether the root
// window names a manager (_NET_SUPPORTING_WM_CHECK).
bool HasWindowManager(SDL_Window* window);

}  // namespace brimble
