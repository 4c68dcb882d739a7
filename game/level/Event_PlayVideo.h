// Event_PlayVideo: a level action that asks for a rewarded video and fires its list when the video
// has been watched to the end.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace brimble {

class Event_PlayVideo : public Extends<Event_PlayVideo, Component> {
 public:
  EventList onVideoComplete;  // editor: run when the video completes

  void _PlayVideo();
};

}  // namespace brimble
