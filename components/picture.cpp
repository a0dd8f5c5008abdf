#include "components/picture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "components/jpeg_image.h"
#include "runtime/exceptions.h"

namespace {

// A file opened read-only under a shared advisory lock, closed when the object goes.
class LockedFile {
 public:
  explicit LockedFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(path);
    struct stat status;
    // A folder opens read-only all the same, yet holds no picture to read.
    bool usable = fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode) &&
                  flock(fd, LOCK_SH | LOCK_NB) == 0 && (stream_ = fdopen(fd, "rb")) != nullptr;
    if (!usable) {
      close(fd);
      Fail(path);
    }
  }
  ~LockedFile() { std::fclose(stream_); }  // also drops the lock
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  std::FILE* Stream() const { return stream_; }

 private:
  [[noreturn]] static void Fail(const std::string& path) {
    throw EFOpenError("Unable to open file \"" + path + "\"");
  }
  std::FILE* stream_ = nullptr;
};

// The extension after the last dot of the file name, lower-cased; empty when there is none.
std::string Extension(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::unique_ptr<TGraphic> NewGraphicFor(const std::string& path) {
  std::string ext = Extension(path);
  if (ext == "jpg" || ext == "jpeg") return std::make_unique<TJpegImage>();
  throw EInvalidGraphic("Unknown picture extension");
}

}  // namespace

void TGraphic::LoadFromFile(const std::string& path) {
  LockedFile file(path);
  LoadFromStream(file.Stream());
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string& path) {
  std::unique_ptr<TGraphic> graphic = NewGraphicFor(path);
  graphic->SetDisplaySize(display_size_);
  graphic->LoadFromFile(path);
  graphic_ = std::move(graphic);
  if (OnChange) OnChange(this);
}
