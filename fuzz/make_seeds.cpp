// Writes the seed corpora of the fuzz targets, so that no seed comes from elsewhere:
// JPEG streams of every colour space and layout that the decoder handles, cut and damaged ones,
// and command lines such as the program starts. Usage: make_seeds PICTURE_DIR COMMAND_DIR
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace {

struct JpegKind {
  const char* name;
  int width, height;
  J_COLOR_SPACE space;
  int components;
  bool progressive;
  int restart_rows;
  int quality;
};

std::string Encode(const JpegKind& kind) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  jpeg_mem_dest(&c, &out, &out_size);
  c.image_width = kind.width;
  c.image_height = kind.height;
  c.input_components = kind.components;
  c.in_color_space = kind.space;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, kind.quality, TRUE);
  if (kind.progressive) jpeg_simple_progression(&c);
  c.restart_in_rows = kind.restart_rows;
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(kind.width * kind.components);
  for (int y = 0; y < kind.height; ++y) {
    for (int x = 0; x < kind.width; ++x)
      for (int k = 0; k < kind.components; ++k)
        row[x * kind.components + k] = static_cast<JSAMPLE>((x * 7 + y * 3 + k * 80) ^ (x * y));
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string bytes(reinterpret_cast<char*>(out), out_size);
  free(out);
  return bytes;
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds PICTURE_DIR COMMAND_DIR\n");
    return 2;
  }
  const std::string pictures = argv[1], commands = argv[2];
  const JpegKind kinds[] = {
      {"rgb", 40, 30, JCS_RGB, 3, false, 0, 75},
      {"gray", 17, 9, JCS_GRAYSCALE, 1, false, 0, 90},
      {"cmyk", 16, 16, JCS_CMYK, 4, false, 0, 75},
      {"progressive", 33, 21, JCS_RGB, 3, true, 0, 60},
      {"restarts", 48, 48, JCS_RGB, 3, false, 1, 50},
      {"one_pixel", 1, 1, JCS_RGB, 3, false, 0, 75},
      {"wide", 160, 8, JCS_RGB, 3, false, 0, 30},
  };
  for (const JpegKind& kind : kinds) {
    std::string bytes = Encode(kind);
    Write(pictures + "/" + kind.name + ".jpg", bytes);
    Write(pictures + "/" + kind.name + "_cut.jpg", bytes.substr(0, bytes.size() / 2));
    std::string damaged = bytes;
    for (std::size_t i = damaged.size() / 3; i < damaged.size(); i += 97) damaged[i] ^= 0x5A;
    Write(pictures + "/" + kind.name + "_damaged.jpg", damaged);
  }
  Write(pictures + "/empty.jpg", "");
  Write(pictures + "/png.jpg", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));

  const std::string lines[] = {
      "konsole --background-mode -e /usr/bin/play /tmp/Vimelo/VimeloMusik.mp3",
      "konsole --background-mode -e killall play",
      "a  b\bc\nd",
      "\"quoted words\" 'single quotes' \"open",
      "'' \"\" x'y'z \"a'b\" ",
      "",
      "   \b\n  ",
  };
  int n = 0;
  for (const std::string& line : lines) Write(commands + "/line" + std::to_string(n++), line);
  return 0;
}
