/*
 * Gives the runtime tests scratch folders, small file helpers and ways to run a body in a forked
 * child. The InChild variants change the child's user, file size limit or mounts, run the body and
 * send its string back through a pipe, so the test program itself stays as it was. Changes the
 * body makes in memory are lost; its string and its work on files remain. ForeignLock keeps a
 * child alive instead, holding a lock until the destructor lets it go.
 */
#include "tests/runtime/scratch.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "runtime/exceptions.h"
#include "runtime/text_file.h"

ScratchFolder::ScratchFolder() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp writes the final name over the X's, so it needs a
  // buffer of our own.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vimelo-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // With an error code this does not throw on a file system error, which in a destructor would end
  // the program.
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order; sorted names can be compared with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteBytes(const std::string& path, const std::string& bytes, mode_t mode) {
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
  // A new file's mode is cut by the umask, so the exact one is set afterwards; an existing file
  // gets it too.
  chmod(path.c_str(), mode);
}

// A file that cannot be opened reads as empty, so callers cannot tell the two apart.
std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// Returns an empty string on success, else the message of the first step that failed.
std::string WriteLine(const std::string& path, const std::string& text) {
  TextFile file;
  file.Assign(path);
  try {
    file.Rewrite();
    file.Write(text);
    file.WriteLn();
    file.Close();
  } catch (const EInOutError& e) {
    return e.Message();
  }
  return "";
}

namespace {

void SendAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    // A write to a pipe may take just a part of the text, hence the loop.
    ssize_t n = write(fd, text.data() + sent, text.size() - sent);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

std::string ReceiveAll(int fd) {
  std::string text;
  char block[512];
  ssize_t n;
  while ((n = read(fd, block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(n));
  return text;
}

std::string RunForked(const std::function<std::string()>& body) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    std::string answer;
    try {
      answer = body();
    } catch (const std::exception& e) {
      // Caught here, or the exception would travel on into the test framework's copy in the child.
      answer = std::string("unexpected exception: ") + e.what();
    }
    SendAll(pipe_fds[1], answer);
    // Leaves without exit handlers or destructors, which would tidy up things that belong to the
    // parent, such as its scratch folder.
    _exit(0);
  }
  // While the parent held this end open, its own read would never reach the end.
  close(pipe_fds[1]);
  // Read before waiting: a child with an answer larger than the pipe's buffer could not end until
  // someone reads.
  std::string answer = ReceiveAll(pipe_fds[0]);
  close(pipe_fds[0]);
  waitpid(pid, nullptr, 0);
  return answer;
}

void FillUp(const std::string& folder) {
  int fd = open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string block(4096, 'f');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  while (write(fd, block.data(), 1) > 0) {
  }
  close(fd);
}

}  // namespace

std::string InChild(const std::function<std::string()>& body) {
  return RunForked(body);
}

std::string InChildWithFileSizeLimit(off_t limit, const std::function<std::string()>& body) {
  return RunForked([&] {
    // By default this signal kills a process that writes past the limit; when ignored, the write
    // fails with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit size_limit {};
    size_limit.rlim_cur = static_cast<rlim_t>(limit);
    size_limit.rlim_max = static_cast<rlim_t>(limit);
    if (setrlimit(RLIMIT_FSIZE, &size_limit) != 0) return std::string("setrlimit failed");
    return body();
  });
}

std::string InChildAs(uid_t user, gid_t group, const std::function<std::string()>& body) {
  return RunForked([&] {
    // Groups go first: once the user is no longer root, the right to change them is gone.
    if (setgroups(0, nullptr) != 0 || setresgid(group, group, group) != 0 ||
        setresuid(user, user, user) != 0)
      return kNoUserChange;
    return body();
  });
}

std::string InChildOnFullFileSystem(const std::string& folder, const std::function<void()>& prepare,
                                    const std::function<std::string()>& body) {
  return RunForked([&] {
    if (unshare(CLONE_NEWNS) != 0) return kNoMount;
    // Keeps the mount below inside this child's namespace; it vanishes when the child ends.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNoMount;
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) return kNoMount;
    prepare();
    FillUp(folder);
    return body();
  });
}

ForeignLock::ForeignLock(const std::string& path) {
  int locked[2];
  int release[2];
  if (pipe(locked) != 0 || pipe(release) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ == 0) {
    close(locked[0]);
    // A copy of this end kept in the child would stop it from ever seeing the release.
    close(release[1]);
    int fd = open(path.c_str(), O_RDONLY);
    char byte = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    SendAll(locked[1], std::string(1, byte));
    ReceiveAll(release[0]);
    _exit(0);
  }
  close(locked[1]);
  close(release[0]);
  release_ = release[1];
  char answer = 0;
  // Blocks until the child has tried to lock, so the lock is held once the constructor returns. A
  // child that died without a word counts as a failure.
  if (read(locked[0], &answer, 1) != 1) answer = 0;
  close(locked[0]);
  if (answer != 'y') throw std::runtime_error("could not lock " + path);
}

ForeignLock::~ForeignLock() {
  // Closing comes first, because the child waits for it before it ends.
  close(release_);
  waitpid(pid_, nullptr, 0);
}

std::vector<pid_t> ChildrenInProcessTable() {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end after it was listed; its text is then empty, has no parenthesis and is
    // passed over. Ended children not yet waited for still have an entry and are counted.
    std::string stat = ReadBytes("/proc/" + name + "/stat");
    // The command name in parentheses may hold anything; the fields after it are plain.
    auto close_paren = stat.rfind(')');
    if (close_paren == std::string::npos) continue;
    std::istringstream fields(stat.substr(close_paren + 1));
    char state;
    pid_t parent;
    if (fields >> state >> parent && parent == getpid()) children.push_back(std::stoi(name));
  }
  return children;
}
