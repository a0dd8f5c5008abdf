// The ticker's memory over a long run: the heap in use and the resident memory of a greeting
// window after 100 ticker steps (and 1,000) against after 10,000. Goal: no growth.
//
// 10,000 steps take 50 minutes at the timer's 300 ms, so the steps are run in-process: the
// greeting window is created as start-up creates it, shown, its timer switched off, and
// TimerTimer called directly, each step followed by the redraw that it queued. The binary
// first copies itself into a program folder of its own and runs from there, so that the
// greeting files beside "the executable" are the benchmark's. Needs an X display.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/unit1.h"
#include "app/unit2.h"
#include "bench/child_process.h"
#include "bench/program_folder.h"
#include "components/application.h"
#include "components/timer.h"

namespace fs = std::filesystem;

namespace {

constexpr char kInFolder[] = "VIMELO_BENCH_IN_FOLDER";
constexpr int kEarlySteps = 100;
// Caches of the toolkit fill during the first few hundred steps; from then on the heap only
// wobbles by a few kB. The reading at 1,000 steps tells such filling from a leak.
constexpr int kWarmSteps = 1000;
constexpr int kSteps = 10000;

struct Memory {
  double heap_kb = 0;  // bytes handed out by malloc, in kB, mapped blocks included
  double rss_kb = 0;
};

Memory ReadMemory() {
  Memory m;
  struct mallinfo2 info = mallinfo2();
  m.heap_kb = static_cast<double>(info.uordblks + info.hblkhd) / 1024;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) m.rss_kb = std::atof(line.c_str() + 6);
  return m;
}

void Pump() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void PumpFor(std::chrono::milliseconds span) {
  auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) {
    Pump();
    g_usleep(5000);
  }
}

void BM_TickerSteps(benchmark::State& state) {
  Memory early, warm, late;
  int steps = 0;
  for (auto _ : state) {
    FormVimelo->TimerTimer(FormVimelo->Timer);
    Pump();
    ++steps;
    if (steps == kEarlySteps) early = ReadMemory();
    if (steps == kWarmSteps) warm = ReadMemory();
  }
  late = ReadMemory();
  state.counters["heap_kB_at_100"] = early.heap_kb;
  state.counters["heap_kB_at_1000"] = warm.heap_kb;
  state.counters["heap_kB_at_10000"] = late.heap_kb;
  state.counters["rss_kB_at_100"] = early.rss_kb;
  state.counters["rss_kB_at_10000"] = late.rss_kb;
  std::printf(
      "ticker memory: heap in use %.1f kB after %d steps, %.1f kB after %d, %.1f kB after "
      "%d (growth %+.1f kB from %d, %+.1f kB from %d); resident %.0f kB after %d, %.0f kB "
      "after %d (growth %+.0f kB); goal: no growth\n",
      early.heap_kb, kEarlySteps, warm.heap_kb, kWarmSteps, late.heap_kb, steps,
      late.heap_kb - early.heap_kb, kEarlySteps, late.heap_kb - warm.heap_kb, kWarmSteps,
      early.rss_kb, kEarlySteps, late.rss_kb, steps, late.rss_kb - early.rss_kb);
}

BENCHMARK(BM_TickerSteps)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

// Runs this binary again from a program folder of its own and gives its exit status.
int RunInProgramFolder(int argc, char** argv) {
  ProgramFolder folder(fs::read_symlink("/proc/self/exe"),
                       "   Herzliche Gruesse und alles Gute zum Geburtstag, von allen hier!");
  ChildProcess child(folder.Program(), folder.Dir(), folder.SearchPath(),
                     std::vector<std::string>(argv + 1, argv + argc),
                     {std::string(kInFolder) + "=1"});
  return child.Wait();
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv(kInFolder) == nullptr) return RunInProgramFolder(argc, argv);
  benchmark::Initialize(&argc, argv);
  Application->Initialize();
  Application->CreateForm(FormVimelo);
  Application->CreateForm(FormHilfeLizenz);
  if (!FormVimelo->Timer->Enabled()) {
    std::fprintf(stderr, "the greeting window's creation did not run to its end\n");
    return 1;
  }
  FormVimelo->Timer->SetEnabled(false);
  FormVimelo->Show();
  PumpFor(std::chrono::milliseconds(500));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
