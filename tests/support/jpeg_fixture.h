#pragma once

#include <functional>
#include <string>
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

// The shape of a JPEG that a test makes itself.
struct JpegShape {
  int width = 0;
  int height = 0;
  int components = 3;
  J_COLOR_SPACE space = JCS_RGB;
  int quality = 75;
  bool progressive = false;
  int restart_rows = 0;  // a restart interval every so many rows of blocks; 0 for none
};

// Encodes the rows that fill(y, row) writes (width * components samples each) as JPEG data.
std::string EncodeJpeg(const JpegShape& shape,
                       const std::function<void(int y, JSAMPLE* row)>& fill);
