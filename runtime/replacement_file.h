#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// A new content for a file, written beside it and put in its place in one step, so that the
// file holds either its former content or the new one whole. A symbolic link is written
// through: its target is replaced and the link stays. A target that is no regular file (a
// device) cannot be replaced and is written in place.
//
// Every operation gives 0 or the system's error number; a write that stores fewer bytes than
// it was given counts as ENOSPC. After a failure the new content is gone.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile() { Discard(); }

  // Refuses a folder (EISDIR) and an existing file without write permission (EACCES), also
  // for a user whom the system would let write anyway.
  int Open(const std::string& path);
  int Write(const char* data, std::size_t size);
  int Commit();
  void Discard();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int PrepareExisting(const struct stat& status);
  int CreateTemporary();
  int Fail(int error);

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
};
