#include "runtime/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

#include "runtime/file_ops.h"

namespace {

constexpr int kMaxLinkHops = 40;
// Leaves room for the dot and the random suffix within a file name's 255 bytes.
constexpr std::string::size_type kMaxBaseInTemporaryName = 200;
constexpr std::size_t kCopyBlockSize = 64 * 1024;

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links on the last name only, so that the file they lead to is replaced and
// the links stay. A dangling link leads to the name that it would create.
int FinalTarget(const std::string& path, std::string& target) {
  target = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status;
    if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return 0;
    std::string link = ReadSymbolicLink(target);
    if (link.empty()) return errno ? errno : EINVAL;
    target = link[0] == '/' ? link : FolderOf(target) + link;
  }
  return ELOOP;
}

// The mode bits count even where the system would let this user write (root), so that a file
// marked read-only is never replaced.
bool MayWrite(const std::string& path, const struct stat& status) {
  return (status.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

std::string RandomSuffix() {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937 generator(seed());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string suffix(8, '\0');
  for (char& letter : suffix) letter = kLetters[pick(generator)];
  return suffix;
}

std::string TemporaryNameFor(const std::string& target) {
  return FolderOf(target) + "." + BaseOf(target).substr(0, kMaxBaseInTemporaryName) + "." +
         RandomSuffix();
}

// What a folder answers when it lets us change its files but not add, remove or replace names.
bool TakesNoNewName(int error) {
  return error == EACCES || error == EPERM;
}

bool LacksUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// As a plain open for writing does, but a file that exists is opened without O_CREAT: a sticky
// folder may refuse that for another user's file that the file's own mode lets us write.
int OpenTruncated(const std::string& path) {
  int create = FileExists(path) ? 0 : O_CREAT;
  return open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | create, 0666);
}

int WriteBlock(int fd, const char* data, std::size_t size) {
  ssize_t stored;
  do {
    stored = write(fd, data, size);
  } while (stored < 0 && errno == EINTR);
  if (stored < 0) return errno;
  return static_cast<std::size_t>(stored) < size ? ENOSPC : 0;
}

int CopyAll(int source, int destination) {
  std::vector<char> block(kCopyBlockSize);
  off_t offset = 0;
  for (;;) {
    ssize_t got;
    do {
      got = pread(source, block.data(), block.size(), offset);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return got < 0 ? errno : 0;
    offset += got;
    int error = WriteBlock(destination, block.data(), static_cast<std::size_t>(got));
    if (error != 0) return error;
  }
}

// Linking by the descriptor itself needs a privilege on older kernels; the descriptor's entry
// in /proc names the same file there.
int LinkUnnamed(int fd, const std::string& name) {
  if (linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT) return errno;
  std::string entry = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

}  // namespace

int ReplacementFile::Open(const std::string& path) {
  Discard();
  int error = FinalTarget(path, target_);
  if (error != 0) return error;
  struct stat status;
  if (stat(target_.c_str(), &status) == 0) return PrepareExisting(status);
  if (errno != ENOENT) return errno;
  error = CreateTemporary();
  return TakesNoNewName(error) ? OpenInPlace() : error;
}

int ReplacementFile::PrepareExisting(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (!MayWrite(target_, status)) return EACCES;
  if (!S_ISREG(status.st_mode)) return OpenInPlace();
  int error = CreateTemporary();
  if (TakesNoNewName(error)) return OpenInPlace();
  if (error != 0) return error;
  // Keeps the owner where the system allows it; where it does not, the new file is ours.
  if (fchown(fd_, status.st_uid, status.st_gid) != 0 && errno != EPERM) return Fail(errno);
  if (fchmod(fd_, status.st_mode & 07777) != 0) return Fail(errno);
  return 0;
}

int ReplacementFile::OpenInPlace() {
  way_ = Way::kInPlace;
  fd_ = OpenTruncated(target_);
  return fd_ < 0 ? errno : 0;
}

// Created with 0666 so that the umask shapes a new file's permissions as it would any file's,
// and readable, so that its content can still be copied into a target that cannot be replaced.
// A named temporary only where the file system makes no unnamed ones: a write cut short leaves
// that name behind.
int ReplacementFile::CreateTemporary() {
  std::string folder = FolderOf(target_);
  fd_ = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd_ >= 0) {
    way_ = Way::kUnnamed;
    return 0;
  }
  if (!LacksUnnamedFiles(errno)) return errno;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryNameFor(target_);
    fd_ = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ >= 0) {
      way_ = Way::kNamed;
      temporary_ = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int ReplacementFile::Write(const char* data, std::size_t size) {
  if (fd_ < 0) return EBADF;
  int error = WriteBlock(fd_, data, size);
  return error != 0 ? Fail(error) : 0;
}

int ReplacementFile::Commit() {
  if (fd_ < 0) return EBADF;
  if (way_ == Way::kInPlace) {
    int fd = fd_;
    fd_ = -1;
    return close(fd) != 0 && errno != EINTR ? errno : 0;
  }
  // What the writes could not store shows here, before the new content takes the file's place.
  if (fsync(fd_) != 0 && errno != EINVAL) return Fail(errno);
  int error = way_ == Way::kUnnamed ? NameUnnamed() : RenameNamed();
  if (TakesNoNewName(error)) error = CopyInPlace();
  Discard();
  return error;
}

// A new file takes its name in one step. No call links over an existing name, so a file that
// exists is replaced through a fresh hidden name; only a kill between those two calls leaves
// that name, with the whole new content in it.
int ReplacementFile::NameUnnamed() {
  int error = LinkUnnamed(fd_, target_);
  if (error != EEXIST) return error;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryNameFor(target_);
    error = LinkUnnamed(fd_, name);
    if (error == EEXIST) continue;
    if (error != 0) return error;
    if (rename(name.c_str(), target_.c_str()) == 0) return 0;
    error = errno;
    unlink(name.c_str());
    return error;
  }
  return EEXIST;
}

int ReplacementFile::RenameNamed() {
  if (rename(temporary_.c_str(), target_.c_str()) != 0) return errno;
  temporary_.clear();
  return 0;
}

// The new content is whole in the temporary file. Its name goes first, so that a copy cut
// short leaves no trace of it in the folder; the open descriptor still reads it.
int ReplacementFile::CopyInPlace() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  int target = OpenTruncated(target_);
  if (target < 0) return errno;
  int error = CopyAll(fd_, target);
  if (close(target) != 0 && errno != EINTR && error == 0) error = errno;
  return error;
}

void ReplacementFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  way_ = Way::kInPlace;
}

int ReplacementFile::Fail(int error) {
  Discard();
  return error;
}
