/*
 * Checks how a command line is split into words, how a program is found along PATH, and how
 * TProcess starts it. A started program is not left as a child to wait for, so it reports by
 * writing a file, for which the tests poll with a time limit; ChildrenInProcessTable then shows
 * that nothing remains under this process. Tests that need a process unable to fork, or one that
 * adopts orphans, change a forked child instead, as the test program would keep such a state for
 * the tests after it.
 */
#include "runtime/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "runtime/exceptions.h"
#include "tests/runtime/scratch.h"

namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandLine, SplitsAtSeparatorsAndGroupsQuotes) {
  // Space, backspace and newline separate words; tab and carriage return do not. A quote holds
  // separators together, also in mid-word, but is removed only where a word begins and ends with
  // the same kind: "b c" becomes b c, while a"b c"d stays as it is. An unclosed quote takes the
  // rest of the line and is kept. Words left empty, as from "" or '', are dropped.
  const std::pair<std::string, Words> cases[] = {
      {"konsole --background-mode -e /usr/bin/play /opt/g/VimeloMusik.mp3",
       {"konsole", "--background-mode", "-e", "/usr/bin/play", "/opt/g/VimeloMusik.mp3"}},
      {"konsole --background-mode -e killall play",
       {"konsole", "--background-mode", "-e", "killall", "play"}},
      {"  a   b  ", {"a", "b"}},
      {"a\bb\nc \b\n d", {"a", "b", "c", "d"}},
      {"a\tb\rc", {"a\tb\rc"}},
      {"a \"b c\" d", {"a", "b c", "d"}},
      {"a 'b c' d", {"a", "b c", "d"}},
      {"\"it's\" 'say \"hi\"'", {"it's", "say \"hi\""}},
      {"a\"b c\"d", {"a\"b c\"d"}},
      {"x\"a\nb\"y z", {"x\"a\nb\"y", "z"}},
      {"\"a\"b\"", {"a\"b"}},
      {"'a\" b", {"'a\" b"}},
      {"\"unclosed rest of line", {"\"unclosed rest of line"}},
      {"\" '", {"\" '"}},
      {"\"", {"\""}},
      {"\"\" '' x", {"x"}},
      {"/my*folder/VimeloMusik.mp3", {"/my*folder/VimeloMusik.mp3"}},
      {"", {}},
      {" \b\n ", {}},
  };
  for (const auto& [line, words] : cases)
    EXPECT_EQ(SplitCommandLine(line), words) << testing::PrintToString(line);
}

class ProcessTest : public ::testing::Test {
 protected:
  // PATH belongs to the whole process, so it is saved here and put back even after a failed
  // assertion.
  void SetUp() override {
    const char* path = std::getenv("PATH");
    former_path_ = path ? path : "";
  }
  void TearDown() override { setenv("PATH", former_path_.c_str(), 1); }

  // Waits for a file that the started program writes; a program that never starts fails the
  // test instead of hanging it.
  std::string WaitForFile(const std::string& path) {
    // At most 1000 waits of 10 ms, about ten seconds; a file that never comes then reads as an
    // empty string.
    for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadBytes(path);
  }

  ScratchFolder folder;
  std::string former_path_;
};

TEST_F(ProcessTest, FindsANameAsItIsElseAlongThePath) {
  std::filesystem::create_directories(folder / "empty");
  std::filesystem::create_directories(folder / "first");
  std::filesystem::create_directories(folder / "second");
  WriteBytes(folder / "first/tool", "#!/bin/sh\n", 0755);
  WriteBytes(folder / "second/tool", "#!/bin/sh\n", 0755);
  WriteBytes(folder / "second/other", "#!/bin/sh\n", 0755);
  // Four entries: a folder without the tool, an empty one, "first" with a closing slash, and
  // "second". The tool is in the last two, so the earlier one must win, and its slash must not be
  // doubled in the result.
  std::string path = folder / "empty" + "::" + folder / "first" + "/:" + folder / "second";
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(FindExecutable("tool"), folder / "first/tool");
  EXPECT_EQ(FindExecutable("other"), folder / "second/other");
  EXPECT_EQ(FindExecutable(folder / "second/tool"), folder / "second/tool");
  EXPECT_EQ(FindExecutable("missing"), "");
  EXPECT_EQ(FindExecutable(""), "");
  // Without PATH nothing is found; no default search path steps in.
  unsetenv("PATH");
  EXPECT_EQ(FindExecutable("tool"), "");
}

