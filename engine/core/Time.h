// Frame time. Durations are seconds of scaled game time unless a name says "unscaled".
#pragma once

namespace brimble {

struct Time {
  static inline float deltaTime = 0;              // scaled seconds of the current frame
  static inline float unscaledDeltaTime = 0;      // real seconds of the current frame
  static inline float timeScale = 1;              // 0 pauses game time; unscaled time goes on
  static inline double time = 0;                  // scaled seconds since start
  static inline double unscaledTime = 0;          // real seconds since start
  static inline long long frameCount = 0;         // frames begun since start
  static inline int targetFrameRate = 60;         // frames per second the window loop aims at
  static constexpr float fixedDeltaTime = 0.02f;  // seconds of one physics step
  static inline float fixedAccumulator = 0;
  static void Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    time = unscaledTime = 0;
    frameCount = 0;
    targetFrameRate = 60;
    fixedAccumulator = 0;
  }
};

}  // namespace brimble
