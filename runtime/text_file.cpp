/*
 * Reads and writes a text file through a 256-byte buffer. The heap-held State exists exactly while
 * the file is open, so IsOpen() is a test of its pointer. ReadLn takes bytes that FillAhead has
 * read ahead; Write gathers them in pending, PassOn hands them to the ReplacementFile, and Close
 * commits that. A failed write or commit goes through Fail, which closes the file and throws,
 * while a failed read throws and leaves it open.
 */
#include "runtime/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "runtime/exceptions.h"
#include "runtime/replacement_file.h"

namespace {

constexpr std::size_t kBufferSize = 256;

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kDiskFull = 101;
constexpr int kFileNotOpen = 103;
constexpr int kNotOpenForInput = 104;
constexpr int kNotOpenForOutput = 105;

EInOutError UnknownError(int error) {
  char message[64];
  // Pads with zeros to three digits: error 9 reads "009".
  std::snprintf(message, sizeof message, "Unknown Run-Time error : %3.3d", error);
  return EInOutError(message, error);
}

// What a failed read, write or close tells the user.
EInOutError TransferError(int error) {
  // EISDIR turns up here because a folder can be opened for reading; only the first read of it
  // fails.
  switch (error) {
    case EISDIR:
      return EInOutError("Access denied", kAccessDenied);
    case EIO:
    case ENOSPC:
      return EInOutError("Disk Full", kDiskFull);
    default:
      return UnknownError(error);
  }
}

// What a failed open or create tells the user.
EInOutError OpenError(int error) {
  switch (error) {
    case ENOENT:
      return EInOutError("File not found", kFileNotFound);
    case ENOTDIR:
      return EInOutError("Path not found", kPathNotFound);
    case EMFILE:
    case ENFILE:
      return EInOutError("Too many open files", kTooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return EInOutError("Access denied", kAccessDenied);
    default:
      return TransferError(error);
  }
}

}  // namespace

struct TextFile::State {
  bool output = false;
  // Reading: the open file and what has been read ahead of the caller.
  int fd = -1;
  std::string ahead;
  std::size_t next = 0;
  // Writing: the new content, and what has not been passed on yet.
  ReplacementFile replacement;
  std::string pending;

  // Only the reading descriptor needs closing by hand: the replacement's own destructor discards
  // what was not committed.
  ~State() {
    if (fd >= 0) close(fd);
  }
};

TextFile::~TextFile() {
  delete state_;
}

void TextFile::Assign(const std::string& path) {
  name_ = path;
}

bool TextFile::IsOpen() const {
  return state_ != nullptr;
}

void TextFile::Reset() {
  // Closing a file open for writing commits it, so this may throw before the new open is tried.
  if (IsOpen()) Close();
  int fd = open(name_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw OpenError(errno);
  state_ = new State;
  state_->fd = fd;
}

void TextFile::Rewrite() {
  if (IsOpen()) Close();
  auto state = new State;
  state->output = true;
  int error = state->replacement.Open(name_);
  if (error != 0) {
    delete state;
    throw OpenError(error);
  }
  // Set only after the open has succeeded, so a failed Rewrite leaves the variable closed.
  state_ = state;
}

void TextFile::ReadLn(std::string& line) {
  if (!IsOpen()) throw EInOutError("File not open", kFileNotOpen);
  if (state_->output) throw EInOutError("File not open for input", kNotOpenForInput);
  line.clear();
  for (;;) {
    if (!FillAhead()) return;
    char byte = state_->ahead[state_->next++];
    if (byte == '\n') return;
    if (byte == '\r') {
      // The CR may be the last byte of the buffer, so FillAhead has to fetch more before the LF
      // can be looked for.
      if (FillAhead() && state_->ahead[state_->next] == '\n') ++state_->next;
      return;
    }
    line += byte;
  }
}

// Gives false only at the end of the file. Refills only once all bytes are used, as it overwrites
// the buffer.
bool TextFile::FillAhead() {
  if (state_->next < state_->ahead.size()) return true;
  state_->ahead.resize(kBufferSize);
  state_->next = 0;
  ssize_t got;
  do {
    got = read(state_->fd, state_->ahead.data(), kBufferSize);
  } while (got < 0 && errno == EINTR);
  // Saved at once, since the resize could change errno.
  int error = errno;
  state_->ahead.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  if (got < 0) throw TransferError(error);
  return got > 0;
}

void TextFile::Write(const std::string& bytes) {
  if (!IsOpen()) throw EInOutError("File not open", kFileNotOpen);
  if (!state_->output) throw EInOutError("File not open for output", kNotOpenForOutput);
  std::size_t taken = 0;
  while (taken < bytes.size()) {
    // At least 1, as a full buffer is passed on at once. With nothing pending, 600 bytes go out as
    // 256 and 256, and 88 wait.
    std::size_t room = kBufferSize - state_->pending.size();
    std::size_t part = std::min(room, bytes.size() - taken);
    state_->pending.append(bytes, taken, part);
    taken += part;
    if (state_->pending.size() == kBufferSize) PassOn();
  }
}

void TextFile::WriteLn() {
  Write("\n");
}

void TextFile::PassOn() {
  int error = state_->replacement.Write(state_->pending.data(), state_->pending.size());
  state_->pending.clear();
  if (error != 0) Fail(error);
}

void TextFile::Close() {
  if (!IsOpen()) throw EInOutError("File not open", kFileNotOpen);
  if (state_->output) {
    if (!state_->pending.empty()) PassOn();
    int error = state_->replacement.Commit();
    if (error != 0) Fail(error);
  }
  delete state_;
  state_ = nullptr;
}

// The new content is gone with the file, so the former one stays in place.
void TextFile::Fail(int error) {
  delete state_;
  // Cleared before the throw, so that the destructor does not delete the state a second time.
  state_ = nullptr;
  throw TransferError(error);
}
