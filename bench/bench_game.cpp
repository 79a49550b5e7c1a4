// The whole game, headless, as `cashpress --headless --autoplay` runs it: the
// real scene from the shipped assets, driven by the autopilot.
//   BM_GameStartUpToFirstInteractiveFrame  start-up until the main menu takes a press
//   BM_GameLevelHeadless                   one level played through; speedup = game time / wall time
//   BM_GameSteadyStateFrame                frames of a running level: time, heap allocations per frame
//   BM_GameWorstCaseFrame                  the largest machine stamping over 2 000 banknotes in a level
//   BM_GameWorstCaseFrameMedianOfFive      the same five times over: the worst of each frame's median
//   BM_GameFsyncsPerLevel                  disk syncs of the save store per level played, on a real file
//   BM_GamePlayedLevelFrames               every frame of ten levels played by the autopilot: the worst ones
// Counters also give the resident memory at the end (rss_mb, peak_rss_mb).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <execinfo.h>
#include <sys/resource.h>
#include <spdlog/spdlog.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <filesystem>

#include "app/Autopilot.h"
#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "core/PoolManager.h"
#include "machine/Machine.h"
#include "machine/MoneyObject.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/audio/AudioSource.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BroadphasePool.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/UIEventSystem.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"
#include "scene/templates/machine/MachineTemplates.h"

