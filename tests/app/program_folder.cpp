#include "tests/app/program_folder.h"

#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRootVar = "VIMELO_TEST_ROOT";

std::string Root() {
  return std::getenv(kRootVar);
}
std::string BinDir() {
  return Root() + "bin/";
}
// The stand-in writes where its environment says, which it took from us when it was started.
std::string LogPath() {
  return std::getenv("VIMELO_KONSOLE_LOG");
}

// A stand-in that an earlier test started may record its call only after that test has ended;
// with a log for each test, that call never counts in a later one. The log is named after the
// test, so that a death test's child, which runs the same test afresh, records in its log too.
void StartNewLog() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "none";
  std::replace(name.begin(), name.end(), '/', '_');
  setenv("VIMELO_KONSOLE_LOG", (Root() + "konsole-" + name + ".log").c_str(), 1);
}

void WriteStandInKonsole() {
  const std::string path = BinDir() + "konsole";
  // The whole record goes out in one write, so that records of stand-ins that run side by side
  // never interleave.
  std::ofstream(path) << "#!/bin/sh\n"
                         "r=''; for a in \"$@\"; do r=\"$r[$a]\"; done\n"
                         "printf '%s\\n' \"$r\" >> \"$VIMELO_KONSOLE_LOG\"\n";
  chmod(path.c_str(), 0755);
}

// Runs before main: copies the binary into a fresh program folder and runs it from there,
// then removes everything that the run left behind.
[[gnu::constructor]] void Relocate() {
  if (std::getenv(kRootVar)) return;
  char tmpl[] = "/tmp/vimelo-app-XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  const std::string root = std::string(tmpl) + "/";
  const std::string dir = root + "Programm Ordner/";
  fs::create_directories(dir);
  fs::create_directories(root + "bin");
  const std::string exe = dir + fs::read_symlink("/proc/self/exe").filename().string();
  fs::copy_file("/proc/self/exe", exe);
  chmod(exe.c_str(), 0755);
  setenv(kRootVar, root.c_str(), 1);
  setenv("VIMELO_KONSOLE_LOG", (root + "konsole-0.log").c_str(), 1);
  const std::string path = root + "bin:" + std::getenv("PATH");
  setenv("PATH", path.c_str(), 1);
  WriteStandInKonsole();

  std::ifstream cmdline("/proc/self/cmdline");
  std::vector<std::string> args;
  for (std::string a; std::getline(cmdline, a, '\0');) args.push_back(a);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (std::size_t i = 1; i < args.size(); ++i) argv.push_back(args[i].data());
  argv.push_back(nullptr);

  pid_t child = fork();
  if (child == 0) {
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

}  // namespace

namespace program_folder {

std::string Dir() {
  return Root() + "Programm Ordner/";
}
std::string Path(const std::string& name) {
  return Dir() + name;
}

void Clear() {
  std::error_code ignored;
  for (const char* name : {"VimeloBild.jpg", "VimeloText.txt", "VimeloMusik.mp3"}) {
    fs::remove_all(Path(name), ignored);
  }
  fs::remove(LogPath(), ignored);
  StartNewLog();
  RestoreKonsole();
}

void WriteJpeg(const std::string& path, int width, int height) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  gdk_pixbuf_fill(pixbuf, 0x3366ccff);
  gdk_pixbuf_save(pixbuf, path.c_str(), "jpeg", nullptr, "quality", "90", nullptr);
  g_object_unref(pixbuf);
}

std::vector<std::vector<std::string>> KonsoleCalls() {
  std::vector<std::vector<std::string>> calls;
  std::ifstream log(LogPath(), std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // A record counts once its line end is there: what follows the last one is still being written.
  for (std::size_t from = 0, to; (to = all.find('\n', from)) != std::string::npos; from = to + 1) {
    const std::string line = all.substr(from, to - from);
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
      std::size_t end = line.find("][", at);
      if (end == std::string::npos) end = line.size() - 1;
      words.push_back(line.substr(at + 1, end - at - 1));
      at = end + 1;
    }
    calls.push_back(words);
  }
  return calls;
}

bool WaitForKonsoleCalls(std::size_t n) {
  for (int i = 0; i < 500; ++i) {
    if (KonsoleCalls().size() >= n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Any entry named konsole counts as found, so hiding means a PATH that holds none.
void HideKonsole() {
  if (!std::getenv("VIMELO_SAVED_PATH")) setenv("VIMELO_SAVED_PATH", std::getenv("PATH"), 1);
  setenv("PATH", (Root() + "nothing").c_str(), 1);
}

void RestoreKonsole() {
  if (const char* saved = std::getenv("VIMELO_SAVED_PATH")) {
    setenv("PATH", saved, 1);
    unsetenv("VIMELO_SAVED_PATH");
  }
}

}  // namespace program_folder