// Returns an empty string when Execute throws no EProcess, so a start that succeeds by mistake
// fails the comparison with the expected message.
std::string MessageOf(TProcess& process) {
  try {
    process.Execute();
  } catch (const EProcess& e) {
    return e.Message();
  }
  return "";
}

TEST_F(ProcessTest, ReportsWhatCannotBeStarted) {
  // An empty folder as the whole PATH, so that a konsole installed on this machine is not found.
  setenv("PATH", folder.Path().c_str(), 1);
  const std::pair<std::string, std::string> cases[] = {
      {"", "Cannot execute empty command-line"},
      {" \b\n", "Cannot execute empty command-line"},
      {"'' \"\"", "Cannot execute empty command-line"},
      {"konsole --background-mode -e killall play", "Executable not found: \"konsole\""},
      {"\"no such\" program", "Executable not found: \"no such\""},
  };
  for (const auto& [line, message] : cases) {
    TProcess process;
    process.CommandLine = line;
    EXPECT_EQ(MessageOf(process), message) << line;
  }
  TProcess process;
  // Executable is one name, space included; it is not split as a command line is.
  process.Executable = folder / "missing player";
  EXPECT_EQ(MessageOf(process), "Executable not found: \"" + folder / "missing player" + "\"");
}

// Makes every way of creating a process fail as when the system has no room for one.
void ForbidForking() {
  std::vector<sock_filter> filter{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr))};
  for (long call : {SYS_clone, SYS_clone3, SYS_fork, SYS_vfork}) {
    // Jump distances count from the next instruction: on a match 0 goes on to the error return
    // below, otherwise 1 steps over it to the next comparison. A call that matches none reaches
    // the final allow.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call), 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  // The kernel demands this promise before a process without privileges may install a filter. A
  // filter cannot be taken off again, so this function belongs in a forked child.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
    std::abort();
}

TEST_F(ProcessTest, ReportsAFailedFork) {
  std::string message = InChild([] {
    ForbidForking();
    TProcess process;
    process.CommandLine = "/bin/true";
    return MessageOf(process);
  });
  EXPECT_EQ(message, "Failed to Fork process");
}

