/*
 * Checks the string functions that split a path, and the functions that ask the system where this
 * program lies, where a link points and whether a path exists. Paths longer than 255 bytes show
 * that answers are not cut to a short buffer. For the program's own path, the test binary is
 * copied into a deep folder and runs one of its tests there, so its name "runtime_tests" is part
 * of what is checked.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/file_ops.h"
#include "tests/runtime/scratch.h"

namespace {

// The folder keeps its closing separator, so folder + name gives the path back. name_only loses
// just the last extension, c.d.e becoming c.d; a dot in the folder does not count.
struct NameCase {
  std::string path, folder, name, name_only;
};

TEST(FileNames, SplitAtTheLastSlashOrBackslash) {
  const NameCase cases[] = {
      {"/opt/vimelo/Vimelo", "/opt/vimelo/", "Vimelo", "Vimelo"},
      {"/opt/vimelo/Vimelo.bin", "/opt/vimelo/", "Vimelo.bin", "Vimelo"},
      {"/a.b/c.d.e", "/a.b/", "c.d.e", "c.d"},
      {"/a.b/noext", "/a.b/", "noext", "noext"},
      {"C:\\Greet\\Vimelo.exe", "C:\\Greet\\", "Vimelo.exe", "Vimelo"},
      {"/mixed\\back/slash\\x", "/mixed\\back/slash\\", "x", "x"},
      {"/my folder/Vimelo", "/my folder/", "Vimelo", "Vimelo"},
      {"Vimelo", "", "Vimelo", "Vimelo"},
      {"/", "/", "", ""},
      {"/folder/", "/folder/", "", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(ExtractFileName(c.path), c.name);
    EXPECT_EQ(ExtractFileNameOnly(c.path), c.name_only);
  }
}

TEST(ExecutablePath, NamesThisTestProgramAndStaysTheSame) {
  const std::string& path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[0], '/');
  EXPECT_EQ(ExtractFileName(path), "runtime_tests");
  EXPECT_TRUE(FileExists(path));
  // The same object at both calls, not merely an equal string.
  EXPECT_EQ(&ExecutablePath(), &path);
  EXPECT_EQ(path, std::filesystem::read_symlink("/proc/self/exe").string());
}

// The test above, run by a copy of this program in a folder deeper than 255 bytes.
TEST(ExecutablePath, IsReadWholeInADeepFolder) {
  ScratchFolder folder;
  std::string deep = folder.Path();
  while (deep.size() < 300) deep += "/" + std::string(60, 'd');
  // The length has to come from nesting, 61 bytes a level, since Linux allows a single name no
  // more than 255 bytes.
  std::filesystem::create_directories(deep);
  std::string copy = deep + "/runtime_tests";
  std::filesystem::copy_file(ExecutablePath(), copy);
  std::string command =
      "'" + copy + "' --gtest_filter=ExecutablePath.NamesThisTestProgramAndStaysTheSame >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(ReadSymbolicLink, ReadsALongTargetWhole) {
  ScratchFolder folder;
  // 552 bytes that name nothing: the link's text is read, its target is not looked up.
  std::string target = "/" + std::string(300, 'x') + "/" + std::string(250, 'y');
  ASSERT_EQ(symlink(target.c_str(), (folder / "link").c_str()), 0);
  EXPECT_EQ(ReadSymbolicLink(folder / "link"), target);
  EXPECT_EQ(ReadSymbolicLink(folder / "missing"), "");
}

TEST(FileExists, FollowsLinksAndCountsEveryKind) {
  ScratchFolder folder;
  WriteBytes(folder / "file", "x");
  ASSERT_EQ(symlink((folder / "file").c_str(), (folder / "good-link").c_str()), 0);
  ASSERT_EQ(symlink((folder / "gone").c_str(), (folder / "dangling-link").c_str()), 0);
  const std::pair<std::string, bool> cases[] = {
      {folder / "file", true},      {folder.Path(), true},
      {folder / "good-link", true}, {folder / "dangling-link", false},
      {folder / "gone", false},     {folder / "file/below", false},
      {"/dev/null", true},          {"", false},
  };
  for (const auto& [path, exists] : cases) EXPECT_EQ(FileExists(path), exists) << path;
}

}  // namespace
