#include "runtime/halt.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

std::vector<std::function<void()>>& ExitProcs() {
  static std::vector<std::function<void()>> procs;
  return procs;
}

}  // namespace

void AddExitProc(std::function<void()> proc) {
  ExitProcs().push_back(std::move(proc));
}

// Each procedure leaves the list before it runs, so none runs twice, and one that a
// procedure adds still runs.
void RunExitProcs() {
  auto& procs = ExitProcs();
  while (!procs.empty()) {
    std::function<void()> proc = std::move(procs.back());
    procs.pop_back();
    proc();
  }
}

void Halt(int exit_code) {
  RunExitProcs();
  std::fflush(nullptr);
  std::exit(exit_code);
}
