/*
 * Encodes test JPEGs in memory with libjpeg, asking the caller for one row at a time and returning
 * the finished bytes.
 */
#include "tests/support/jpeg_fixture.h"

#include <cstdlib>
#include <vector>

std::string EncodeJpeg(const JpegShape& shape,
                       const std::function<void(int y, JSAMPLE* row)>& fill) {
  unsigned char* data = nullptr;
  unsigned long size = 0;
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &data, &size);
  c.image_width = static_cast<JDIMENSION>(shape.width);
  c.image_height = static_cast<JDIMENSION>(shape.height);
  c.input_components = shape.components;
  c.in_color_space = shape.space;
  // Defaults depend on in_color_space and reset the other settings, so quality, progression and
  // restart rows must follow.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, shape.quality, TRUE);
  if (shape.progressive) jpeg_simple_progression(&c);
  c.restart_in_rows = shape.restart_rows;
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(shape.width) * shape.components);
  while (c.next_scanline < c.image_height) {
    fill(static_cast<int>(c.next_scanline), row.data());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // The data is complete only after jpeg_finish_compress; libjpeg allocated the buffer with
  // malloc, and it is the caller's to free.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::free(data);
  return bytes;
}
