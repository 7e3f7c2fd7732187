// The game binary as a scripted run plays it: a minute of the living room
// headless with the null renderer (how long the minute takes to compute),
// and a long headless GL run (the peak memory, which must not grow with the
// number of frames). Each iteration starts the binary on a fresh home folder.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Child {
  bool ok = false;
  double seconds = 0;
  double peak_mib = 0;
};

// Runs the binary with `args` on a fresh POMSI_HOME; its time and peak RSS.
Child run_game(const std::vector<std::string>& args, const std::string& script = "") {
  std::string tmpl = (std::filesystem::temp_directory_path() / "pomsi-bench-XXXXXX").string();
  std::filesystem::path home = mkdtemp(tmpl.data());
  std::vector<std::string> argv_s = {POMSI_BINARY};
  if (!script.empty()) {
    std::ofstream(home / "script.play") << script;
    argv_s.push_back("--play");
    argv_s.push_back((home / "script.play").string());
  }
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("POMSI_HOME", home.c_str(), 1);
  setenv("POMSI_QUIET", "1", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Child c;
  pid_t pid = 0;
  auto start = std::chrono::steady_clock::now();
  if (posix_spawn(&pid, POMSI_BINARY, nullptr, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) == pid) {
      c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      c.peak_mib = static_cast<double>(ru.ru_maxrss) / 1024.0;
    }
  }
  c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return c;
}

// A minute of play once the living room shows: 3,600 frames.
void BM_MinuteOfLivingRoomNullRenderer(benchmark::State& state) {
  for (auto _ : state) {
    Child c = run_game({"--headless", "--null-renderer"},
                       "at 0 wait-scene home_livingroom 900\nat 3600 quit\n");
    if (!c.ok) state.SkipWithError("the run failed");
    state.SetIterationTime(c.seconds);
    state.counters["peak_MiB"] = c.peak_mib;
  }
}
BENCHMARK(BM_MinuteOfLivingRoomNullRenderer)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// The peak memory of headless GL runs of growing length; steady when the
// frames in flight are bounded.
void BM_HeadlessGlFrames(benchmark::State& state) {
  for (auto _ : state) {
    Child c = run_game({"--headless", "--frames", std::to_string(state.range(0))});
    if (!c.ok) state.SkipWithError("the run failed");
    state.SetIterationTime(c.seconds);
    state.counters["peak_MiB"] = c.peak_mib;
  }
}
BENCHMARK(BM_HeadlessGlFrames)->Arg(300)->Arg(1200)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
