// The drawing benchmark: the real App loop, unpaced, on a scene file.
#include "engine/platform/Bench.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/files/SceneFile.h"
#include "engine/platform/App.h"

namespace brimble {

namespace {
double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

bool LoadBenchScene(const std::string& scene, std::string& error) {
  std::filesystem::path file(scene);
  if (!std::filesystem::is_regular_file(file) && std::filesystem::is_regular_file(scene + ".xml"))
    file = scene + ".xml";
  if (!std::filesystem::is_regular_file(file)) return SceneFile::LoadScene(scene, error);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  SceneFile::Roots roots;
  if (!SceneFile::Parse(text.str(), file.string(), roots, error)) return false;
  Scene::Get().LoadScene(std::move(roots));
  return true;
}
}  // namespace

int RunBench(const std::string& scene, int frames) {
  AppOptions o;
  o.screenWidth = 540;
  o.screenHeight = 960;
  o.vsync = false;
  o.presentEveryFrame = true;  // the drawing is what is measured, changed or not
  o.firstPresented = [] {
    std::fputs("FIRST_PRESENT\n", stdout);
    std::fflush(stdout);
  };
  o.scene.clear();
  // Keep the player's settings out of it, and each run in a folder of its own: the data folder is
  // held by one process at a time, and benchmarks run side by side on a shared machine.
  o.dataFolder =
      std::filesystem::temp_directory_path() / ("brimble-bench-" + std::to_string(::getpid()));
  std::string error;
  if (!App::Init(o, error)) {
    std::cerr << "brimble: --bench: " << error << "\n";
    return 1;
  }
  if (!LoadBenchScene(scene, error)) {
    std::cerr << "brimble: --bench: cannot load " << scene << ": " << error << "\n";
    App::Shutdown();
    return 1;
  }
  Time::targetFrameRate = 1000000;  // as fast as it goes: the loop itself is what is measured

  App::Step();  // presents the first frame, then does the start work that waited for it

  const auto wall0 = std::chrono::steady_clock::now();
  const double cpu0 = CpuMs();
  int ran = 0;
  while (ran < frames && App::Step()) ++ran;
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
  const double cpuMs = CpuMs() - cpu0;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("RESULT frames=%d loop_wall_ms_per_frame=%.3f loop_cpu_ms_per_frame=%.3f\n", ran,
              ran ? wallMs / ran : 0.0, ran ? cpuMs / ran : 0.0);
  std::printf("PEAK_RSS_KB=%ld\n", ru.ru_maxrss);
  std::fflush(stdout);
  App::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(o.dataFolder, ec);
  return 0;
}

}  // namespace brimble
