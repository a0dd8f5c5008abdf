/*
 * Checks loading through TPicture and TJpegImage against files made on the spot: good, cut, empty,
 * misnamed, locked or too big for a memory limit. The helpers write JPEG or PNG data into a
 * TempDir, the tests load it and compare sizes, pixels, exceptions and change events. A recurring
 * rule is that a failed load leaves the object as it was. Display size and memory limit influence
 * the decoding, so they are set before the load.
 */
#include "components/picture.h"

#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "components/jpeg_image.h"
#include "components/placement.h"
#include "runtime/exceptions.h"
#include "tests/support/gui_test.h"
#include "tests/support/jpeg_fixture.h"

namespace {

// An RGB picture with a little noise on a colour, so that its JPEG data is not trivial.
GdkPixbuf* NoisyPixbuf(int width, int height, guint8 r, guint8 g, guint8 b) {
  // The caller owns the returned pixbuf and must unref it.
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  guint8 channel[3] = {r, g, b};
  for (int y = 0; y < height; ++y) {
    guchar* row = gdk_pixbuf_get_pixels(p) + y * gdk_pixbuf_get_rowstride(p);
    // x counts bytes, not pixels, so x % 3 picks the channel. The XOR touches just the low three
    // bits: in row 0 at x = 1, a channel of 40 becomes 40 ^ 7 = 47, and 200 stays within 200 to
    // 207.
    for (int x = 0; x < width * 3; ++x) row[x] = channel[x % 3] ^ ((x * 7 + y * 13) % 8);
  }
  return p;
}

void SavePixbuf(const std::string& path, int width, int height, const char* type) {
  GdkPixbuf* p = NoisyPixbuf(width, height, 200, 40, 40);
  // The format follows type and not the extension in path, which is how the table below gets PNG
  // data into a .jpg file.
  ASSERT_TRUE(gdk_pixbuf_save(p, path.c_str(), type, nullptr, nullptr));
  g_object_unref(p);
}

// Writes a JPEG of one colour in a colour space that GdkPixbuf cannot write.
void SaveJpeg(const std::string& path, int width, int height, J_COLOR_SPACE space,
              std::vector<JSAMPLE> pixel) {
  // The number of samples in pixel must fit the colour space: one for grayscale, four for CMYK.
  const int components = static_cast<int>(pixel.size());
  WriteFileBytes(path, EncodeJpeg({width, height, components, space}, [&](int, JSAMPLE* row) {
                   for (int x = 0; x < width; ++x)
                     std::copy(pixel.begin(), pixel.end(), row + x * components);
                 }));
}

// A photo-like JPEG: gradients, soft waves and grain, so that its data is as dense as a
// camera's and not a flat colour's.
std::string PhotoJpeg(int width, int height, bool progressive) {
  // A fixed seed makes the grain, and so the file's bytes, the same in every run. The unsigned
  // arithmetic below may wrap without harm.
  unsigned seed = 12345;
  JpegShape shape{width, height};
  shape.quality = 90;
  shape.progressive = progressive;
  return EncodeJpeg(shape, [&](int y, JSAMPLE* row) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      // Grain runs from -12 to 12 and wave from 0 to 60 in steps of 4. The first channel can thus
      // reach 199 + 60 + 12 = 271, which is why the samples are clamped before the cast.
      int grain = static_cast<int>((seed >> 16) % 25) - 12;
      int wave = ((x / 37 + y / 53) % 16) * 4;
      int v[3] = {x * 200 / width + wave, y * 180 / height + 30,
                  (x + y) * 120 / (width + height) + 60 - wave / 2};
      for (int k = 0; k < 3; ++k)
        row[x * 3 + k] = static_cast<JSAMPLE>(std::clamp(v[k] + grain, 0, 255));
    }
  });
}

