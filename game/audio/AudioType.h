// Which of the two sound players a manager is: the looping music or the one-shot effects.
#pragma once

namespace brimble {

enum class AudioType { BGM = 0, SFX = 1 };

}  // namespace brimble