// The program writes its words, then waits on a pipe until the test lets it go: Execute has
// to come back while it still runs.
TEST_F(ProcessTest, StartsTheProgramWithItsWordsAndLeavesNoChild) {
  std::string out = folder / "words";
  std::string fifo = folder / "go";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  TProcess process;
  // For the splitter the script is one single-quoted word, so its double quotes are left for sh.
  // The words after it become $0 and $@, parted by a space, a backspace and a newline. The output
  // is renamed from .tmp once complete, so whoever waits for the final name reads it whole.
  process.CommandLine = "sh -c 'printf \"[%s]\\n\" \"$0\" \"$@\" >" + out + ".tmp && mv " + out +
                        ".tmp " + out + " && read line <" + fifo + " && echo done >" + out +
                        ".done' zero \"a  b\"\b'c\"d'\nlast";
  setenv("PATH", "/usr/bin:/bin", 1);
  process.Execute();
  // The program is still held up by the pipe here, so it is alive and yet no child of this
  // process.
  EXPECT_TRUE(ChildrenInProcessTable().empty());
  EXPECT_EQ(WaitForFile(out), "[zero]\n[a  b]\n[c\"d]\n[last]\n");

  int go = -1;
  for (int i = 0; i < 1000 && go < 0; ++i) {
    // Without blocking, this open fails until a reader has the pipe open, hence the retries; a
    // blocking open would hang if the program had died.
    go = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (go < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GE(go, 0);
  ASSERT_EQ(write(go, "\n", 1), 1);
  close(go);
  EXPECT_EQ(WaitForFile(out + ".done"), "done\n");
  EXPECT_TRUE(ChildrenInProcessTable().empty());
}

TEST_F(ProcessTest, HandsExecutableAndParametersOverUnsplit) {
  std::string out = folder / "words";
  TProcess process;
  process.Executable = "/bin/sh";
  // The last parameter is empty and must arrive as "[]"; in a command line it would have been
  // dropped.
  process.Parameters = {
      "-c", "printf '[%s]\\n' \"$0\" \"$@\" >" + out + ".tmp && mv " + out + ".tmp " + out, "zero",
      "/my folder/it's \"Musik\".mp3", ""};
  process.Execute();
  EXPECT_EQ(WaitForFile(out), "[zero]\n[/my folder/it's \"Musik\".mp3]\n[]\n");
  EXPECT_TRUE(ChildrenInProcessTable().empty());
}

TEST_F(ProcessTest, AProgramThatCannotRunIsNotReported) {
  WriteBytes(folder / "not-a-program", "plain text", 0644);
  ASSERT_EQ(mkdir((folder / "a-folder").c_str(), 0755), 0);
  // Both paths exist, so neither counts as not found. It is the system that refuses to run them,
  // and Execute does not pass that on.
  for (const auto& name : {folder / "not-a-program", folder / "a-folder"}) {
    TProcess process;
    process.CommandLine = name + " argument";
    EXPECT_NO_THROW(process.Execute());
  }
  EXPECT_TRUE(ChildrenInProcessTable().empty());
}

// Run by a process to which the children of its ended children are handed: a few players that
// end at once, one that ends only once Execute is long back, and a child of the process's own,
// whose exit status must stay its own to collect. Tells what is left once all have ended.
std::string WhatAdoptedPlayersLeave(const std::string& fifo) {
  int own_pipe[2];
  if (pipe(own_pipe) != 0) return "no pipe";
  pid_t own = fork();
  if (own == 0) {
    char c;
    // The child must close its own copy of the write end, or the read below would never see the
    // end of the pipe.
    close(own_pipe[1]);
    while (read(own_pipe[0], &c, 1) < 0 && errno == EINTR) {
    }
    _exit(7);
  }
  close(own_pipe[0]);

  for (int i = 0; i < 3; ++i) {
    TProcess player;
    player.Executable = "/bin/true";
    player.Execute();
  }
  if (mkfifo(fifo.c_str(), 0600) != 0) return "no fifo";
  TProcess waiting;
  waiting.Executable = "/bin/sh";
  waiting.Parameters = {"-c", "read line <" + fifo};
  waiting.Execute();
  int go = -1;
  for (int i = 0; i < 1000 && go < 0; ++i) {
    go = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (go < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (go < 0 || write(go, "\n", 1) != 1) return "the waiting player never listened";
  close(go);
  // Lets the process's own child read the end of the pipe and leave with 7, now that the players
  // have been let go.
  close(own_pipe[1]);

  const std::vector<pid_t> only_own{own};
  // An ended child stays in the table until it is waited for, so the own child is listed whether
  // it runs or not. The list equals {own} just when every adopted player has been collected; the
  // wait for that lasts about five seconds at most.
  for (int i = 0; i < 500 && ChildrenInProcessTable() != only_own; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  int status = 0;
  pid_t got;
  // Succeeds only if nobody has collected this child before: a cleanup that waited for any child
  // at all would have taken the status, and the answer would be "own child's end lost".
  while ((got = waitpid(own, &status, 0)) < 0 && errno == EINTR) {
  }
  const std::string own_end = got == own && WIFEXITED(status)
                                  ? "own child ended with " + std::to_string(WEXITSTATUS(status))
                                  : "own child's end lost";
  return std::to_string(ChildrenInProcessTable().size()) + " left, " + own_end;
}

const std::string kNoNamespace = "no right to make a PID namespace";

TEST_F(ProcessTest, PlayersHandedBackToUsLeaveNoZombies) {
  const std::string clean = "0 left, own child ended with 7";
  EXPECT_EQ(InChild([&] {
              // Orphaned descendants are now handed to this process instead of to the system's
              // first one.
              if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return std::string("no subreaper");
              return WhatAdoptedPlayersLeave(folder / "go-subreaper");
            }),
            clean)
      << "as a child subreaper";

  // As a container's first process: the child forked after unshare is PID 1 of the new
  // namespace, with a /proc of its own.
  std::string first = InChild([&] {
    if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) return kNoNamespace;
    return InChild([&] {
      if (getpid() != 1) return std::string("not the first process");
      // Made private first, so that the new /proc does not spread to the mounts outside. It is
      // needed because ChildrenInProcessTable compares the parents listed there with getpid(),
      // which is 1 in here.
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("proc", "/proc", "proc", 0, nullptr) != 0)
        return kNoNamespace;
      return WhatAdoptedPlayersLeave(folder / "go-first");
    });
  });
  if (first == kNoNamespace) GTEST_SKIP() << "no right to make a PID namespace here";
  EXPECT_EQ(first, clean) << "as the first process of a PID namespace";
}

}  // namespace
