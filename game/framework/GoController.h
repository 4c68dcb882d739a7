// GoController: marks a component as a controller that GoManager registers under its concrete
// class name.
#pragma once
#include "game/framework/LBehaviour.h"

namespace brimble {

class GoController : public Extends<GoController, LBehaviour> {};

}  // namespace brimble
