/*
 * Decodes a stored icon by checking its length prefix against the data at hand, then feeding the
 * ICO bytes to a GdkPixbufLoader.
 */
#include "components/icon.h"

namespace {

std::size_t StoredLength(const unsigned char* data) {
  // Least significant byte first: 0x3E, 0x01, 0, 0 gives 318.
  return std::size_t{data[0]} | std::size_t{data[1]} << 8 | std::size_t{data[2]} << 16 |
         std::size_t{data[3]} << 24;
}

}  // namespace

GdkPixbuf* LoadIconData(const unsigned char* data, std::size_t size) {
  if (!data || size < 4) return nullptr;
  std::size_t length = StoredLength(data);
  // The subtraction can't wrap, as sizes below 4 have already returned.
  if (length == 0 || length > size - 4) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("ico", nullptr);
  if (!loader) return nullptr;
  gboolean written = gdk_pixbuf_loader_write(loader, data + 4, length, nullptr);
  gboolean closed = gdk_pixbuf_loader_close(loader, nullptr);
  GdkPixbuf* picture = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  // The loader owns the picture, so a reference is taken before the loader goes.
  if (picture) g_object_ref(picture);
  g_object_unref(loader);
  return picture;
}
