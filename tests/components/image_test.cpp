#include "components/image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "components/form.h"
#include "components/placement.h"
#include "tests/support/gui_test.h"

// Readable failures for rectangles.
void PrintTo(const TRect& r, std::ostream* os) {
  *os << "{" << r.Left << ", " << r.Top << ", " << r.Width << " x " << r.Height << "}";
}

namespace {

using namespace std::chrono_literals;

constexpr TPlacementFlags AllOn{true, true, true};

struct PlacementCase {
  int width, height;
  TRect drawn;
};

// The greeting window's control is 693 x 432; window x = control x - 12.
TEST(PlacePicture, CenteredProportionalStretched) {
  const PlacementCase cases[] = {
      {800, 600, {58, 0, 576, 432}},   // window x 46 to 621, the whole height
      {960, 240, {0, 129, 693, 173}},  // full width, y 129 to 301
      {100, 50, {0, 43, 693, 346}},    // enlarged, y 43 to 388
      {693, 432, {0, 0, 693, 432}},    // fills the control exactly
      {432, 693, {212, 0, 269, 432}},  // height-bound, width 432 * 432 / 693 = 269.3
      {1, 1, {130, 0, 432, 432}},      // offset (693 - 432) / 2 = 130.5, truncated
      {0, 0, {0, 0, 0, 0}},            // no pixels: nothing drawn
      {5, 0, {0, 0, 0, 0}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_EQ(PlacePicture(693, 432, c.width, c.height, AllOn), c.drawn);
  }
}

TEST(PlacePicture, OtherFlags) {
  // Natural size when not stretched; a larger picture centred with a negative offset.
  EXPECT_EQ(PlacePicture(693, 432, 100, 50, {true, true, false}), (TRect{296, 191, 100, 50}));
  EXPECT_EQ(PlacePicture(693, 432, 1000, 500, {true, false, false}), (TRect{-153, -34, 1000, 500}));
  // Not centred: at the top left corner.
  EXPECT_EQ(PlacePicture(693, 432, 100, 50, {false, false, false}), (TRect{0, 0, 100, 50}));
  EXPECT_EQ(PlacePicture(693, 432, 800, 600, {false, true, true}), (TRect{0, 0, 576, 432}));
  // Stretched without keeping the ratio: the whole control.
  EXPECT_EQ(PlacePicture(693, 432, 100, 50, {true, false, true}), (TRect{0, 0, 693, 432}));
}

void SaveSolidJpeg(const std::string& path, int width, int height, guint32 rgb) {
  GdkPixbuf* p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  gdk_pixbuf_fill(p, rgb << 8 | 0xFF);
  ASSERT_TRUE(gdk_pixbuf_save(p, path.c_str(), "jpeg", nullptr, "quality", "95", nullptr));
  g_object_unref(p);
}

// The greeting window's picture control on a form of the window's colour.
class ImageOnForm : public testing::Test {
 protected:
  void SetUp() override {
    form.SetBorderStyle(bsNone);
    form.SetClientWidth(679);
    form.SetClientHeight(451);
    form.SetColor(clInfoBk);
    form.SetPosition(poDesktopCenter);
    image = new TImage(&form);
    image->SetParent(&form);
    image->SetBounds(-12, 0, 693, 432);
    image->SetCenter(true);
    image->SetProportional(true);
    image->SetStretch(true);
  }

  // The form's window as it is on the screen now, without running the main loop.
  GdkPixbuf* Screenshot() {
    GdkWindow* window = image->Handle()->window;
    int w, h;
    gdk_drawable_get_size(window, &w, &h);
    return gdk_pixbuf_get_from_drawable(nullptr, window, nullptr, 0, 0, 0, 0, w, h);
  }

  TForm form{nullptr};
  TImage* image = nullptr;
};

TEST_F(ImageOnForm, DrawnRectFollowsThePicture) {
  TempDir dir;
  EXPECT_EQ(image->DrawnRect().Width, 0);
  SaveSolidJpeg(dir / "a.jpg", 800, 600, 0xFF0000);
  image->Picture().LoadFromFile(dir / "a.jpg");
  EXPECT_EQ(image->DrawnRect(), (TRect{58, 0, 576, 432}));
  // Decoded at 6/8, the least reduction that still covers 576 x 432.
  EXPECT_EQ(gdk_pixbuf_get_width(image->Picture().Graphic()->Pixbuf()), 600);
}

struct Rgb {
  int r, g, b;
};

Rgb At(GdkPixbuf* shot, int x, int y) {
  const guchar* p = gdk_pixbuf_get_pixels(shot) + y * gdk_pixbuf_get_rowstride(shot) +
                    x * gdk_pixbuf_get_n_channels(shot);
  return {p[0], p[1], p[2]};
}

bool IsRed(Rgb c) {
  return c.r > 200 && c.g < 60 && c.b < 60;
}
bool IsBlue(Rgb c) {
  return c.b > 200 && c.r < 60 && c.g < 60;
}
bool Same(Rgb a, Rgb b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Each load shows at once, placed as the control says, with the form's colour around it.
TEST_F(ImageOnForm, LoadedPictureIsDrawnWhereThePlacementSays) {
  TempDir dir;
  SaveSolidJpeg(dir / "red.jpg", 800, 600, 0xFF0000);
  SaveSolidJpeg(dir / "blue.jpg", 960, 240, 0x0000FF);
  WriteFileBytes(dir / "empty.jpg", "");
  form.Show();
  ASSERT_TRUE(RunUntil([&] { return gdk_window_is_viewable(image->Handle()->window); }));
  RunFor(200ms);

  image->Picture().LoadFromFile(dir / "red.jpg");
  GdkPixbuf* shot = Screenshot();
  const Rgb background = At(shot, 10, 10);
  EXPECT_FALSE(IsRed(background));
  for (int y : {0, 200, 431}) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(Same(At(shot, 45, y), background));
    EXPECT_TRUE(IsRed(At(shot, 46, y)));
    EXPECT_TRUE(IsRed(At(shot, 621, y)));
    EXPECT_TRUE(Same(At(shot, 622, y), background));
  }
  g_object_unref(shot);

  image->Picture().LoadFromFile(dir / "blue.jpg");
  shot = Screenshot();
  for (int x : {0, 339, 678}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(Same(At(shot, x, 128), background));
    EXPECT_TRUE(IsBlue(At(shot, x, 129)));
    EXPECT_TRUE(IsBlue(At(shot, x, 301)));
    EXPECT_TRUE(Same(At(shot, x, 302), background));
  }
  g_object_unref(shot);

  image->Picture().LoadFromFile(dir / "empty.jpg");
  shot = Screenshot();
  EXPECT_TRUE(Same(At(shot, 339, 200), background));
  g_object_unref(shot);
}

}  // namespace
