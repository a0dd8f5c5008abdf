// A program folder that lets its user change the greeting files but not add, remove or replace
// names in it: the text write and the file copy still change the files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/exceptions.h"
#include "runtime/file_ops.h"
#include "runtime/text_file.h"
#include "tests/runtime/scratch.h"

namespace {

constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = 65534;
constexpr uid_t kAnotherUser = 65533;

const std::string kNoWayIn = "no way in";

enum class Closure { kImmutable, kNotWritable, kStickyWithAnotherUsersFiles };

// Closes the folder in one way while alive and opens it again at the end, also when the test
// fails: a folder left immutable could never be removed.
class ClosedFolder {
 public:
  ClosedFolder(const std::string& folder, Closure closure, const std::vector<std::string>& files)
      : folder_(folder), closure_(closure) {
    switch (closure) {
      case Closure::kImmutable:
        closed_ = SetImmutable(true);
        break;
      case Closure::kNotWritable:
        closed_ = chmod(folder.c_str(), 0555) == 0;
        break;
      case Closure::kStickyWithAnotherUsersFiles:
        closed_ = true;
        for (const auto& file : files)
          closed_ = closed_ && chown(file.c_str(), kNobody, kNobody) == 0;
        closed_ = closed_ && chmod(folder.c_str(), 01777) == 0;
        break;
    }
  }
  ~ClosedFolder() {
    if (closure_ == Closure::kImmutable) SetImmutable(false);
    chmod(folder_.c_str(), 0755);
  }
  ClosedFolder(const ClosedFolder&) = delete;
  ClosedFolder& operator=(const ClosedFolder&) = delete;

  bool IsClosed() const { return closed_; }

 private:
  bool SetImmutable(bool on) {
    int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
  }

  std::string folder_;
  Closure closure_;
  bool closed_ = false;
};

struct Case {
  const char* name;
  Closure closure;
  uid_t writer;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Every byte value, more than a few copy blocks.
std::string Music() {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7) % 256);
  return bytes;
}

class ClosedFolderTest : public ::testing::TestWithParam<Case> {};

TEST_P(ClosedFolderTest, WritesAndCopiesTheGreetingFilesInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "closing a folder to another user needs root";
  ScratchFolder folder;
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  const std::string greeting = folder / "VimeloText.txt";
  const std::string music = folder / "VimeloMusik.mp3";
  const std::string chosen = folder / "chosen.mp3";
  WriteBytes(greeting, "   former\n", 0666);
  WriteBytes(music, "former", 0666);
  WriteBytes(chosen, Music(), 0644);
  ClosedFolder closed(folder.Path(), GetParam().closure, {greeting, music});
  if (!closed.IsClosed()) GTEST_SKIP() << "this machine does not let us close the folder";

  std::string answer = InChildAs(GetParam().writer, GetParam().writer, [&] {
    if (access(greeting.c_str(), W_OK) != 0) return kNoWayIn;
    std::string message = WriteLine(greeting, "   Hallo");
    return message + "|" + (CopyFile(chosen, music) ? "copied" : "not copied");
  });
  if (answer == kNoWayIn) GTEST_SKIP() << "the temporary folder is closed to other users";
  EXPECT_EQ(answer, "|copied");
  EXPECT_EQ(ReadBytes(greeting), "   Hallo\n");
  EXPECT_TRUE(ReadBytes(music) == Music());
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"VimeloMusik.mp3", "VimeloText.txt", "chosen.mp3"}));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ClosedFolderTest,
    ::testing::Values(Case{"Immutable", Closure::kImmutable, kRoot},
                      Case{"NotWritable", Closure::kNotWritable, kNobody},
                      // Rename over a file of another user in a sticky folder is refused.
                      Case{"StickyWithAnotherUsersFiles", Closure::kStickyWithAnotherUsersFiles,
                           kAnotherUser}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
