#include "tests/app/program_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace pf = program_folder;

// The tests read the stand-in's records while a stand-in that the program started may still be
// writing one: a call counts only once its record is whole, and never as one with fewer words.
TEST(StandInKonsole, GivesWholeCallsOnlyWhileOneIsStillBeingWritten) {
  pf::Clear();
  ASSERT_EQ(std::system("konsole --background-mode -e /usr/bin/play '/a b/VimeloMusik.mp3'"), 0);
  const std::vector<std::string> play = {"--background-mode", "-e", "/usr/bin/play",
                                         "/a b/VimeloMusik.mp3"};
  std::ofstream(std::getenv("VIMELO_KONSOLE_LOG"), std::ios::app)
      << "[--background-mode][-e][/usr/bin/play]";
  EXPECT_EQ(pf::KonsoleCalls(), std::vector<std::vector<std::string>>{play});
  pf::Clear();
}

// A stand-in started by one test may record its call only after the next test has begun: that
// call must not count there.
TEST(StandInKonsole, ACallRecordedAfterTheNextTestBeganIsNotCountedThere) {
  pf::Clear();
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t late = fork();
  if (late == 0) {
    char byte;
    close(go[1]);
    if (read(go[0], &byte, 1) != 1) _exit(1);
    execlp("konsole", "konsole", "--background-mode", "-e", "killall", "play", nullptr);
    _exit(127);
  }
  close(go[0]);
  pf::Clear();  // the next test begins
  ASSERT_EQ(write(go[1], "x", 1), 1);
  close(go[1]);
  int status = 0;
  waitpid(late, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(pf::KonsoleCalls().empty());
  pf::Clear();
}
