// Paints the demo greeting picture (a sunny meadow with a heart-shaped balloon) and writes it as
// a JPEG, so that the demo program folder ships a picture of the project's own.
// Usage: demo_picture OUTPUT.jpg
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace {

constexpr int Width = 800;
constexpr int Height = 600;

struct Rgb {
  unsigned char r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // The cast cuts off the fraction: from 60 to 255 at t = 0.5 gives 157.5, stored as 157.
  auto mix = [t](int x, int y) { return static_cast<unsigned char>(x + (y - x) * t); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

class Canvas {
 public:
  Canvas() : pixels_(Width * Height) {}
  // Pixels lie row by row, so (2, 1) is index 802. Coordinates are not checked.
  Rgb& At(int x, int y) { return pixels_[y * Width + x]; }
  const Rgb* Row(int y) const { return &pixels_[y * Width]; }

  // Tests each pixel at its centre, hence the 0.5, and overwrites what was there, so later shapes
  // cover earlier ones.
  template <typename Inside>
  void Fill(Rgb colour, Inside inside) {
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        if (inside(x + 0.5, y + 0.5)) At(x, y) = colour;
  }

 private:
  std::vector<Rgb> pixels_;
};

void PaintSky(Canvas& c) {
  // Mix clamps, so from row 420 down the sky keeps its second colour.
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) c.At(x, y) = Mix({60, 120, 210}, {255, 214, 170}, y / 420.0);
}

void PaintSun(Canvas& c) {
  const double cx = 640, cy = 120;
  c.Fill({255, 236, 120}, [&](double x, double y) {
    double dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
    // Adding a full turn makes the angle positive for fmod. The first 10 of every 30 degrees count
    // as ray, which gives twelve rays.
    double ray = std::fmod(std::atan2(dy, dx) + 2 * std::numbers::pi, std::numbers::pi / 6) <
                 std::numbers::pi / 18;
    return r < 62 || (ray && r > 72 && r < 100);
  });
}

void PaintCloud(Canvas& c, double cx, double cy) {
  c.Fill({250, 250, 255}, [&](double x, double y) {
    auto in = [&](double ox, double oy, double r) {
      return std::hypot(x - cx - ox, y - cy - oy) < r;
    };
    // Three overlapping circles, with a rectangle that flattens the underside between the outer
    // two.
    return in(0, 0, 34) || in(38, -14, 40) || in(80, 2, 30) ||
           (y < cy + 22 && y > cy && x > cx && x < cx + 80);
  });
}

void PaintHills(Canvas& c) {
  // y grows downwards, so "greater" means below the edge, which swings between 400 and 460. The
  // nearer hill is painted second to overlap this one.
  c.Fill({96, 176, 72}, [](double x, double y) { return y > 430 + 30 * std::sin(x / 130); });
  c.Fill({64, 150, 60}, [](double x, double y) { return y > 480 + 24 * std::sin(x / 90 + 2); });
}

void PaintHeartBalloon(Canvas& c) {
  const double cx = 250, cy = 200, scale = 70;
  c.Fill({120, 90, 60}, [&](double x, double y) {
    // The string starts at y = 263, inside the heart, which is painted afterwards and hides the
    // join.
    return y > cy + scale * 0.9 && y < 470 && std::abs(x - cx - 8 * std::sin(y / 30)) < 1.5;
  });
  c.Fill({220, 30, 60}, [&](double x, double y) {
    // v is turned round so that the heart stands upright. A point is inside when the curve's value
    // is not positive: the centre gives -1.
    double u = (x - cx) / scale, v = -(y - cy) / scale;
    return std::pow(u * u + v * v - 1, 3) - u * u * v * v * v <= 0;
  });
}

void PaintFlowers(Canvas& c) {
  const Rgb petals[] = {{255, 255, 255}, {250, 210, 40}, {230, 110, 200}};
  for (int i = 0; i < 9; ++i) {
    double cx = 70 + i * 85, cy = 530 + (i % 3) * 18;
    c.Fill(petals[i % 3], [&](double x, double y) {
      double r = std::hypot(x - cx, y - cy), a = std::atan2(y - cy, x - cx);
      // The radius swings between 6 and 16 five times a turn, making five petals.
      return r < 11 + 5 * std::cos(5 * a);
    });
    c.Fill({250, 170, 30}, [&](double x, double y) { return std::hypot(x - cx, y - cy) < 5; });
  }
}

bool WriteJpeg(const Canvas& c, const char* path) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // With the standard handler, a fatal libjpeg error prints a message and exits the program
  // instead of returning here.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = Width;
  info.image_height = Height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 88, TRUE);
  jpeg_start_compress(&info, TRUE);
  // Rows go to libjpeg as packed samples, so an Rgb must be three bytes without padding.
  static_assert(sizeof(Rgb) == 3);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&c.Row(info.next_scanline)->r);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Closing flushes buffered data, so a write error such as a full disk may only show here.
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.jpg\n", argv[0]);
    return 2;
  }
  // Painted from back to front, as each shape covers what lies beneath.
  Canvas canvas;
  PaintSky(canvas);
  PaintSun(canvas);
  PaintCloud(canvas, 420, 90);
  PaintCloud(canvas, 90, 150);
  PaintHills(canvas);
  PaintHeartBalloon(canvas);
  PaintFlowers(canvas);
  if (!WriteJpeg(canvas, argv[1])) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
