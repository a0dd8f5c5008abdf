// Fuzzes the JPEG decode of the picture load: any bytes must give a picture or the "JPEG error"
// exception, never a crash, a hang in libjpeg's own error handling, or a leak.
#include <cstddef>
#include <cstdint>

#include "components/jpeg_image.h"
#include "components/placement.h"
#include "runtime/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TJpegImage image;
  // A header may claim a picture of 65535 x 65535; the limit keeps such a run short.
  image.SetMemoryLimit(std::size_t(64) << 20);
  // Inputs of odd length decode for the greeting window's picture control, the others at full
  // size, so that both the reduced and the plain decode are reached.
  if (size % 2 == 1)
    image.SetDisplaySize([](int w, int h) { return PlacePicture(693, 432, w, h, {1, 1, 1}); });
  try {
    image.LoadFromMemory(data, size);
  } catch (const EInvalidGraphic&) {
    if (!image.Empty() || image.Pixbuf() != nullptr) __builtin_trap();  // a failure keeps nothing
  }
  if (!image.Empty() && image.Pixbuf() == nullptr) __builtin_trap();
  return 0;
}
