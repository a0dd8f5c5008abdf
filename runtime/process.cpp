#include "runtime/process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "runtime/adopted_children.h"
#include "runtime/exceptions.h"
#include "runtime/file_ops.h"

namespace {

// The go-between's exit status when it could not fork the program's process.
constexpr int kForkFailed = 1;
constexpr int kCannotRun = 127;

bool IsSeparator(char c) {
  return c == ' ' || c == '\b' || c == '\n';
}

bool IsQuote(char c) {
  return c == '"' || c == '\'';
}

void Keep(std::string& word, std::vector<std::string>& words) {
  if (word.size() >= 2 && IsQuote(word.front()) && word.back() == word.front())
    word = word.substr(1, word.size() - 2);
  if (!word.empty()) words.push_back(word);
  word.clear();
}

std::vector<std::string> Words(const TProcess& process) {
  if (process.Executable.empty()) return SplitCommandLine(process.CommandLine);
  std::vector<std::string> words{process.Executable};
  words.insert(words.end(), process.Parameters.begin(), process.Parameters.end());
  return words;
}

// These run in a forked child, which may call only what is safe after a fork.
[[noreturn]] void Run(const char* program, char* const argv[]) {
  execv(program, argv);
  _exit(kCannotRun);
}

// The go-between starts the program in a grandchild and ends at once, so the program is
// nobody's child to wait for.
[[noreturn]] void StartDetached(const char* program, char* const argv[]) {
  pid_t pid = _Fork();
  if (pid == 0) Run(program, argv);
  _exit(pid < 0 ? kForkFailed : 0);
}

void Reap(pid_t pid) {
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid, &status, 0);
  } while (got < 0 && errno == EINTR);
  if (got == pid && WIFEXITED(status) && WEXITSTATUS(status) == kForkFailed)
    throw EProcess("Failed to Fork process");
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& command_line) {
  std::vector<std::string> words;
  std::string word;
  char quote = 0;
  for (char c : command_line) {
    if (quote == 0 && IsSeparator(c)) {
      Keep(word, words);
      continue;
    }
    word += c;
    if (quote == 0 && IsQuote(c))
      quote = c;
    else if (c == quote)
      quote = 0;
  }
  Keep(word, words);
  return words;
}

std::string FindExecutable(const std::string& name) {
  if (name.empty()) return {};
  if (FileExists(name)) return name;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string folders = path;
  std::string::size_type start = 0;
  while (start <= folders.size()) {
    auto end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    start = end + 1;
    if (folder.empty()) continue;
    if (folder.back() != '/') folder += '/';
    if (FileExists(folder + name)) return folder + name;
  }
  return {};
}

void TProcess::Execute() {
  std::vector<std::string> words = Words(*this);
  if (words.empty()) throw EProcess("Cannot execute empty command-line");
  std::string program = FindExecutable(words.front());
  if (program.empty()) throw EProcess("Executable not found: \"" + words.front() + "\"");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Where the program would be handed back to us anyway, a go-between buys nothing: the
  // program is our own child then, collected when it ends.
  const bool adopting = AdoptsOrphans();
  pid_t pid = fork();
  if (pid < 0) throw EProcess("Failed to Fork process");
  if (pid == 0 && adopting) Run(program.c_str(), argv.data());
  if (pid == 0) StartDetached(program.c_str(), argv.data());
  if (adopting)
    ReapWhenEnded(pid);
  else
    Reap(pid);
}
