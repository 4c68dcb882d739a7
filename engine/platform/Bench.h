// The drawing benchmark behind `brimble --bench SCENE --frames N`: opens the 540 x 960 window
// without vsync or frame pacing, loads the scene, and times N frames after the first.
#pragma once
#include <string>

namespace brimble {

// Prints "FIRST_PRESENT" right after the first presented frame and, after N more frames,
// "RESULT frames=N loop_wall_ms_per_frame=X loop_cpu_ms_per_frame=Y" (then "PEAK_RSS_KB=K").
// `scene` is a scene file path ("bench/scenes/draw300.xml") or a name below assets
// ("scenes/Main"). Returns the exit code: 0, or 1 with a message on stderr.
int RunBench(const std::string& scene, int frames);

}  // namespace brimble
