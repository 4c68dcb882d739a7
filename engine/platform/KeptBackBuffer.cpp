// Keeping the back buffer through EGL's swap behaviour. SDL has no call for it, so the EGL
// entry points are looked up through SDL_GL_GetProcAddress, and only where SDL is known to have
// loaded EGL: a GLX context would hand back stubs for names it does not know.
#include "engine/platform/KeptBackBuffer.h"

#include <SDL.h>

#include <cstring>

namespace brimble {

namespace {
constexpr int kEglDraw = 0x3059;           // EGL_DRAW
constexpr int kEglSwapBehavior = 0x3093;   // EGL_SWAP_BEHAVIOR
constexpr int kEglBufferPreserved = 0x3094;  // EGL_BUFFER_PRESERVED
using GetCurrentDisplay = void* (*)();
using GetCurrentSurface = void* (*)(int);
using SurfaceAttrib = unsigned (*)(void*, void*, int, int);
using QuerySurface = unsigned (*)(void*, void*, int, int*);

bool SdlDrawsThroughEgl() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  if (std::strcmp(driver, "wayland") == 0 || std::strcmp(driver, "kmsdrm") == 0) return true;
  return std::strcmp(driver, "x11") == 0 &&
         SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
}
}  // namespace

void PreferEglWindows() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_NORMAL);
}

void DropEglPreference() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "0", SDL_HINT_NORMAL);
}

bool KeepBackBuffer(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (!r || SDL_GetRendererInfo(r, &info) != 0 || !info.name ||
      std::strncmp(info.name, "opengl", 6) != 0 || !SdlDrawsThroughEgl())
    return false;
  const auto display = reinterpret_cast<GetCurrentDisplay>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
  const auto surface = reinterpret_cast<GetCurrentSurface>(SDL_GL_GetProcAddress("eglGetCurrentSurface"));
  const auto set = reinterpret_cast<SurfaceAttrib>(SDL_GL_GetProcAddress("eglSurfaceAttrib"));
  const auto query = reinterpret_cast<QuerySurface>(SDL_GL_GetProcAddress("eglQuerySurface"));
  if (!display || !surface || !set || !query) return false;
  void* dpy = display();
  void* drawn = dpy ? surface(kEglDraw) : nullptr;
  if (!drawn || !set(dpy, drawn, kEglSwapBehavior, kEglBufferPreserved)) return false;
  int behaviour = 0;
  return query(dpy, drawn, kEglSwapBehavior, &behaviour) && behaviour == kEglBufferPreserved;
}

}  // namespace brimble