// The picture's pixels, row by row without the padding at each row's end.
std::string PixelBytes(GdkPixbuf* p) {
  std::string bytes;
  // Channels equal bytes here because GdkPixbuf stores 8 bits per sample. Padding has no defined
  // content, so comparing it could report a difference between equal pictures.
  const int row = gdk_pixbuf_get_width(p) * gdk_pixbuf_get_n_channels(p);
  for (int y = 0; y < gdk_pixbuf_get_height(p); ++y)
    bytes.append(reinterpret_cast<const char*>(gdk_pixbuf_get_pixels(p)) +
                     std::size_t(y) * gdk_pixbuf_get_rowstride(p),
                 row);
  return bytes;
}

// Points into the pixbuf's own memory, so it is valid as long as the pixbuf is; x and y are not
// checked.
const guchar* PixelAt(GdkPixbuf* p, int x, int y) {
  return gdk_pixbuf_get_pixels(p) + y * gdk_pixbuf_get_rowstride(p) +
         x * gdk_pixbuf_get_n_channels(p);
}

// Loads means no exception, OpenError stands for EFOpenError and GraphicError for EInvalidGraphic.
enum Outcome { Loads, OpenError, GraphicError };

struct LoadCase {
  const char* name;
  const char* file;
  // Creates the file at the given path. The cases about missing files pass a function that does
  // nothing.
  std::function<void(const std::string& path)> make;
  Outcome outcome;
  // Read for the outcome Loads alone, where a width of 0 also means an empty graphic without a
  // pixbuf.
  int width = 0, height = 0;
  // Compared for GraphicError alone; the text for OpenError is built from the path in the test.
  const char* message = "";
};

class PictureLoad : public testing::Test {
 protected:
  void SetUp() override {
    SavePixbuf(dir / "old.jpg", 40, 30, "jpeg");
    picture.LoadFromFile(dir / "old.jpg");
    // Set after the first load, so that load is not counted as a change.
    picture.OnChange = [this](TObject* sender) {
      EXPECT_EQ(sender, &picture);
      ++changes;
    };
  }
  TempDir dir;
  TPicture picture;
  int changes = 0;
};

