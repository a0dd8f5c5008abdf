#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with all it holds at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // The names in the folder, sorted, without "." and "..".
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes, mode_t mode = 0644);
std::string ReadBytes(const std::string& path);
mode_t ModeOf(const std::string& path);
// Writes text and a line end as the greeting write does; gives the message of what it raised,
// "" if nothing.
std::string WriteLine(const std::string& path, const std::string& text);

// Runs body in a forked child and gives back the text it returned (empty when the child died).
// The child may first shrink its limits; SIGXFSZ is ignored there so that a write past the
// file-size limit fails with EFBIG.
std::string InChild(const std::function<std::string()>& body);
std::string InChildWithFileSizeLimit(off_t limit, const std::function<std::string()>& body);
// The child runs as the given user and group, without supplementary groups. Gives
// kNoUserChange when it may not become them.
inline const std::string kNoUserChange = "no right to change the user";
std::string InChildAs(uid_t user, gid_t group, const std::function<std::string()>& body);

// Runs prepare, then body, in a forked child on a private mount of a tiny tmpfs over folder;
// between the two the file system is filled up, so that body finds no space for any further
// byte. Gives kNoMount when the child has no right to mount.
inline const std::string kNoMount = "no right to mount";
std::string InChildOnFullFileSystem(const std::string& folder, const std::function<void()>& prepare,
                                    const std::function<std::string()>& body);

// Holds an exclusive advisory lock on a file from another process while alive.
class ForeignLock {
 public:
  explicit ForeignLock(const std::string& path);
  ~ForeignLock();
  ForeignLock(const ForeignLock&) = delete;
  ForeignLock& operator=(const ForeignLock&) = delete;

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

// The children of this process that are still in the process table, zombies included.
std::vector<pid_t> ChildrenInProcessTable();
