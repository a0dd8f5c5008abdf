#pragma once

#include <cstddef>

#include "components/picture.h"

// A JPEG picture. Grayscale, RGB, YCbCr, CMYK and YCCK streams all give RGB pixels. Decoding
// reduces the picture (by a factor of up to 8) as far as the display size allows. A stream
// that lacks only its end marker decodes as the whole stream would; one that ends inside its
// picture data raises the decoder's error.
class TJpegImage : public TGraphic {
 public:
  TJpegImage();
  ~TJpegImage() override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  _GdkPixbuf* Pixbuf() const override { return pixels_; }

  // Decodes JPEG data held in memory, as a file's data is decoded.
  void LoadFromMemory(const unsigned char* data, std::size_t size);

  // The most memory that one decode may take for its pixels and its working buffers; a
  // picture that needs more raises the decoder's error.
  void SetMemoryLimit(std::size_t bytes) { memory_limit_ = bytes; }
  static constexpr std::size_t DefaultMemoryLimit = std::size_t(1) << 30;

 protected:
  void LoadFromStream(std::FILE* stream) override;

 private:
  void Assign(int width, int height, _GdkPixbuf* pixels);
  int width_ = 0;
  int height_ = 0;
  _GdkPixbuf* pixels_ = nullptr;
  std::size_t memory_limit_ = DefaultMemoryLimit;
};
