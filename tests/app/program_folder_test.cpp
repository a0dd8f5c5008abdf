#include "tests/app/program_folder.h"

#include <gtest/gtest.h>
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

