#include "runtime/file_ops.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/replacement_file.h"

namespace {

std::string::size_type LastSeparator(const std::string& path) {
  return path.find_last_of("/\\");
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Opens the source so that a writer holding an exclusive lock keeps us out.
int OpenSharedLocked(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

ssize_t ReadBlock(int fd, char* block, std::size_t size) {
  ssize_t got;
  do {
    got = read(fd, block, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

bool CopyBytes(int source, ReplacementFile& destination) {
  char block[1024];
  for (;;) {
    ssize_t got = ReadBlock(source, block, sizeof block);
    if (got < 0) return false;
    if (got == 0) return true;
    if (destination.Write(block, static_cast<std::size_t>(got)) != 0) return false;
  }
}

}  // namespace

std::string ReadSymbolicLink(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    ssize_t got = readlink(path.c_str(), target.data(), target.size());
    if (got < 0) return {};
    if (static_cast<std::size_t>(got) < target.size()) {
      target.resize(static_cast<std::size_t>(got));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

const std::string& ExecutablePath() {
  static const std::string path = [] {
    std::string link = ReadSymbolicLink("/proc/self/exe");
    return !link.empty() && link[0] == '/' ? link : std::string();
  }();
  return path;
}

std::string ExtractFilePath(const std::string& path) {
  auto separator = LastSeparator(path);
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string ExtractFileName(const std::string& path) {
  auto separator = LastSeparator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string ExtractFileNameOnly(const std::string& path) {
  std::string name = ExtractFileName(path);
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool FileExists(const std::string& path) {
  struct stat status;
  return !path.empty() && stat(path.c_str(), &status) == 0;
}

bool CopyFile(const std::string& source, const std::string& destination) {
  if (SameFile(source, destination)) return false;
  int input = OpenSharedLocked(source);
  if (input < 0) return false;
  ReplacementFile output;
  bool copied = output.Open(destination) == 0 && CopyBytes(input, output) && output.Commit() == 0;
  close(input);
  return copied;
}
