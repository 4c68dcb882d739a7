// Desktop haptics: rumbles on the first connected game controller through SDL.
#include "engine/platform/plugins/Haptics.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <string>

#include "engine/files/Log.h"

namespace brimble {
namespace {

std::vector<int> history;
SDL_GameController* controller = nullptr;
bool subsystemTried = false;
bool subsystemUp = false;

// Light kinds are short and high-pitched, the impacts grow heavier, and the three notifications
// are longer so they read as a different family in the hand.
constexpr Haptics::Rumble kRumbles[Haptics::kKindCount] = {
    {0x0000, 0x2800, 15},   // Selection: a tick
    {0x1800, 0x4000, 35},   // LightImpact
    {0x4800, 0x7000, 55},   // MediumImpact
    {0xB000, 0xE000, 80},   // HeavyImpact
    {0x2000, 0x9000, 120},  // Success: bright and short
    {0x8000, 0x6000, 170},  // Warning: dull and longer
    {0xF000, 0xA000, 260},  // Failure: the strongest, longest buzz
};

bool EnsureSubsystem() {
  if (subsystemTried) return subsystemUp;
  subsystemTried = true;
  subsystemUp =
      SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0 || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!subsystemUp)
    Log::Warn("haptics", std::string("no game controller support: ") + SDL_GetError());
  return subsystemUp;
}

SDL_GameController* OpenController() {
  if (controller && SDL_GameControllerGetAttached(controller)) return controller;
  if (controller) {  // unplugged since the last rumble
    SDL_GameControllerClose(controller);
    controller = nullptr;
  }
  if (!EnsureSubsystem()) return nullptr;
  SDL_GameControllerUpdate();  // refresh the device list when no window pumps events
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller = SDL_GameControllerOpen(i);
    if (controller) {
      Log::Line(std::string("haptics: rumbling on ") + SDL_GameControllerName(controller));
      break;
    }
  }
  return controller;
}

}  // namespace

Haptics::Rumble Haptics::RumbleOf(int kind) {
  if (kind < 0 || kind >= kKindCount) return {0, 0, 0};
  return kRumbles[kind];
}

void Haptics::Play(int kind) {
  if (kind < 0 || kind >= kKindCount) {
    Log::Warn("haptics", "unknown haptic kind " + std::to_string(kind));
    return;
  }
  history.push_back(kind);
#ifdef __EMSCRIPTEN__
  // A phone's browser vibrates through the page (where it can); there are no controllers.
  EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, kRumbles[kind].millis);
  return;
#endif
  SDL_GameController* c = OpenController();
  if (!c) return;
  const Rumble r = kRumbles[kind];
  SDL_GameControllerRumble(c, r.low, r.high, r.millis);  // a pad without motors just ignores it
}

const std::vector<int>& Haptics::History() {
  return history;
}
void Haptics::ClearHistory() {
  history.clear();
}
bool Haptics::ControllerOpen() {
  return controller != nullptr;
}

}  // namespace brimble
