/*
 * Reads the embedded icon field by field and then has gdk-pixbuf decode it. The sizes have to
 * agree with each other: 770 bytes are a 4-byte length and 766 of icon file, and those are 22
 * bytes of headers and 744 of image. Replacing the icon means changing these numbers together.
 */
#include "app/icon_data.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace {

// Little-endian, low byte first. The stored length 766 is 0x02FE, so its bytes are FE 02 00 00.
std::uint32_t U16(std::size_t at) {
  return IconData[at] | IconData[at + 1] << 8;
}
std::uint32_t U32(std::size_t at) {
  return U16(at) | U16(at + 2) << 16;
}

// Offsets into IconData: 4 bytes of stored length, then the ICO file.
constexpr std::size_t Ico = 4;
// The file header takes 6 bytes, so the directory entry starts at 10.
constexpr std::size_t Entry = Ico + 6;
// 6 bytes of header and 16 of directory entry put the bitmap header at 26.
constexpr std::size_t Info = Ico + 22;

}  // namespace

TEST(IconData, StoresItsLengthThenOneIconImage) {
  ASSERT_EQ(sizeof IconData, 770u);
  EXPECT_EQ(U32(0), 766u);
  EXPECT_EQ(U16(Ico), 0u);      // reserved
  EXPECT_EQ(U16(Ico + 2), 1u);  // icon
  EXPECT_EQ(U16(Ico + 4), 1u);  // one image
}

TEST(IconData, DirectoryEntryDescribesA32By32ImageIn16Colours) {
  EXPECT_EQ(IconData[Entry], 32);
  EXPECT_EQ(IconData[Entry + 1], 32);
  EXPECT_EQ(IconData[Entry + 2], 16);
  EXPECT_EQ(IconData[Entry + 3], 0);
  EXPECT_EQ(U16(Entry + 4), 0u);
  EXPECT_EQ(U16(Entry + 6), 0u);
  EXPECT_EQ(U32(Entry + 8), 744u);
  EXPECT_EQ(U32(Entry + 12), 22u);
}

TEST(IconData, BitmapHeaderHoldsImageAndMask) {
  EXPECT_EQ(U32(Info), 40u);
  EXPECT_EQ(U32(Info + 4), 32u);
  // Twice the picture's height: 32 rows of colour and 32 of mask.
  EXPECT_EQ(U32(Info + 8), 64u);
  EXPECT_EQ(U16(Info + 12), 1u);
  EXPECT_EQ(U16(Info + 14), 4u);
  EXPECT_EQ(U32(Info + 16), 0u);
  EXPECT_EQ(U32(Info + 20), 640u);
  // 40 header bytes, 16 colours of 4 bytes, 32 rows of 16 colour bytes and of 4 mask bytes.
  EXPECT_EQ(40u + 16 * 4 + 32 * 16 + 32 * 4, 744u);
}

TEST(IconData, DecodesAsA32By32IconWithTransparentCorners) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("ico", nullptr);
  ASSERT_NE(loader, nullptr);
  // Skips the stored length, which is not part of the icon file.
  ASSERT_TRUE(gdk_pixbuf_loader_write(loader, IconData + 4, 766, nullptr));
  ASSERT_TRUE(gdk_pixbuf_loader_close(loader, nullptr));
  // The loader owns the picture, so it is released only after the last pixel is read.
  GdkPixbuf* picture = gdk_pixbuf_loader_get_pixbuf(loader);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(gdk_pixbuf_get_width(picture), 32);
  EXPECT_EQ(gdk_pixbuf_get_height(picture), 32);
  ASSERT_TRUE(gdk_pixbuf_get_has_alpha(picture));
  const guchar* pixels = gdk_pixbuf_get_pixels(picture);
  int stride = gdk_pixbuf_get_rowstride(picture);
  EXPECT_EQ(pixels[3], 0) << "top left is see-through";
  // Row 16, column 16, four bytes a pixel, alpha last. Rows are stepped by stride because they may
  // be padded.
  EXPECT_EQ(pixels[16 * stride + 16 * 4 + 3], 255) << "the middle is drawn";
  g_object_unref(loader);
}
