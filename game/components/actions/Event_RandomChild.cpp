/*
 * Start settles on one child index, from a valid pick or a draw on one generator shared by every
 * instance, then leaves that child alone active. SeedRandom restarts the generator, so it must
 * come before the draws that should repeat.
 */
#include "game/components/actions/Event_RandomChild.h"

#include <random>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

namespace {
std::mt19937& Dice() {
  static std::mt19937 dice{std::random_device{}()};
  return dice;
}

const TypeRegistration<Event_RandomChild> reg("Event_RandomChild", [](auto& t) {
  t.Field("pick", &Event_RandomChild::pick).Field("picked", &Event_RandomChild::picked);
});
}  // namespace

void Event_RandomChild::SeedRandom(uint32_t seed) {
  Dice().seed(seed);
}

void Event_RandomChild::Start() {
  SceneObject* self = Object();
  const int count = static_cast<int>(self->ChildCount());
  // With no children, picked keeps its value and the draw below is spared an invalid range of 0 to
  // -1.
  if (count == 0) return;
  int chosen = pick;
  if (chosen >= count) {
    Log::Warn("Event_RandomChild", "\"" + self->Name() + "\" has no child " +
                                       std::to_string(chosen) + " (it has " +
                                       std::to_string(count) + "); drawing one");
    chosen = -1;
  }
  // Both bounds are inclusive: 3 children give 0, 1 or 2. A pick of 3, reset to -1 above, is drawn
  // here too.
  if (chosen < 0) chosen = std::uniform_int_distribution<int>(0, count - 1)(Dice());
  picked = chosen;
  // Off first, then on: the one picked never sees a moment beside another.
  for (int i = 0; i < count; ++i)
    if (i != chosen) self->Children()[i]->SetActive(false);
  self->Children()[chosen]->SetActive(true);
}

}  // namespace brimble
