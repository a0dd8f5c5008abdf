/*
 * Checks TextFile's line reading and its replacing of files by comparing the bytes, modes and
 * names left on disk. Successful writes mostly go through WriteLine, which turns a raised error
 * into a message, and FirstLine reads the result back. Several failure tests then look at whether
 * the former content and the folder's list of names are unchanged. A full file system or a low
 * size limit is set up in a forked child, so the test process keeps its own.
 */
#include "runtime/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "runtime/exceptions.h"
#include "tests/runtime/scratch.h"

namespace {

// The line starts as "stale", so a ReadLn that left its argument alone would fail the empty-line
// cases instead of passing them.
std::string FirstLine(const std::string& path) {
  TextFile file;
  file.Assign(path);
  file.Reset();
  std::string line = "stale";
  file.ReadLn(line);
  file.Close();
  return line;
}

class TextFileTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no file carries over. folder must stay
  // declared before greeting, whose initializer uses it.
  ScratchFolder folder;
  std::string greeting = folder / "VimeloText.txt";
};

TEST_F(TextFileTest, ReadsTheFirstLineBytesUnchanged) {
  // Strings with a zero byte need their length given, since a plain literal would end there.
  // Literals are split after \x9F and \x1A because the e or c that follows would be read as a
  // further hex digit.
  const std::pair<std::string, std::string> cases[] = {
      {"Hallo\r\nWelt\r\n", "Hallo"},
      {"Hallo\rWelt\r", "Hallo"},
      {"Hallo\nWelt\n", "Hallo"},
      {"Hallo", "Hallo"},
      {"", ""},
      {"\nHallo", ""},
      {"\r\nHallo", ""},
      {"\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
       "e\n",
       "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
       "e"},
      {std::string("a\0b\x1A"
                   "c\n",
                   6),
       std::string("a\0b\x1A"
                   "c",
                   5)},
      {"   eins\nzwei\ndrei\n", "   eins"},
      {std::string(700, 'x') + "\n", std::string(700, 'x')},
  };
  for (const auto& [content, line] : cases) {
    WriteBytes(greeting, content);
    EXPECT_EQ(FirstLine(greeting), line) << testing::PrintToString(content);
  }
}

TEST_F(TextFileTest, LaterLinesFollowEachKindOfLineEnd) {
  // The first CR LF lies across the edge of the 256 bytes read ahead.
  std::string content = std::string(255, 'x') + "\r\ny\r\r\nz";
  // The CR is byte 256 and its LF byte 257; taken apart they would add an empty line after the
  // x's. The fifth read starts at the end of the file and must give an empty line without raising.
  WriteBytes(greeting, content);
  TextFile file;
  file.Assign(greeting);
  file.Reset();
  std::vector<std::string> lines(5);
  for (auto& line : lines) file.ReadLn(line);
  file.Close();
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(255, 'x'), "y", "", "z", ""}));
}

TEST_F(TextFileTest, AFolderOpensButItsReadIsDenied) {
  ASSERT_EQ(mkdir(greeting.c_str(), 0755), 0);
  TextFile file;
  file.Assign(greeting);
  file.Reset();
  std::string line;
  try {
    file.ReadLn(line);
    FAIL() << "read a folder";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Access denied");
    EXPECT_EQ(e.ErrorCode, 5);
  }
}

TEST_F(TextFileTest, OpeningAMissingFileRaises) {
  TextFile file;
  file.Assign(greeting);
  EXPECT_THROW(file.Reset(), EInOutError);
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(TextFileTest, WritesTheBytesAndOneLineFeed) {
  const std::string texts[] = {"   Hallo",
                               "",
                               std::string("\0\r\x1A\xC3\xBC", 5),
                               std::string(255, 'a'),
                               std::string(256, 'b'),
                               std::string(1000, 'c')};
  for (const auto& text : texts) {
    EXPECT_EQ(WriteLine(greeting, text), "");
    EXPECT_EQ(ReadBytes(greeting), text + "\n");
  }
  // The last text leaves 1000 bytes and a line feed; the next write must bring that down to 3 + 5
  // + 1 = 9, with no old tail.
  EXPECT_EQ(ReadBytes(greeting).size(), 1001u);
  WriteLine(greeting, "   Hallo");
  EXPECT_EQ(ReadBytes(greeting).size(), 9u);
  EXPECT_EQ(FirstLine(greeting), "   Hallo");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"VimeloText.txt"});
}

