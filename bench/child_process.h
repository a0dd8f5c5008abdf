// A program under measurement, started as our child and ended by us.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class ChildProcess {
 public:
  // Starts `program` with `args` in `cwd`, with our environment but `search_path` as $PATH and
  // `extra_env` ("NAME=value") added. We become the reaper of whatever it starts, so its own
  // children (the stand-in terminal) leave no zombies.
  ChildProcess(const std::filesystem::path& program, const std::filesystem::path& cwd,
               const std::string& search_path, const std::vector<std::string>& args = {},
               const std::vector<std::string>& extra_env = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // Kills the program, waits for it and gives its resource use (ru_maxrss: peak memory in kB).
  rusage KillAndReap();
  // Waits for the program to end by itself; gives its exit status, or -1 when it did not exit.
  int Wait();

 private:
  pid_t pid_ = -1;
};
