// FingerController: a controller the registry files under its name; it carries no state or
// operations of its own.
#pragma once
#include "game/framework/GoController.h"

namespace brimble {

class FingerController : public Extends<FingerController, GoController> {};

}  // namespace brimble
