/*
 * Checks that ReplacementFile writes into a file without a name and that the target changes only
 * at Commit. The tests go through Open, Write and Commit, or are killed before the last, and then
 * compare the folder's names and the target's content. They are skipped where the file system
 * offers no unnamed files.
 */
#include "runtime/replacement_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

#include "tests/runtime/scratch.h"

namespace {

bool OffersUnnamedFiles(const std::string& folder) {
  // O_TMPFILE takes the folder's path; the file made has no name and is gone once closed.
  int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// A greeting folder is zipped and sent as it is, so a half-made file must never have a name
// in it.
class ReplacementFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OffersUnnamedFiles(folder.Path())) GTEST_SKIP() << "no unnamed files on this file system";
  }

  ScratchFolder folder;
  std::string target = folder / "VimeloText.txt";
};

TEST_F(ReplacementFileTest, AWriteHasNoNameInTheFolderUntilItIsCommitted) {
  for (bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "replacing" : "creating");
    // Removes what the first round committed, so that the second one really creates the file.
    unlink(target.c_str());
    if (exists) WriteBytes(target, "   former\n");
    ReplacementFile file;
    ASSERT_EQ(file.Open(target), 0);
    ASSERT_EQ(file.Write("   Hallo\n", 9), 0);
    EXPECT_EQ(folder.Names(),
              exists ? std::vector<std::string>{"VimeloText.txt"} : std::vector<std::string>{});
    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(ReadBytes(target), "   Hallo\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"VimeloText.txt"});
  }
}

TEST_F(ReplacementFileTest, AWriteKilledBeforeCommitLeavesOnlyTheFormerFile) {
  WriteBytes(target, "   former\n");
  std::string answer = InChild([&] {
    ReplacementFile file;
    if (file.Open(target) != 0 || file.Write("   Hal", 6) != 0) return std::string("not written");
    // SIGKILL cannot be caught, so no destructor tidies up and no answer is sent: InChild returns
    // an empty string.
    kill(getpid(), SIGKILL);
    return std::string("not killed");
  });
  EXPECT_EQ(answer, "");
  EXPECT_EQ(ReadBytes(target), "   former\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"VimeloText.txt"});
}

}  // namespace
