// What a settings write and a settings read cost: the game writes on every change (a coin, a
// switch, the progress list) on the main thread, so a write must stay well inside a frame.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh folder below TMPDIR (point it at the disk you care about), holding the
// keys a player's store holds, so that writes update a realistic table.
class BenchStore {
 public:
  explicit BenchStore(const char* name)
      : dir_(fs::temp_directory_path() /
             ("brimble-bench-" + std::to_string(getpid()) + "-" + name)) {
    brimble::Log::SetStderr(false);
    fs::remove_all(dir_);
    store_.Open(dir_);
    store_.SetString("LevelDataJsonKey", std::string(4000, 'x'));
    store_.SetString("ShopJsonKey", std::string(1500, 'y'));
    for (int i = 0; i < 7; ++i) store_.SetInt("Day" + std::to_string(i), i);
    store_.SetInt("coin", 10);
    store_.SetString("LastSignDay", "2024-03-07");
  }
  ~BenchStore() {
    store_.Close();
    fs::remove_all(dir_);
  }
  brimble::SettingsStore& store() { return store_; }

 private:
  fs::path dir_;
  brimble::SettingsStore store_;
};

double ThreadCpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e9 + ts.tv_nsec;
}

// Times each write on its own and reports the median as well as the mean: checkpoints of the
// WAL make a few writes much slower, and the budget is on the typical one. Each write's own CPU
// time is kept too: on a machine with more runnable threads than cores, a write's wall time
// includes the stretches the scheduler gave its core to someone else, and max_cpu_us against
// max_us tells that apart from work or waiting of our own.
template <typename Write>
void TimeWrites(benchmark::State& state, Write write) {
  std::vector<double> ns, cpu;
  ns.reserve(1 << 16);
  cpu.reserve(1 << 16);
  int i = 0;
  for (auto _ : state) {
    const double c0 = ThreadCpuNs();
    const auto t0 = std::chrono::steady_clock::now();
    write(i++);
    const auto t1 = std::chrono::steady_clock::now();
    cpu.push_back(ThreadCpuNs() - c0);
    ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
  }
  std::sort(ns.begin(), ns.end());
  state.counters["median_us"] = ns[ns.size() / 2] / 1000.0;
  // A write happens inside a frame: the slowest one (a WAL checkpoint) must stay under 2 ms.
  state.counters["p999_us"] = ns[ns.size() * 999 / 1000] / 1000.0;
  state.counters["max_us"] = ns.back() / 1000.0;
  state.counters["max_cpu_us"] = *std::max_element(cpu.begin(), cpu.end()) / 1000.0;
}

void BM_SetInt(benchmark::State& state) {
  BenchStore b("setint");
  TimeWrites(state, [&](int i) { b.store().SetInt("coin", i); });
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
  BenchStore b("setstring");
  // The progress list as the level controller writes it: a few kilobytes of JSON.
  std::string json(4000, 'x');
  TimeWrites(state, [&](int i) {
    json[static_cast<size_t>(i) % json.size()] = static_cast<char>('a' + i % 26);
    b.store().SetString("LevelDataJsonKey", json);
  });
}
BENCHMARK(BM_SetString)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
  BenchStore b("getint");
  for (auto _ : state) benchmark::DoNotOptimize(b.store().GetInt("coin"));
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
  BenchStore b("getstring");
  for (auto _ : state) benchmark::DoNotOptimize(b.store().GetString("LastSignDay"));
}
BENCHMARK(BM_GetString);

}  // namespace

BENCHMARK_MAIN();