TEST_F(PictureLoad, TableOfFiles) {
  const std::vector<LoadCase> cases = {
      {"good JPEG", "good.jpg", [](auto& p) { SavePixbuf(p, 64, 48, "jpeg"); }, Loads, 64, 48},
      {"upper-case extension", "x.JPEG", [](auto& p) { SavePixbuf(p, 9, 7, "jpeg"); }, Loads, 9, 7},
      {"grayscale JPEG", "gray.jpg", [](auto& p) { SaveJpeg(p, 24, 16, JCS_GRAYSCALE, {128}); },
       Loads, 24, 16},
      // Adobe's convention, which libjpeg's writer marks: inverted values, here pure red.
      {"CMYK JPEG", "cmyk.jpg",
       [](auto& p) {
         // Inverted, 255 means no ink and 0 full ink: no cyan, full magenta, full yellow and no
         // black give red.
         SaveJpeg(p, 16, 16, JCS_CMYK, {255, 0, 0, 255});
       },
       Loads, 16, 16},
      {"empty file", "empty.jpg", [](auto& p) { WriteFileBytes(p, ""); }, Loads, 0, 0},
      {"PNG data named .jpg", "png.jpg", [](auto& p) { SavePixbuf(p, 20, 20, "png"); },
       GraphicError, 0, 0, "JPEG error"},
      {"truncated JPEG", "cut.jpg",
       [](auto& p) {
         SavePixbuf(p, 256, 256, "jpeg");
         std::string bytes = ReadFileBytes(p);
         // Keeps three quarters of the bytes, so the header is intact and the data ends inside the
         // picture.
         WriteFileBytes(p, bytes.substr(0, bytes.size() * 3 / 4));
       },
       GraphicError, 0, 0, "JPEG error"},
      {"only the start marker", "soi.jpg", [](auto& p) { WriteFileBytes(p, "\xFF\xD8"); },
       GraphicError, 0, 0, "JPEG error"},
      {"unknown extension", "x.png", [](auto& p) { SavePixbuf(p, 20, 20, "png"); }, GraphicError, 0,
       0, "Unknown picture extension"},
      {"missing file", "missing.jpg", [](auto&) {}, OpenError},
      {"missing folder", "nofolder/x.jpg", [](auto&) {}, OpenError},
      {"a folder", "folder.jpg", [](auto& p) { mkdir(p.c_str(), 0755); }, OpenError},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.file;
    c.make(path);
    // Kept to show that a failed load leaves the very same graphic object in place, not an equal
    // copy.
    TGraphic* before = picture.Graphic();
    // The reload of old.jpg in the previous round has raised the counter, so it is cleared right
    // before the load under test.
    changes = 0;
    try {
      picture.LoadFromFile(path);
      EXPECT_EQ(c.outcome, Loads);
      EXPECT_EQ(changes, 1);
      EXPECT_EQ(picture.Width(), c.width);
      EXPECT_EQ(picture.Height(), c.height);
      // An empty file is no error: it loads as an empty graphic and still reports one change.
      EXPECT_EQ(picture.Graphic()->Empty(), c.width == 0);
      EXPECT_EQ(picture.Graphic()->Pixbuf() == nullptr, c.width == 0);
      // Puts the starting picture back for the next case, after the checks on the new one.
      picture.LoadFromFile(dir / "old.jpg");
    } catch (const EFOpenError& e) {
      EXPECT_EQ(c.outcome, OpenError);
      EXPECT_EQ(e.Message(), "Unable to open file \"" + path + "\"");
      EXPECT_EQ(changes, 0);
      EXPECT_EQ(picture.Graphic(), before);
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(c.outcome, GraphicError);
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(changes, 0);
      EXPECT_EQ(picture.Graphic(), before);
    }
    // Holds on both ways here: after a good load old.jpg was loaded again, after a failed one it
    // was not replaced.
    EXPECT_EQ(picture.Width(), 40);
  }
}

TEST(JpegImage, GrayAndCmykComeOutAsRgb) {
  TempDir dir;
  SaveJpeg(dir / "gray.jpg", 8, 8, JCS_GRAYSCALE, {100});
  SaveJpeg(dir / "cmyk.jpg", 8, 8, JCS_CMYK, {255, 0, 0, 255});
  TJpegImage gray, cmyk;
  gray.LoadFromFile(dir / "gray.jpg");
  cmyk.LoadFromFile(dir / "cmyk.jpg");
  ASSERT_EQ(gdk_pixbuf_get_n_channels(gray.Pixbuf()), 3);
  const guchar* g = PixelAt(gray.Pixbuf(), 4, 4);
  // JPEG is lossy, so the level may be off by a little, while the three channels of a gray pixel
  // must be exactly equal.
  EXPECT_NEAR(g[0], 100, 2);
  EXPECT_EQ(g[0], g[1]);
  EXPECT_EQ(g[1], g[2]);
  const guchar* c = PixelAt(cmyk.Pixbuf(), 4, 4);
  EXPECT_GT(c[0], 240);
  EXPECT_LT(c[1], 15);
  EXPECT_LT(c[2], 15);
}

