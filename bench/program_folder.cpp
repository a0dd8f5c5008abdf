/*
 * Sets up a temporary folder in which Vimelo finds its picture, text and music beside a copy of
 * the executable. The constructor makes the folder and fills it, and the destructor removes it
 * with all its contents. SearchPath puts the folder's bin in front, so that a start of konsole
 * finds the little script there, which exits at once, before any real terminal.
 */
#include "bench/program_folder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // One test covers both steps, since a failed open leaves the stream failed for the write too.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A small JPEG of the window's size: a gradient, so that it decodes like a real picture would.
void WritePicture(const fs::path& path) {
  const int width = 679, height = 451;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows are addressed by stride because they may be padded: 679 pixels take 2037 bytes, which
      // need not be where the next row begins.
      guchar* p = pixels + y * stride + x * 3;
      p[0] = static_cast<guchar>(x * 255 / width);
      p[1] = static_cast<guchar>(y * 255 / height);
      p[2] = static_cast<guchar>((x + y) % 256);
    }
  }
  GError* error = nullptr;
  gboolean saved = gdk_pixbuf_save(pixbuf, path.c_str(), "jpeg", &error, "quality", "85", nullptr);
  g_object_unref(pixbuf);
  if (!saved) {
    // The text is copied before g_clear_error frees it.
    std::string message = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("cannot write the picture: " + message);
  }
}

}  // namespace

ProgramFolder::ProgramFolder(const fs::path& program, const std::string& greeting) {
  std::string pattern = (fs::temp_directory_path() / "vimelo-bench-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder");
  dir_ = pattern;
  program_ = dir_ / program.filename();
  fs::copy_file(program, program_);
  WritePicture(dir_ / "VimeloBild.jpg");
  WriteFile(dir_ / "VimeloText.txt", greeting + "\n");
  // The length is given because the data contains zero bytes; without it the string would end
  // after four bytes instead of ten.
  WriteFile(dir_ / "VimeloMusik.mp3", std::string("ID3\3\0\0\0\0\0\0", 10));
  // Must come before the script is written, as opening an output file creates no folders.
  fs::create_directory(dir_ / "bin");
  WriteFile(dir_ / "bin" / "konsole", "#!/bin/sh\nexit 0\n");
  // Sets the execute bit, without which the script could not be started as a command.
  fs::permissions(dir_ / "bin" / "konsole", fs::perms::owner_all);
}

ProgramFolder::~ProgramFolder() {
  // With an error code remove_all reports failure without throwing, which would end the program if
  // it happened in a destructor.
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

std::string ProgramFolder::SearchPath() const {
  const char* path = std::getenv("PATH");
  return (dir_ / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
}
