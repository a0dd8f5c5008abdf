// Start-up: time from process start to the main window's first paint, and the peak memory of
// each, for Vimelo against a yardstick that does the same start-up work straight in GTK 2
// (bench/greeting_yardstick.cpp), all started in turn in the same run from the same program
// folder. Goal: Vimelo within 1.10x of the yardstick's time and at most 2 MB above its peak
// memory. Beside them, a bare GTK 2 window of the same size, alone and with the key-help line
// in a status bar, shows what the toolkit alone costs and how much of it is setting up fonts,
// which any window that shows text pays.
//
// VIMELO_BENCH_REPS sets the number of rounds (default 40). Needs an X display with a window
// manager: run under tools/with-x.sh. The first paint is seen from outside (bench/x_watch.cpp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "bench/child_process.h"
#include "bench/program_folder.h"
#include "bench/x_watch.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;

namespace {

constexpr char kVimeloTitle[] = "Vimelorand (Vimelo)";
constexpr char kYardstickTitle[] = "Vimelo yardstick (bench)";
constexpr char kBareTitle[] = "Bare GTK window (bench)";
constexpr double kTimeGoal = 1.10;
constexpr double kMemoryGoalKb = 2000;
constexpr int kWarmUps = 2;  // fill the page cache and font caches before we count
constexpr int kRetries = 3;  // a start whose first Expose we could have missed is run again
constexpr int kPause = 100;  // ms for the window manager to forget the last window

int Repetitions() {
  const char* reps = std::getenv("VIMELO_BENCH_REPS");
  int value = reps != nullptr ? std::atoi(reps) : 0;
  return value > 0 ? value : 40;
}

double Ms(BenchClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Sample {
  double exposed_ms;
  double drawn_ms;
  double maxrss_kb;
};

struct Contender {
  const char* name;
  fs::path program;
  std::vector<std::string> args;
  const char* title;
  std::vector<Sample> samples;
};

std::optional<Sample> StartOnce(const Contender& who, const ProgramFolder& folder) {
  XWatch watch;
  auto start = BenchClock::now();
  ChildProcess child(who.program, folder.Dir(), folder.SearchPath(), who.args);
  auto paint = watch.AwaitFirstPaint(who.title, start + std::chrono::seconds(10));
  rusage usage = child.KillAndReap();
  std::this_thread::sleep_for(milliseconds(kPause));
  if (!paint) return std::nullopt;
  return Sample{Ms(paint->exposed - start), Ms(paint->drawn - start),
                static_cast<double>(usage.ru_maxrss)};
}

std::optional<Sample> StartWithRetries(const Contender& who, const ProgramFolder& folder,
                                       int& missed) {
  for (int attempt = 0; attempt < kRetries; ++attempt) {
    if (auto sample = StartOnce(who, folder)) return sample;
    ++missed;
  }
  return std::nullopt;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MedianOf(const std::vector<Sample>& samples, double Sample::*field) {
  std::vector<double> values;
  for (const auto& s : samples) values.push_back(s.*field);
  return Median(values);
}

void BM_StartupToFirstPaint(benchmark::State& state) {
  ProgramFolder folder(VIMELO_PROGRAM, "   Herzliche Gruesse zum Geburtstag!");
  fs::copy_file(BARE_WINDOW_PROGRAM, folder.Dir() / "bare_window");
  fs::copy_file(YARDSTICK_PROGRAM, folder.Dir() / "greeting_yardstick");
  std::vector<Contender> contenders = {
      {"vimelo", folder.Program(), {}, kVimeloTitle, {}},
      {"yardstick", folder.Dir() / "greeting_yardstick", {}, kYardstickTitle, {}},
      {"bare", folder.Dir() / "bare_window", {}, kBareTitle, {}},
      {"bare_text", folder.Dir() / "bare_window", {"--status-bar"}, kBareTitle, {}},
  };
  int missed = 0;
  for (int i = 0; i < kWarmUps; ++i)
    for (const Contender& who : contenders) StartWithRetries(who, folder, missed);
  missed = 0;
  std::size_t turn = 0;
  for (auto _ : state) {
    // Each round starts them in a turned order, so that none always goes first.
    for (std::size_t k = 0; k < contenders.size(); ++k) {
      Contender& who = contenders[(turn + k) % contenders.size()];
      auto sample = StartWithRetries(who, folder, missed);
      if (!sample) {
        state.SkipWithError("a window never showed (does Vimelo start and show its window?)");
        return;
      }
      who.samples.push_back(*sample);
    }
    ++turn;
    state.SetIterationTime(contenders[0].samples.back().drawn_ms / 1000);
  }
  std::vector<double> drawn, peak;
  for (const Contender& who : contenders) {
    drawn.push_back(MedianOf(who.samples, &Sample::drawn_ms));
    peak.push_back(MedianOf(who.samples, &Sample::maxrss_kb));
    state.counters[std::string(who.name) + "_ms"] = drawn.back();
    state.counters[std::string(who.name) + "_maxrss_kB"] = peak.back();
  }
  double ratio = drawn[0] / drawn[1], extra_kb = peak[0] - peak[1];
  state.counters["ratio"] = ratio;
  state.counters["extra_kB"] = extra_kb;
  state.counters["missed"] = missed;
  std::printf(
      "start-up to first paint, median of %zu rounds: Vimelo %.1f ms / %.0f kB peak, yardstick "
      "%.1f ms / %.0f kB: ratio %.3f (goal <= %.2f, %s), %+.0f kB (goal <= %.0f, %s); bare "
      "window %.1f ms / %.0f kB, with a status bar line %.1f ms / %.0f kB\n",
      contenders[0].samples.size(), drawn[0], peak[0], drawn[1], peak[1], ratio, kTimeGoal,
      ratio <= kTimeGoal ? "met" : "not met", extra_kb, kMemoryGoalKb,
      extra_kb <= kMemoryGoalKb ? "met" : "not met", drawn[2], peak[2], drawn[3], peak[3]);
}

}  // namespace

BENCHMARK(BM_StartupToFirstPaint)
    ->Iterations(Repetitions())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