// A large picture is decoded no larger than the control shows it, by whole eighths, while
// its true size stays what the placement works with.
TEST(JpegImage, DecodesAtTheShownSize) {
  TempDir dir;
  SavePixbuf(dir / "big.jpg", 2400, 1800, "jpeg");
  SavePixbuf(dir / "small.jpg", 200, 150, "jpeg");
  // Gives the decoder the size at which a w x h picture would be placed in an area of 693 x 432.
  const TDisplaySize shown = [](int w, int h) { return PlacePicture(693, 432, w, h, {1, 1, 1}); };
  struct {
    const char* file;
    // Two eighths of 2400 x 1800 are 600 x 450; one eighth would be just 300 x 225. The small
    // picture already fits the area and keeps its 200 x 150.
    int width, height, decoded_width, decoded_height;
  } cases[] = {{"big.jpg", 2400, 1800, 600, 450}, {"small.jpg", 200, 150, 200, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TPicture picture;
    picture.SetDisplaySize(shown);
    picture.LoadFromFile(dir / c.file);
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(picture.Height(), c.height);
    EXPECT_EQ(gdk_pixbuf_get_width(picture.Graphic()->Pixbuf()), c.decoded_width);
    EXPECT_EQ(gdk_pixbuf_get_height(picture.Graphic()->Pixbuf()), c.decoded_height);
  }
}

// Cameras and cut-short copies leave files that lack only the end marker (FF D9): every row is
// in them, so they show as the whole file does. A file cut inside its picture data does not.
class CutJpeg : public testing::TestWithParam<bool> {};

TEST_P(CutJpeg, ShowsWhenOnlyTheEndMarkerIsMissing) {
  TempDir dir;
  const std::string whole = PhotoJpeg(2400, 1600, /*progressive=*/GetParam());
  // The cuts below count from the end, so the last two bytes must really be the end marker.
  ASSERT_EQ(whole.substr(whole.size() - 2), "\xFF\xD9");
  // The whole file must stay first, because its pixels become the reference for the others. The
  // search for FF DA finds a real scan header, since JPEG puts a zero byte after an FF inside the
  // coded data. A baseline file has one scan, so that cut removes all of its picture data.
  const struct {
    const char* name;
    std::size_t kept;
    bool shows;
  } cases[] = {
      {"whole", whole.size(), true},
      {"cut by 1", whole.size() - 1, true},
      {"cut by 2", whole.size() - 2, true},
      {"cut by 100", whole.size() - 100, false},
      {"cut at 50 %", whole.size() / 2, false},
      {"cut at 10 %", whole.size() / 10, false},
      // Every scan before it complete, the last one's header and data missing.
      {"cut before the last scan", whole.rfind("\xFF\xDA"), false},
  };
  const TDisplaySize shown = [](int w, int h) { return PlacePicture(693, 432, w, h, {1, 1, 1}); };
  // An empty TDisplaySize means decoding at full size.
  for (const TDisplaySize& display_size : {TDisplaySize(), shown}) {
    // Declared inside the outer loop because the two display sizes give pixel data of different
    // dimensions.
    std::string expected;
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (display_size ? ", shown size" : ", full size"));
      WriteFileBytes(dir / "photo.jpg", whole.substr(0, c.kept));
      // A new image for each case, so that Empty() after a failure shows that no half-decoded
      // picture was kept.
      TJpegImage image;
      image.SetDisplaySize(display_size);
      try {
        image.LoadFromFile(dir / "photo.jpg");
        EXPECT_TRUE(c.shows);
        const std::string pixels = PixelBytes(image.Pixbuf());
        if (expected.empty()) expected = pixels;
        EXPECT_TRUE(pixels == expected) << "pixels differ from the whole file's";
        // The true width is reported even where the decoded pixbuf is smaller.
        EXPECT_EQ(image.Width(), 2400);
      } catch (const EInvalidGraphic& e) {
        EXPECT_FALSE(c.shows);
        EXPECT_EQ(e.Message(), "JPEG error");
        EXPECT_TRUE(image.Empty());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CutJpeg, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Progressive" : "Baseline"; });

// The limit holds the pixels and libjpeg's buffers together: the whole-picture coefficient
// buffer of a progressive file, and the row buffers of a very wide one.
TEST(JpegImage, MemoryLimitCoversAllOfOneDecode) {
  TempDir dir;
  // Limits are in bytes. The progressive file needs about 3 + 3 = 6 MB, too much for 4 << 20
  // (4194304) but within 8 << 20 (8388608). The wide one needs about 0.96 + 0.8 = 1.76 MB against
  // 1.2 MB, though its pixels alone would fit.
  const struct {
    const char* name;
    int width, height;
    bool progressive;
    std::size_t limit;
    bool loads;
  } cases[] = {
      {"baseline", 1000, 1000, false, 4 << 20, true},     // 3 MB pixels, small buffers
      {"progressive", 1000, 1000, true, 4 << 20, false},  // and a 3 MB coefficient buffer
      {"progressive, room for both", 1000, 1000, true, 8 << 20, true},
      {"wide baseline", 20000, 16, false, 1200000, false},  // 0.96 MB pixels, 0.8 MB of rows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(dir / "photo.jpg", PhotoJpeg(c.width, c.height, c.progressive));
    TJpegImage image;
    image.SetMemoryLimit(c.limit);
    try {
      image.LoadFromFile(dir / "photo.jpg");
      EXPECT_TRUE(c.loads);
      EXPECT_EQ(gdk_pixbuf_get_width(image.Pixbuf()), c.width);
    } catch (const EInvalidGraphic& e) {
      EXPECT_FALSE(c.loads);
      EXPECT_EQ(e.Message(), "JPEG error");
      EXPECT_TRUE(image.Empty());
    }
  }
}

TEST(JpegImage, LoadsFromMemoryAsFromAFile) {
  TempDir dir;
  SavePixbuf(dir / "a.jpg", 30, 20, "jpeg");
  const std::string bytes = ReadFileBytes(dir / "a.jpg");
  TJpegImage image;
  image.LoadFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  EXPECT_EQ(image.Width(), 30);
  EXPECT_EQ(image.Height(), 20);
  // The first 100 bytes are a cut file: the load throws, and the check after it shows the earlier
  // picture still in place.
  EXPECT_THROW(image.LoadFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), 100),
               EInvalidGraphic);
  EXPECT_EQ(image.Width(), 30);
  // No data at all is treated like an empty file: no exception, but the picture is cleared.
  image.LoadFromMemory(nullptr, 0);
  EXPECT_TRUE(image.Empty());
}

// Another process holding an exclusive lock keeps the picture from being opened; once it lets
// go, the same file loads.
TEST(PictureLoadLock, ExclusiveLockOfAnotherProcess) {
  TempDir dir;
  const std::string path = dir / "locked.jpg";
  SavePixbuf(path, 10, 10, "jpeg");
  // Two pipes order the processes: over ready the child tells that it holds the lock, and closing
  // release tells it to let go.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int fd = open(path.c_str(), O_RDONLY);
    char c = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(1);
    // The child has its own copy of the write end from the fork. Left open, it would keep the read
    // below from seeing the end of the pipe.
    close(release[1]);
    // Blocks while the parent keeps its write end open and returns 0 once that is closed.
    while (read(release[0], &c, 1) > 0) {
    }
    // Ending the process closes fd and with it drops the lock. _exit skips the exit handlers and
    // buffered output inherited from the test program.
    _exit(0);
  }
  // With this copy closed, a child that dies early ends the read below instead of leaving it
  // waiting.
  close(ready[1]);
  close(release[0]);
  char c = 0;
  // Waits for the child's byte, so the load is not tried before the lock is in place.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  TPicture picture;
  try {
    picture.LoadFromFile(path);
    ADD_FAILURE() << "loaded a locked file";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Unable to open file \"" + path + "\"");
  }
  // Nothing was loaded before, so after the failure there is still no graphic.
  EXPECT_EQ(picture.Graphic(), nullptr);
  close(release[1]);
  int status = 0;
  // The lock is certain to be gone once the child has ended, so the second load must come after
  // this wait.
  waitpid(child, &status, 0);
  close(ready[0]);
  picture.LoadFromFile(path);
  EXPECT_EQ(picture.Width(), 10);
}

}  // namespace
