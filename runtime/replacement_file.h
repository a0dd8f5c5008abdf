#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// A new content for a file, made beside it and put in its place in one step, so that the file
// holds either its former content or the new one whole. Where the file system allows, the new
// content has no name until it is complete, so that a write cut short leaves nothing behind. A
// symbolic link is written through: its target is replaced and the link stays.
//
// Where the folder takes no new name or lets the file be changed but not replaced (a folder
// closed to this user, an immutable folder, another user's file in a sticky folder), the file
// is written in place, as a plain open for writing would. So is a target that is no regular
// file (a device).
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
  enum class Way { kInPlace, kUnnamed, kNamed };

  int OpenInPlace();
  int PrepareExisting(const struct stat& status);
  int CreateTemporary();
  int NameUnnamed();
  int RenameNamed();
  int CopyInPlace();
  int Fail(int error);

  std::string target_;
  std::string temporary_;  // the named temporary's path, while it has one
  Way way_ = Way::kInPlace;
  int fd_ = -1;
};
