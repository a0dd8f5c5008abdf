#include "runtime/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "runtime/file_ops.h"

namespace {

constexpr int kMaxLinkHops = 40;
// Leaves room for the dot and the random suffix within a file name's 255 bytes.
constexpr std::string::size_type kMaxBaseInTemporaryName = 200;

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

}  // namespace

int ReplacementFile::Open(const std::string& path) {
  Discard();
  int error = FinalTarget(path, target_);
  if (error != 0) return error;
  struct stat status;
  if (stat(target_.c_str(), &status) == 0) return PrepareExisting(status);
  if (errno != ENOENT) return errno;
  return CreateTemporary();
}

int ReplacementFile::PrepareExisting(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return EISDIR;
  if (!MayWrite(target_, status)) return EACCES;
  if (!S_ISREG(status.st_mode)) {
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    return fd_ < 0 ? errno : 0;
  }
  int error = CreateTemporary();
  if (error != 0) return error;
  // Keeps the owner where the system allows it; where it does not, the new file is ours.
  if (fchown(fd_, status.st_uid, status.st_gid) != 0 && errno != EPERM) return Fail(errno);
  if (fchmod(fd_, status.st_mode & 07777) != 0) return Fail(errno);
  return 0;
}

// Created with 0666 so that the umask shapes a new file's permissions as it would any file's.
int ReplacementFile::CreateTemporary() {
  std::string stem = FolderOf(target_) + "." + BaseOf(target_).substr(0, kMaxBaseInTemporaryName);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem + "." + RandomSuffix();
    fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ >= 0) {
      temporary_ = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int ReplacementFile::Write(const char* data, std::size_t size) {
  if (fd_ < 0) return EBADF;
  ssize_t stored;
  do {
    stored = write(fd_, data, size);
  } while (stored < 0 && errno == EINTR);
  if (stored < 0) return Fail(errno);
  if (static_cast<std::size_t>(stored) < size) return Fail(ENOSPC);
  return 0;
}

int ReplacementFile::Commit() {
  if (fd_ < 0) return EBADF;
  if (!temporary_.empty() && fsync(fd_) != 0 && errno != EINVAL) return Fail(errno);
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && errno != EINTR) return Fail(errno);
  if (temporary_.empty()) return 0;
  if (rename(temporary_.c_str(), target_.c_str()) != 0) return Fail(errno);
  temporary_.clear();
  return 0;
}

void ReplacementFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

int ReplacementFile::Fail(int error) {
  Discard();
  return error;
}
