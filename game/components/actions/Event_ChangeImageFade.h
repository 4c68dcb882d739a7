// Event_ChangeImageFade: kept so that level objects carrying it still load; it does nothing.
#pragma once
#include "game/level/ObjectBaseBehaviour.h"

namespace brimble {

class Event_ChangeImageFade : public Extends<Event_ChangeImageFade, ObjectBaseBehaviour> {};

}  // namespace brimble
