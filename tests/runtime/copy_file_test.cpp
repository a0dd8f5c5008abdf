/*
 * Checks CopyFile on real files: it either gives the destination the whole source and returns
 * true, or returns false and leaves the former content alone. The tests write both files, copy,
 * and read back bytes, permissions and the folder's names, the last to show that no helper file
 * stays behind. The failures part way through run in a forked child, because a file size limit or
 * a full file system would otherwise hit the test program as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/file_ops.h"
#include "tests/runtime/scratch.h"

namespace {

// Every byte value, more than a few 1024-byte blocks, not a whole number of them.
std::string Music() {
  std::string bytes;
  // 7 shares no factor with 256, so 256 steps pass through every value once: 0, 7, ... 252, then
  // 259 - 256 = 3. The 5000 bytes are four blocks of 1024 and 904 more.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7) % 256);
  return bytes;
}

class CopyFileTest : public ::testing::Test {
 protected:
  // Must stay the first member: the two paths below are built from it.
  ScratchFolder folder;
  std::string source = folder / "chosen.mp3";
  std::string destination = folder / "VimeloMusik.mp3";
};

TEST_F(CopyFileTest, CopiesEveryByte) {
  WriteBytes(source, Music());
  WriteBytes(destination, "former, longer than nothing");
  EXPECT_TRUE(CopyFile(source, destination));
  EXPECT_EQ(ReadBytes(destination), Music());
  EXPECT_EQ(ReadBytes(source), Music());

  // An empty source is a valid one: it has to empty the 5000 bytes left by the first copy.
  WriteBytes(source, "");
  EXPECT_TRUE(CopyFile(source, destination));
  EXPECT_EQ(ReadBytes(destination), "");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"VimeloMusik.mp3", "chosen.mp3"}));
}

TEST_F(CopyFileTest, KeepsAnExistingFilesPermissionsAndGivesANewOneTheUmasks) {
  WriteBytes(source, Music(), 0600);
  WriteBytes(destination, "former", 0640);
  EXPECT_TRUE(CopyFile(source, destination));
  EXPECT_EQ(ModeOf(destination), 0640u);

  // The umask belongs to the whole process, so it is put back before any check. 0666 without 002
  // gives 0664; the source's 0600 is not passed on.
  mode_t former = umask(002);
  bool copied = CopyFile(source, folder / "fresh.mp3");
  umask(former);
  EXPECT_TRUE(copied);
  EXPECT_EQ(ModeOf(folder / "fresh.mp3"), 0664u);
}

TEST_F(CopyFileTest, OntoItselfByAnyPathKeepsEveryByte) {
  WriteBytes(destination, Music());
  ASSERT_EQ(symlink(destination.c_str(), (folder / "link").c_str()), 0);
  ASSERT_EQ(link(destination.c_str(), (folder / "hard").c_str()), 0);
  // Five names for one file. Comparing path strings would miss four of them, and the hard link is
  // not even a link that could be followed.
  const std::string others[] = {destination, folder / "link", folder.Path() + "/./VimeloMusik.mp3",
                                folder.Path() + "//VimeloMusik.mp3", folder / "hard"};
  for (const auto& other : others) {
    EXPECT_FALSE(CopyFile(other, destination)) << other;
    EXPECT_FALSE(CopyFile(destination, other)) << other;
    EXPECT_EQ(ReadBytes(destination), Music()) << other;
  }
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"VimeloMusik.mp3", "hard", "link"}));
}

TEST_F(CopyFileTest, AnUnreadableSourceChangesNothing) {
  WriteBytes(destination, "former");
  WriteBytes(source, Music());
  ASSERT_EQ(mkdir((folder / "a-folder").c_str(), 0755), 0);
  {
    // Another process holds the lock until this block ends, so a copy that waited for it would
    // hang here.
    ForeignLock lock(source);
    EXPECT_FALSE(CopyFile(source, destination));
  }
  EXPECT_FALSE(CopyFile(folder / "missing.mp3", destination));
  EXPECT_FALSE(CopyFile(folder / "a-folder", destination));
  EXPECT_EQ(ReadBytes(destination), "former");
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"VimeloMusik.mp3", "a-folder", "chosen.mp3"}));
}

TEST_F(CopyFileTest, ADestinationThatCannotBeReplacedChangesNothing) {
  WriteBytes(source, Music());
  WriteBytes(destination, "read-only", 0444);
  ASSERT_EQ(mkdir((folder / "a-folder").c_str(), 0755), 0);
  EXPECT_FALSE(CopyFile(source, destination));
  EXPECT_FALSE(CopyFile(source, folder / "a-folder"));
  EXPECT_FALSE(CopyFile(source, folder / "missing/VimeloMusik.mp3"));
  EXPECT_EQ(ReadBytes(destination), "read-only");
  EXPECT_EQ(ModeOf(destination), 0444u);
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"VimeloMusik.mp3", "a-folder", "chosen.mp3"}));
}

TEST_F(CopyFileTest, WritesThroughASymbolicLink) {
  WriteBytes(source, Music());
  WriteBytes(folder / "real.mp3", "former");
  // The target is relative to the link's own folder, not to the working directory.
  ASSERT_EQ(symlink("real.mp3", destination.c_str()), 0);
  EXPECT_TRUE(CopyFile(source, destination));
  EXPECT_EQ(ReadBytes(folder / "real.mp3"), Music());
  struct stat status {};
  // lstat looks at the link itself; a rename over it would have left a regular file here.
  ASSERT_EQ(lstat(destination.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
}

TEST_F(CopyFileTest, AFailurePartWayKeepsTheFormerContent) {
  WriteBytes(source, Music());
  WriteBytes(destination, "former");
  std::string answer = InChildWithFileSizeLimit(
      1500, [&] { return CopyFile(source, destination) ? "copied" : "not copied"; });
  EXPECT_EQ(answer, "not copied");
  EXPECT_EQ(ReadBytes(destination), "former");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"VimeloMusik.mp3", "chosen.mp3"}));
}

TEST_F(CopyFileTest, AFullFileSystemKeepsTheFormerContent) {
  std::string answer = InChildOnFullFileSystem(
      folder.Path(),
      [&] {
        // Written in here because the new file system is mounted over the folder and hides
        // whatever was put there before.
        WriteBytes(source, Music());
        WriteBytes(destination, "former");
      },
      [&] {
        bool copied = CopyFile(source, destination);
        return std::string(copied ? "copied" : "not copied") + "|" + ReadBytes(destination) + "|" +
               std::to_string(folder.Names().size());
      });
  if (answer == kNoMount) GTEST_SKIP() << "no right to mount a tmpfs here";
  EXPECT_EQ(answer, "not copied|former|3");  // source, destination and the filler
}

}  // namespace