// Every heap allocation of the process is counted, so a benchmark can tell how
// many happened while it measured. With BENCH_ALLOC_TRACE=1 in the environment
// each allocation inside a measured frame also prints its call stack to stderr
// (symbolize with `addr2line -Cfipe build/release/bench/bench_game`).
namespace {
std::atomic<long long> gAllocations{0};
bool gTraceAllocations = false;     // set around measured frames when tracing is asked for
thread_local bool tInTrace = false;  // backtrace_symbols_fd must not count itself

void CountAllocation(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (!gTraceAllocations || tInTrace) return;
  tInTrace = true;
  void* frames[48];
  const int depth = backtrace(frames, 48);
  char line[64];
  const int len = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", n);
  if (len > 0) (void)!write(2, line, static_cast<std::size_t>(len));
  backtrace_symbols_fd(frames, depth, 2);
  tInTrace = false;
}

// Whether this run traces allocations; the first backtrace() loads the unwinder,
// which is done here, before anything is measured.
bool AllocationTraceWanted() {
  static const bool wanted = [] {
    const char* env = std::getenv("BENCH_ALLOC_TRACE");
    if (!env || !*env || std::strcmp(env, "0") == 0) return false;
    void* warm[2];
    backtrace(warm, 2);
    return true;
  }();
  return wanted;
}
}  // namespace
void* operator new(std::size_t n) {
  CountAllocation(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  CountAllocation(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
  CountAllocation(n);
  const std::size_t align = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
// These frees pair with the mallocs above; GCC cannot see that through inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// Every disk sync of the process is counted too: SQLite calls these, and a
// definition in the executable takes the place of the C library's.
namespace {
std::atomic<long long> gSyncs{0};
}
extern "C" int fdatasync(int fd) {
  gSyncs.fetch_add(1, std::memory_order_relaxed);
  return static_cast<int>(syscall(SYS_fdatasync, fd));
}
extern "C" int fsync(int fd) {
  gSyncs.fetch_add(1, std::memory_order_relaxed);
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Resident memory of this process in MiB (VmRSS, or VmHWM for the peak).
double ResidentMiB(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field) + 1, nullptr) / 1024.0;
  return 0.0;
}

// CPU time of the calling thread: time the thread was preempted does not count.
double ThreadCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void MemoryCounters(benchmark::State& state) {
  state.counters["rss_mb"] = ResidentMiB("VmRSS:");
  state.counters["peak_rss_mb"] = ResidentMiB("VmHWM:");
}

// One run of the game on an in-memory store, with the autopilot at the controls.
struct Game {
  engine::RecordingAudioOutput Audio;
  std::unique_ptr<GameSession> Session;
  Autopilot Pilot;

  explicit Game(const std::string& store = ":memory:") {
    spdlog::set_level(spdlog::level::warn);  // as --log-level warn
    engine::KeyValueStore::Instance().Open(store);
    engine::KeyValueStore::Instance().DeleteAll();
    JsonConverter::SetDataFolder("");
    engine::AudioOutput::Install(&Audio);
    GameSession::Options options;
    options.AssetsDir = CASHPRESS_SOURCE_ASSETS;
    Session = std::make_unique<GameSession>(options);
  }
  ~Game() {
    Session.reset();
    engine::AudioOutput::Install(nullptr);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool Start() { return Session->Start(); }
  void Frame() {
    Session->Frame(FRAME);
    AfterFrame();
  }
  // What runs between the game's frames: the recorded audio moves on and the
  // autopilot (a test tool, not part of the game's frame) takes its turn.
  void AfterFrame() {
    Audio.Advance(FRAME);
    Pilot.Step(*Session);
  }
  GameManager* Gm() const { return Session->Game(); }
  // Frames until a level is being played (the autopilot pressed play), at most a minute of game time.
  bool RunUntilPlaying() {
    for (int i = 0; i < 3600; ++i) {
      Frame();
      if (GameManager* gm = Gm(); gm && gm->PlayerManager && gm->PlayerManager->CurrentPlayer &&
                                  gm->PlayerManager->CurrentPlayer->Machine && Pilot.Stage() == "run")
        return true;
    }
    return false;
  }
};

// From the first frame to the main menu: the loading scene's frames, the frame
// that makes the game scene active and the game scene's first frame, after
// which the menu takes a press. startup_frame_max_ms is the longest of them as
// the session itself times them (the figure the app reports); the worst over
// the iterations, the figure the start-up target is about.
void BM_GameStartUpToFirstInteractiveFrame(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    if (!game.Start()) {
      state.SkipWithError("a shipped level is broken");
      return;
    }
    int frames = 0;
    auto timedFrame = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      game.Session->Frame(FRAME);
      ++frames;
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    while (!game.Session->InGameScene() && frames < 600) timedFrame();
    // The game scene's own first frame, right after it became active.
    const double first = timedFrame();
    engine::Scene* scene = game.Session->ActiveScene();
    if (!game.Session->InGameScene() || !scene ||
        !scene->GetSystem<engine::UIEventSystem>().IsVisible("MainMenu/ButtonPlay")) {
      state.SkipWithError("the main menu does not take a press after the game scene's first frame");
      return;
    }
    state.counters["frames"] = frames;
    state.counters["startup_frame_max_ms"] =
        std::max(game.Session->StartupFrameMaxMs(), static_cast<double>(state.counters["startup_frame_max_ms"]));
    state.counters["game_first_frame_ms"] = std::max(first, static_cast<double>(state.counters["game_first_frame_ms"]));
    state.PauseTiming();
    game.Session.reset();  // tearing down is not part of starting
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameStartUpToFirstInteractiveFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GameLevelHeadless(benchmark::State& state) {
  double simulated = 0.0, wall = 0.0;
  for (auto _ : state) {
    Game game;
    if (!game.Start()) {
      state.SkipWithError("a shipped level is broken");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    const double simulatedBefore = game.Session->SimulatedSeconds();
    while (game.Session->LevelsCompleted() < 1 && game.Session->SimulatedSeconds() < 900.0) game.Frame();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += game.Session->SimulatedSeconds() - simulatedBefore;
    if (game.Session->LevelsCompleted() < 1) state.SkipWithError("the autopilot did not finish the level");
    MemoryCounters(state);
    state.PauseTiming();
    game.Session.reset();
    state.ResumeTiming();
  }
  state.counters["game_seconds"] = simulated / static_cast<double>(state.iterations());
  state.counters["speedup"] = wall > 0.0 ? simulated / wall : 0.0;
}
BENCHMARK(BM_GameLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

// Frames of a level that runs: the first two seconds of it are warm-up (the
// first banner has loaded, pools and buffers have their size), then every frame
// is timed and its allocations counted, the money-gun stop included, for 15 s of
// game. The banner is refreshed every 3 s here (30 s in the shipped settings),
// so the measured frames take in several refreshes with their loads,
// impressions and the analytics records they write, and the analytics log is
// written to a file as in the game.
void BM_GameSteadyStateFrame(benchmark::State& state) {
  engine::RemoteConfigStore& settings = engine::RemoteConfigStore::Instance();
  settings.Set("Ads.BannerRefreshSeconds", "3", engine::RemoteConfigStore::ValueType::Number);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cashpress-bench-steady-" + std::to_string(getpid()));
  engine::AnalyticsSink::Instance().Open((dir / "analytics.jsonl").string());
  struct Restore {
    std::filesystem::path Dir;
    ~Restore() {
      engine::RemoteConfigStore::Instance().Remove("Ads.BannerRefreshSeconds");
      engine::AnalyticsSink::Instance().Close();
      std::filesystem::remove_all(Dir);
    }
  } restore{dir};
  Game game;
  if (!game.Start() || !game.RunUntilPlaying()) {
    state.SkipWithError("the level did not start");
    return;
  }
  for (int i = 0; i < 120; ++i) game.Frame();
  engine::LocalAdNetwork& ads = game.Session->ActiveScene()->GetSystem<engine::LocalAdNetwork>();
  const int creativeBefore = ads.BannerCreative();
  const std::size_t eventsBefore = engine::AnalyticsSink::Instance().Total();
  const bool trace = AllocationTraceWanted();
  long long allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (game.Session->LevelsCompleted() > 0 || (game.Pilot.Stage() != "run" && game.Pilot.Stage() != "milestone")) {
      state.SkipWithError("the level ended before the measurement did; lower the iterations");
      break;
    }
    const long long before = gAllocations.load(std::memory_order_relaxed);
    const std::size_t bulletBefore = engine::detail::BulletHeapAllocations();  // Bullet's, not through new
    gTraceAllocations = trace;
    game.Frame();
    gTraceAllocations = false;
    allocations += gAllocations.load(std::memory_order_relaxed) - before +
                   static_cast<long long>(engine::detail::BulletHeapAllocations() - bulletBefore);
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["banner_refreshes"] = ads.BannerCreative() - creativeBefore;
  state.counters["analytics_events"] = static_cast<double>(engine::AnalyticsSink::Instance().Total() - eventsBefore);
  MemoryCounters(state);
}
BENCHMARK(BM_GameSteadyStateFrame)->Unit(benchmark::kMicrosecond)->Iterations(900);

// The measured frames of the worst case, out of line so that a profiler can
// collect the frames with a stamp alone (valgrind --toggle-collect=*StampFrame*).
[[gnu::noinline]] void StampFrame(Game& game, Machine& machine) {
  machine.StampMoney();
  game.Session->Frame(FRAME);
}
[[gnu::noinline]] void PlainFrame(Game& game) { game.Session->Frame(FRAME); }

// The worst case's scene (see below): the largest machine in a running level
// with 2 000 banknotes ahead of it, 30 frames in. Null if the level did not start.
Machine* SetUpWorstCase(Game& game) {
  if (!game.Start() || !game.RunUntilPlaying()) return nullptr;
  GameManager& gm = *game.Gm();
  Player& player = *gm.PlayerManager->CurrentPlayer;
  Machine& machine = *player.Machine;
  for (int i = 0; i < 12; ++i) machine.EvolveLength();
  machine.EvolveWidth(12 * 6);
  const glm::vec3 at = player.GetNode()->Position();
  const float across[8] = {-4.025f, -2.875f, -1.725f, -0.575f, 0.575f, 1.725f, 2.875f, 4.025f};
  for (int i = 0; i < 2000; ++i) {
    auto* m = gm.PoolManager->SpawnItem<MoneyObject>(
        ObjectTypes::Money, {across[i % 8], MachineTemplates::SLOT_HEIGHT, at.z + 4.0f + 0.05f * static_cast<float>(i / 8)});
    if (m) m->Increase(1 + i % 7, true);
  }
  for (int i = 0; i < 30; ++i) game.Frame();
  return &machine;
}

// The worst case: the largest machine (12 rows, every column) in a running
// level, 2 000 banknotes lying on the track ahead of it and the level's gates and
// milestone beyond them, a stamp every 12 frames (the shortest interval). Each
// iteration is one frame; the frame with the stamp is reported on its own. The
// frame timed is the game's (the autopilot's turn between frames is not), as
// in the played levels below.
// Wall-clock figures (stamp_frame_us, worst_frame_us) suffer on a shared
// machine whenever the thread is preempted; the *_cpu_us counters give the same
// frames in this thread's CPU time, and stamp_frame_median_us the median of the
// stamp frames, which a single preemption does not move. worst_frame_index and
// first_stamp_frame_cpu_us tell which frame was the worst and what the run's
// first stamp cost.
//
// To trace a worst frame, BENCH_FRAME_LOG=1 prints every measured frame to
// stderr (wall and CPU time, minor page faults, the physics step's retested
// volumes and shape tests); under callgrind it also dumps each frame's counts
// into a file of its own (callgrind.out.<pid>.<n>, named "stamp" or "plain"):
//   BENCH_FRAME_LOG=1 valgrind --tool=callgrind --toggle-collect='*StampFrame*'
//     --toggle-collect='*PlainFrame*' bench_game --benchmark_filter='WorstCaseFrame/'
void BM_GameWorstCaseFrame(benchmark::State& state) {
  const char* logEnv = std::getenv("BENCH_FRAME_LOG");
  const bool log = logEnv && *logEnv && std::strcmp(logEnv, "0") != 0;
  Game game;
  Machine* built = SetUpWorstCase(game);
  if (!built) {
    state.SkipWithError("the level did not start");
    return;
  }
  Machine& machine = *built;
  double worst = 0.0, stampTotal = 0.0, worstCpu = 0.0, stampCpuTotal = 0.0;
  std::vector<double> stampFrames;
  stampFrames.reserve(64);
  int stamps = 0;
  std::int64_t frame = 0, worstFrame = 0;
  double firstStampCpu = 0.0;
  const engine::PhysicsWorld& physics = game.Session->ActiveScene()->GetSystem<engine::PhysicsWorld>();
  for (auto _ : state) {
    const bool stamp = frame % 12 == 0;
    rusage before{};
    if (log) getrusage(RUSAGE_THREAD, &before);
    const double c0 = ThreadCpuMicroseconds();
    const auto t0 = std::chrono::steady_clock::now();
    if (stamp)
      StampFrame(game, machine);
    else
      PlainFrame(game);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = ThreadCpuMicroseconds() - c0;
    game.AfterFrame();
    if (log) {
#ifdef CALLGRIND_DUMP_STATS_AT
      CALLGRIND_DUMP_STATS_AT(stamp ? "stamp" : "plain");
#endif
      rusage after{};
      getrusage(RUSAGE_THREAD, &after);
      const engine::PhysicsStats& step = physics.LastStepStats();
      std::fprintf(stderr, "frame %lld %s wall_us %.1f cpu_us %.1f minor_faults %ld retested %zu shape_tests %zu\n",
                   static_cast<long long>(frame), stamp ? "stamp" : "plain", us, cpu,
                   after.ru_minflt - before.ru_minflt, step.RetestedVolumes, step.ShapeTests);
    }
    if (us > worst) worstFrame = frame;
    worst = std::max(worst, us);
    worstCpu = std::max(worstCpu, cpu);
    if (stamp && stamps == 0) firstStampCpu = cpu;
    if (stamp) {
      stampTotal += us;
      stampCpuTotal += cpu;
      stampFrames.push_back(us);
      ++stamps;
    }
    ++frame;
  }
  state.counters["slots"] = static_cast<double>(machine.SpawnParts.size());
  state.counters["stamp_frame_us"] = stamps > 0 ? stampTotal / stamps : 0.0;
  state.counters["worst_frame_us"] = worst;
  state.counters["stamp_frame_cpu_us"] = stamps > 0 ? stampCpuTotal / stamps : 0.0;
  state.counters["worst_frame_cpu_us"] = worstCpu;
  state.counters["worst_frame_index"] = static_cast<double>(worstFrame);
  state.counters["first_stamp_frame_cpu_us"] = firstStampCpu;
  if (!stampFrames.empty()) {
    std::nth_element(stampFrames.begin(), stampFrames.begin() + stampFrames.size() / 2, stampFrames.end());
    state.counters["stamp_frame_median_us"] = stampFrames[stampFrames.size() / 2];
  }
  MemoryCounters(state);
}
BENCHMARK(BM_GameWorstCaseFrame)->Unit(benchmark::kMicrosecond)->Iterations(240);

// The same 240 frames played five times over, each time in a fresh game: each
// frame's thread CPU time is the median of its five, and the worst frame is the
// largest of those medians. A single run's worst frame is the largest of 240
// samples, so on a shared machine it is whichever frame a neighbour slowed
// most; the frame that is heavy by its own work stays heavy in every run.
void BM_GameWorstCaseFrameMedianOfFive(benchmark::State& state) {
  constexpr int RUNS = 5, FRAMES = 240;
  for (auto _ : state) {
    std::vector<std::array<double, RUNS>> cpu(FRAMES);
    for (int run = 0; run < RUNS; ++run) {
      Game game;
      Machine* machine = SetUpWorstCase(game);
      if (!machine) {
        state.SkipWithError("the level did not start");
        return;
      }
      for (int frame = 0; frame < FRAMES; ++frame) {
        const double c0 = ThreadCpuMicroseconds();
        if (frame % 12 == 0)
          StampFrame(game, *machine);
        else
          PlainFrame(game);
        cpu[static_cast<std::size_t>(frame)][static_cast<std::size_t>(run)] = ThreadCpuMicroseconds() - c0;
        game.AfterFrame();
      }
    }
    double worst = 0.0, worstStamp = 0.0;
    int worstFrame = 0;
    std::vector<double> medians;
    for (int frame = 0; frame < FRAMES; ++frame) {
      std::array<double, RUNS> runs = cpu[static_cast<std::size_t>(frame)];
      std::nth_element(runs.begin(), runs.begin() + RUNS / 2, runs.end());
      const double median = runs[RUNS / 2];
      medians.push_back(median);
      if (median > worst) {
        worst = median;
        worstFrame = frame;
      }
      if (frame % 12 == 0) worstStamp = std::max(worstStamp, median);
    }
    std::sort(medians.begin(), medians.end());
    state.counters["worst_frame_median_cpu_us"] = worst;
    state.counters["worst_frame_index"] = worstFrame;
    state.counters["worst_stamp_frame_median_cpu_us"] = worstStamp;
    state.counters["second_worst_frame_median_cpu_us"] = medians[medians.size() - 2];
  }
}
BENCHMARK(BM_GameWorstCaseFrameMedianOfFive)->Unit(benchmark::kMillisecond)->Iterations(1);

// The save store on a real file, as the game keeps it, over a few levels the
// autopilot plays: disk syncs per level (those of opening and closing the store
// are counted apart). Timing is the levels' wall time.
void BM_GameFsyncsPerLevel(benchmark::State& state) {
  constexpr int LEVELS = 3;
  long long levelSyncs = 0, openSyncs = 0, closeSyncs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("cashpress-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const long long atStart = gSyncs.load();
    {
      Game game((dir / "prefs.sqlite3").string());
      if (!game.Start()) {
        state.SkipWithError("a shipped level is broken");
        return;
      }
      const long long opened = gSyncs.load();
      openSyncs += opened - atStart;
      state.ResumeTiming();
      while (game.Session->LevelsCompleted() < LEVELS && game.Session->SimulatedSeconds() < 3000.0) game.Frame();
      state.PauseTiming();
      if (game.Session->LevelsCompleted() < LEVELS) state.SkipWithError("the autopilot did not finish the levels");
      game.Session.reset();
      levelSyncs += gSyncs.load() - opened;
    }
    const long long beforeClose = gSyncs.load();
    engine::KeyValueStore::Instance().Close();
    closeSyncs += gSyncs.load() - beforeClose;
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["fsyncs_per_level"] = static_cast<double>(levelSyncs) / (runs * LEVELS);
  state.counters["fsyncs_opening"] = static_cast<double>(openSyncs) / runs;
  state.counters["fsyncs_closing"] = static_cast<double>(closeSyncs) / runs;
}
BENCHMARK(BM_GameFsyncsPerLevel)->Unit(benchmark::kMillisecond)->Iterations(2);

// The frames of ten levels as the autopilot plays them from a fresh save (the
// game's own frames, not the autopilot's work between them), in thread CPU
// time: the worst, the 99th percentile and the median, and where the worst
// fell; each run's first frame (the menu going away) is given on its own. The built worst case above is one stamp; this is what play meets (the
// broadphase tree's rebuild, the level end's stamps, a milestone's shots).
// BENCH_FRAME_LOG=1 prints the ten heaviest frames by index; under callgrind,
// BENCH_CG_FRAMES=<i,j,...> dumps the counts of those level frames, one file
// each (callgrind --collect-atstart=no):
//   BENCH_CG_FRAMES=812,4410 valgrind --tool=callgrind --collect-atstart=no
//     bench_game --benchmark_filter=PlayedLevel
void BM_GamePlayedLevelFrames(benchmark::State& state) {
  const char* logEnv = std::getenv("BENCH_FRAME_LOG");
  const bool log = logEnv && *logEnv && std::strcmp(logEnv, "0") != 0;
  const char* cgEnv = std::getenv("BENCH_CG_FRAMES");
  const std::string dumpList = cgEnv ? "," + std::string(cgEnv) + "," : "";
  constexpr int LEVELS = 10;
  for (auto _ : state) {
    Game game;
    if (!game.Start()) {
      state.SkipWithError("a shipped level is broken");
      return;
    }
    std::vector<std::pair<double, long long>> frames;  // CPU µs (0 for a run's first), level frame index
    frames.reserve(40000);
    double firstFrames = 0.0;
    while (game.Session->LevelsCompleted() < LEVELS && game.Session->SimulatedSeconds() < 3600.0) {
      const bool inLevel = game.Session->InLevel();
      const bool first = game.Session->FirstFrameOfRun();
      const long long index = static_cast<long long>(frames.size());
      const bool dump = inLevel && !dumpList.empty() &&
                        dumpList.find("," + std::to_string(index) + ",") != std::string::npos;
#ifdef CALLGRIND_TOGGLE_COLLECT
      if (dump) CALLGRIND_TOGGLE_COLLECT;
#endif
      const double c0 = ThreadCpuMicroseconds();
      game.Session->Frame(FRAME);
      const double cpu = ThreadCpuMicroseconds() - c0;
#ifdef CALLGRIND_TOGGLE_COLLECT
      if (dump) {
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(("level frame " + std::to_string(index)).c_str());
      }
#endif
      (void)dump;
      if (first) firstFrames = std::max(firstFrames, cpu);
      if (inLevel) frames.push_back({first ? 0.0 : cpu, index});
      game.AfterFrame();
    }
    if (game.Session->LevelsCompleted() < LEVELS || frames.empty()) {
      state.SkipWithError("the autopilot did not finish ten levels");
      return;
    }
    state.PauseTiming();
    std::vector<std::pair<double, long long>> sorted = frames;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    state.counters["level_frames"] = static_cast<double>(frames.size());
    state.counters["worst_level_frame_cpu_us"] = sorted.front().first;
    state.counters["worst_level_frame_index"] = static_cast<double>(sorted.front().second);
    state.counters["level_frame_p99_cpu_us"] = sorted[sorted.size() / 100].first;
    state.counters["level_frame_median_cpu_us"] = sorted[sorted.size() / 2].first;
    state.counters["run_first_frame_cpu_us"] = firstFrames;
    if (log)
      for (std::size_t i = 0; i < std::min<std::size_t>(10, sorted.size()); ++i)
        std::fprintf(stderr, "heavy level frame %lld cpu_us %.1f\n", sorted[i].second, sorted[i].first);
    MemoryCounters(state);
    game.Session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GamePlayedLevelFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
