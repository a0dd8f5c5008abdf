/*
 * Starts a program with posix_spawn and ends it by SIGKILL or waits for it to finish. pid_ is
 * positive only while the child still has to be waited for; KillAndReap and Wait both set it back
 * to -1, which tells the destructor that nothing is left to do. Each then also collects the
 * orphans that this process has inherited as subreaper.
 */
#include "bench/child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

std::vector<std::string> Environment(const std::string& search_path,
                                     const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // The comparison includes the equals sign, so variables whose names merely begin with PATH are
    // kept.
    if (std::strncmp(*entry, "PATH=", 5) != 0) env.emplace_back(*entry);
  }
  env.push_back("PATH=" + search_path);
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The pointers lead into the given strings, which must stay alive and unchanged until the spawn;
// the closing null marks the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

void ReapOrphans() {
  // WNOHANG ends the loop when the remaining children still run as well as when there are none. It
  // takes any ended child, so it runs only after pid_ has been waited for.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::filesystem::path& cwd,
                           const std::string& search_path, const std::vector<std::string>& args,
                           const std::vector<std::string>& extra_env) {
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  std::vector<std::string> env = Environment(search_path, extra_env);
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> envp = Pointers(env), argvp = Pointers(argv);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  // The error comes back as the return value, not through errno. The child changes folder before
  // the program is started, so a relative program path counts from cwd.
  int failed = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, argvp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0)
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
}

ChildProcess::~ChildProcess() {
  // The test matters: kill with -1 would signal every process we may reach.
  if (pid_ > 0) KillAndReap();
}

rusage ChildProcess::KillAndReap() {
  rusage usage{};
  kill(pid_, SIGKILL);
  int status = 0;
  wait4(pid_, &status, 0, &usage);
  pid_ = -1;
  ReapOrphans();
  return usage;
}

int ChildProcess::Wait() {
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  ReapOrphans();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
