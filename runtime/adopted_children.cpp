#include "runtime/adopted_children.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

// A child that ends while the program is busy elsewhere (in the event loop, for hours) is
// collected from the SIGCHLD handler. Collecting at each start instead would leave the last
// players as zombies until a next start that may never come, and waitpid(-1) or ignoring
// SIGCHLD would take the exit status of children that others wait for. The handler can reach
// nothing but a fixed table of lock-free slots, each holding a pid or 0.
namespace {

constexpr int kSlots = 256;  // far more players than ever run at once; one past that lingers
std::atomic<pid_t> children[kSlots];
static_assert(std::atomic<pid_t>::is_always_lock_free);

struct sigaction former_action;  // still runs after ours, for whoever installed it

void ReapEnded() {
  for (auto& slot : children) {
    pid_t pid = slot.load();
    if (pid == 0) continue;
    pid_t got = waitpid(pid, nullptr, WNOHANG);
    if (got == pid || (got < 0 && errno == ECHILD)) slot.compare_exchange_strong(pid, 0);
  }
}

void OnChildEnded(int signal, siginfo_t* info, void* context) {
  int saved_errno = errno;
  ReapEnded();
  errno = saved_errno;
  if (former_action.sa_flags & SA_SIGINFO)
    former_action.sa_sigaction(signal, info, context);
  else if (former_action.sa_handler != SIG_DFL && former_action.sa_handler != SIG_IGN)
    former_action.sa_handler(signal);
}

// Installed at the first adopted child, so that a process that adopts none keeps SIGCHLD as it
// was. False when SIGCHLD is ignored: the system then collects every child itself.
bool HandlerInPlace() {
  static bool installed = false;
  if (installed) return true;
  sigaction(SIGCHLD, nullptr, &former_action);
  if ((former_action.sa_flags & SA_NOCLDWAIT) ||
      (!(former_action.sa_flags & SA_SIGINFO) && former_action.sa_handler == SIG_IGN))
    return false;
  struct sigaction action {};
  action.sa_sigaction = OnChildEnded;
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&action.sa_mask);
  installed = sigaction(SIGCHLD, &action, nullptr) == 0;
  return installed;
}

}  // namespace

bool AdoptsOrphans() {
  int subreaper = 0;
  return getpid() == 1 || (prctl(PR_GET_CHILD_SUBREAPER, &subreaper) == 0 && subreaper != 0);
}

void ReapWhenEnded(pid_t child) {
  if (!HandlerInPlace()) return;
  for (auto& slot : children) {
    pid_t free = 0;
    if (slot.compare_exchange_strong(free, child)) break;
  }
  // A child that ended before it was in the table gave its signal to nobody.
  ReapEnded();
}