TEST_F(TextFileTest, UsesALongPathWhole) {
  std::string deep = folder.Path();
  // Each turn adds 51 characters: a start of 30 gives 336 after six turns, and the file name
  // brings the path to 351.
  while (deep.size() < 300) {
    deep += "/" + std::string(50, 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  std::string path = deep + "/VimeloText.txt";
  EXPECT_EQ(WriteLine(path, "abc"), "");
  EXPECT_EQ(ReadBytes(path), "abc\n");
  EXPECT_EQ(FirstLine(path), "abc");
}

TEST_F(TextFileTest, KeepsAnExistingFilesPermissionsAndGivesANewOneTheUmasks) {
  WriteBytes(greeting, "old\n", 0604);
  EXPECT_EQ(WriteLine(greeting, "new"), "");
  EXPECT_EQ(ModeOf(greeting), 0604u);

  // 0666 without the bits of 027 is 0640. The umask belongs to the whole process, so the former
  // value returns before anything is checked.
  mode_t former = umask(027);
  std::string fresh = folder / "fresh.txt";
  std::string message = WriteLine(fresh, "new");
  umask(former);
  EXPECT_EQ(message, "");
  EXPECT_EQ(ModeOf(fresh), 0640u);
}

TEST_F(TextFileTest, WritesThroughASymbolicLink) {
  std::string target = folder / "real.txt";
  WriteBytes(target, "old\n");
  ASSERT_EQ(symlink("real.txt", greeting.c_str()), 0);
  EXPECT_EQ(WriteLine(greeting, "new"), "");
  EXPECT_EQ(ReadBytes(target), "new\n");
  struct stat status {};
  ASSERT_EQ(lstat(greeting.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
}

// The create itself refuses, so the caller's own message shows and nothing changes.
TEST_F(TextFileTest, RewriteRaisesWhereTheFileCannotBeReplaced) {
  ASSERT_EQ(mkdir((folder / "folder").c_str(), 0755), 0);
  WriteBytes(folder / "read-only", "kept\n", 0444);
  const std::string paths[] = {folder / "folder", folder / "read-only",
                               folder / "missing/VimeloText.txt"};
  for (const auto& path : paths) {
    TextFile file;
    file.Assign(path);
    EXPECT_THROW(file.Rewrite(), EInOutError) << path;
    EXPECT_FALSE(file.IsOpen());
  }
  EXPECT_EQ(ReadBytes(folder / "read-only"), "kept\n");
  EXPECT_EQ(ModeOf(folder / "read-only"), 0444u);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"folder", "read-only"}));
}

// The full device: our own node of it where we may make one, so that a writer that wrongly
// replaced the link's target would not take the system's /dev/full with it.
std::string FullDevice(const ScratchFolder& folder) {
  std::string node = folder / "full";
  return mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0 ? node : "/dev/full";
}

TEST_F(TextFileTest, AFullDeviceGivesDiskFull) {
  std::string device = FullDevice(folder);
  ASSERT_EQ(symlink(device.c_str(), greeting.c_str()), 0);
  TextFile file;
  file.Assign(greeting);
  file.Rewrite();
  // Both calls stand outside the try: the nine bytes are expected to wait until Close, which has
  // to raise and still leave the file closed.
  file.Write("   Hallo");
  file.WriteLn();
  try {
    file.Close();
    FAIL() << "stored on /dev/full";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Disk Full");
    EXPECT_EQ(e.ErrorCode, 101);
  }
  EXPECT_FALSE(file.IsOpen());
  struct stat status {};
  ASSERT_EQ(stat(device.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
  for (const auto& name : folder.Names()) EXPECT_TRUE(name == "VimeloText.txt" || name == "full");
}

TEST_F(TextFileTest, AFullFileSystemGivesDiskFullAndKeepsTheFormerContent) {
  // The former content is written inside the child because the mount hides whatever the parent put
  // in the folder. Expectations that failed in the child would not reach this process, so its
  // findings come back as one string joined by bars.
  std::string answer = InChildOnFullFileSystem(
      folder.Path(), [&] { WriteBytes(greeting, "   former\n"); },
      [&] {
        std::string message = WriteLine(greeting, "   Hallo");
        std::vector<std::string> names = folder.Names();
        return message + "|" + ReadBytes(greeting) + "|" + std::to_string(names.size());
      });
  if (answer == kNoMount) GTEST_SKIP() << "no right to mount a tmpfs here";
  EXPECT_EQ(answer, "Disk Full|   former\n|2");  // the greeting and the filler, nothing else
}

// Writes past the file-size limit: the limit cuts one write short ("Disk Full") or refuses the
// first byte (EFBIG, an error without a message of its own).
TEST_F(TextFileTest, AFailedWriteKeepsTheFormerContent) {
  struct Case {
    off_t limit;
    std::string text, message;
  };
  // A text of 300 makes 301 bytes with its line feed. At limit 100 the first write stores just a
  // part; at 256 a full block fits and the next write starts on the limit, which gives EFBIG, 27
  // on Linux.
  const Case cases[] = {
      {0, "   Hallo", "Unknown Run-Time error : 027"},
      {100, std::string(300, 'n'), "Disk Full"},
      {256, std::string(300, 'n'), "Unknown Run-Time error : 027"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    WriteBytes(greeting, "   former\n");
    std::string message =
        InChildWithFileSizeLimit(c.limit, [&] { return WriteLine(greeting, c.text); });
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(ReadBytes(greeting), "   former\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"VimeloText.txt"});
  }
}

TEST_F(TextFileTest, AnUnclosedWriteLeavesTheFormerContent) {
  WriteBytes(greeting, "   former\n");
  {
    // Leaving the block destroys the file object without a Close, and the unfinished 600 bytes
    // must go with it.
    TextFile file;
    file.Assign(greeting);
    file.Rewrite();
    file.Write(std::string(600, 'n'));
  }
  EXPECT_EQ(ReadBytes(greeting), "   former\n");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"VimeloText.txt"});
}

}  // namespace
