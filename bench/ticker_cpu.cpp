// The running ticker seen from outside: the CPU that Vimelo uses while its ticker runs a long
// greeting through the status bar, as % of one core. Goal: under 0.3 % of one core.
//
// The run starts a few seconds after the window's first paint, so that start-up work is not
// counted, and lasts VIMELO_BENCH_SECONDS (default 60 s). The redraws of the window are counted
// on the way, to show that the ticker really ran. Needs an X display with a window manager: run
// under tools/with-x.sh. Memory over many steps is measured in-process (ticker_memory.cpp).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench/child_process.h"
#include "bench/program_folder.h"
#include "bench/x_watch.h"

namespace fs = std::filesystem;

namespace {

constexpr char kVimeloTitle[] = "Vimelorand (Vimelo)";
constexpr double kStep = 0.3;  // seconds between two ticker steps
constexpr auto kSettle = std::chrono::seconds(3);

double RunSeconds() {
  const char* value = std::getenv("VIMELO_BENCH_SECONDS");
  double run = value != nullptr ? std::atof(value) : 0;
  return run > 0 ? run : 60;
}

// Longer than any panel, so that every step brings in a new byte and redraws the panel.
std::string LongGreeting() {
  std::string text;
  while (text.size() < 4000) {
    text += "   Herzliche Gruesse und alles Gute zum Geburtstag, von allen hier im Haus!";
  }
  return text;
}

// CPU time of all the process's threads, in seconds: from /proc/PID/stat (utime + stime, in
// clock ticks) and, finer, from each thread's schedstat (nanoseconds on a CPU).
struct CpuTime {
  double stat = 0;
  double sched = 0;
};

CpuTime ReadCpu(pid_t pid) {
  CpuTime cpu;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream stat(proc + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(all.substr(all.rfind(')') + 2));  // fields from the state (3) on
  std::string field;
  long long utime = 0, stime = 0;
  for (int index = 3; fields >> field && index <= 15; ++index) {
    if (index == 14) utime = std::stoll(field);
    if (index == 15) stime = std::stoll(field);
  }
  cpu.stat = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::error_code error;
  for (const auto& task : fs::directory_iterator(proc + "/task", error)) {
    std::ifstream sched(task.path() / "schedstat");
    long long on_cpu_ns = 0;
    if (sched >> on_cpu_ns) cpu.sched += static_cast<double>(on_cpu_ns) / 1e9;
  }
  return cpu;
}

void BM_TickerCpu(benchmark::State& state) {
  ProgramFolder folder(VIMELO_PROGRAM, LongGreeting());
  const auto run =
      std::chrono::duration_cast<BenchClock::duration>(std::chrono::duration<double>(RunSeconds()));
  for (auto _ : state) {
    XWatch watch;
    auto start = BenchClock::now();
    ChildProcess child(folder.Program(), folder.Dir(), folder.SearchPath());
    auto paint = watch.AwaitFirstPaint(kVimeloTitle, start + std::chrono::seconds(10));
    if (!paint) {
      state.SkipWithError("the main window never showed (does Vimelo start?)");
      break;
    }
    watch.CountDrawBursts(paint->window, paint->drawn + kSettle);
    CpuTime before = ReadCpu(child.Pid());
    auto from = BenchClock::now();
    int redraws = watch.CountDrawBursts(paint->window, from + run);
    CpuTime after = ReadCpu(child.Pid());
    double measured = std::chrono::duration<double>(BenchClock::now() - from).count();
    child.KillAndReap();
    state.SetIterationTime(measured);

    double cpu_pct = 100 * (after.stat - before.stat) / measured;
    double sched_pct = 100 * (after.sched - before.sched) / measured;
    state.counters["cpu_pct"] = cpu_pct;
    state.counters["cpu_pct_sched"] = sched_pct;
    state.counters["redraws_per_s"] = redraws / measured;
    std::printf(
        "ticker: CPU %.3f %% of one core over %.0f s (schedstat %.3f %%; goal < 0.3 %%), "
        "%.2f redraws/s (%.2f steps/s expected)\n",
        cpu_pct, measured, sched_pct, redraws / measured, 1 / kStep);
    if (redraws < measured / kStep / 2) state.SkipWithError("the ticker did not run");
  }
}

}  // namespace

BENCHMARK(BM_TickerCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
