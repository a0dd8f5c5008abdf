#include "components/jpeg_image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "runtime/exceptions.h"

namespace {

// Holds all of one decode's memory, the pixels and every buffer of libjpeg's, to one limit.
// Each of libjpeg's requests is counted here as it is made: its own max_memory_to_use would
// hold only its whole-picture buffers.
struct MemoryBudget {
  std::size_t left;
  std::size_t whole_picture_buffers;  // requested, not yet made
  jpeg_memory_mgr stock;              // libjpeg's own methods, which do the work
};

// One decode. libjpeg's errors leave its C frames by longjmp back to the phase that started
// them, never as a C++ exception and never by ending the program.
struct Decoder {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  GdkPixbuf* pixels;
  MemoryBudget budget;
  bool ended_early;  // the stream stopped before its end marker
};

Decoder& DecoderOf(j_common_ptr cinfo) {
  return *static_cast<Decoder*>(cinfo->client_data);
}

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  std::longjmp(DecoderOf(cinfo).jump, 1);
}

// Warnings are not shown. A stream that stops early decodes its missing data as grey filling,
// which would show a damaged picture as if it were sound, so data that the decoder finds
// missing after the end counts as an error. Only the end marker missing does no harm: every
// row is there, though libjpeg meets the end while reading ahead over the last one.
void EmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  Decoder& d = DecoderOf(cinfo);
  switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
      d.ended_early = true;
      // The arithmetic decoder takes zeros past the end without a word, so nothing would tell
      // whether data was lost.
      if (d.cinfo.arith_code) ErrorExit(cinfo);
      break;
    case JWRN_HIT_MARKER:   // a scan's data ran out
    case JWRN_MUST_RESYNC:  // a restart marker that should follow is not there
      if (d.ended_early) ErrorExit(cinfo);
      break;
  }
}

void OutputMessage(j_common_ptr) {}

// Whether the scans read so far make the whole picture: a progressive file's have given every
// coefficient of every component its full precision. A sequential file in several scans keeps
// no record of the components that its scans held, so an early end there still counts.
bool HasEveryScan(jpeg_decompress_struct& cinfo) {
  if (!jpeg_has_multiple_scans(&cinfo)) return true;
  if (!cinfo.progressive_mode) return false;
  for (int c = 0; c < cinfo.num_components; ++c)
    for (int k = 0; k < DCTSIZE2; ++k)
      if (cinfo.coef_bits[c][k] != 0) return false;
  return true;
}

void Charge(j_common_ptr cinfo, std::size_t bytes) {
  MemoryBudget& budget = DecoderOf(cinfo).budget;
  if (bytes > budget.left) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  budget.left -= bytes;
}

void* AllocSmall(j_common_ptr cinfo, int pool, std::size_t bytes) {
  Charge(cinfo, bytes);
  return DecoderOf(cinfo).budget.stock.alloc_small(cinfo, pool, bytes);
}

void* AllocLarge(j_common_ptr cinfo, int pool, std::size_t bytes) {
  Charge(cinfo, bytes);
  return DecoderOf(cinfo).budget.stock.alloc_large(cinfo, pool, bytes);
}

std::size_t ArrayBytes(std::size_t row_bytes, JDIMENSION rows) {
  return (row_bytes + sizeof(void*)) * rows;
}

JSAMPARRAY AllocSarray(j_common_ptr cinfo, int pool, JDIMENSION samples, JDIMENSION rows) {
  Charge(cinfo, ArrayBytes(samples * sizeof(JSAMPLE), rows));
  return DecoderOf(cinfo).budget.stock.alloc_sarray(cinfo, pool, samples, rows);
}

JBLOCKARRAY AllocBarray(j_common_ptr cinfo, int pool, JDIMENSION blocks, JDIMENSION rows) {
  Charge(cinfo, ArrayBytes(blocks * sizeof(JBLOCK), rows));
  return DecoderOf(cinfo).budget.stock.alloc_barray(cinfo, pool, blocks, rows);
}

// Whole-picture buffers are made only when all are known; a decode has them whole in memory.
jvirt_sarray_ptr RequestVirtSarray(j_common_ptr cinfo, int pool, boolean pre_zero,
                                   JDIMENSION samples, JDIMENSION rows, JDIMENSION access) {
  MemoryBudget& budget = DecoderOf(cinfo).budget;
  budget.whole_picture_buffers += ArrayBytes(samples * sizeof(JSAMPLE), rows);
  return budget.stock.request_virt_sarray(cinfo, pool, pre_zero, samples, rows, access);
}

jvirt_barray_ptr RequestVirtBarray(j_common_ptr cinfo, int pool, boolean pre_zero,
                                   JDIMENSION blocks, JDIMENSION rows, JDIMENSION access) {
  MemoryBudget& budget = DecoderOf(cinfo).budget;
  budget.whole_picture_buffers += ArrayBytes(blocks * sizeof(JBLOCK), rows);
  return budget.stock.request_virt_barray(cinfo, pool, pre_zero, blocks, rows, access);
}

void RealizeVirtArrays(j_common_ptr cinfo) {
  MemoryBudget& budget = DecoderOf(cinfo).budget;
  Charge(cinfo, budget.whole_picture_buffers);
  budget.whole_picture_buffers = 0;
  budget.stock.realize_virt_arrays(cinfo);
}

void UseBudget(Decoder& d, std::size_t memory_limit) {
  jpeg_memory_mgr* mem = d.cinfo.mem;
  d.budget.left = memory_limit;
  d.budget.stock = *mem;
  mem->alloc_small = AllocSmall;
  mem->alloc_large = AllocLarge;
  mem->alloc_sarray = AllocSarray;
  mem->alloc_barray = AllocBarray;
  mem->request_virt_sarray = RequestVirtSarray;
  mem->request_virt_barray = RequestVirtBarray;
  mem->realize_virt_arrays = RealizeVirtArrays;
}

// Reads the stream in large blocks. libjpeg's Huffman decoder takes its fast path only while
// a few kilobytes are left in the buffer; with the 4 KiB of the stock stdio source it falls
// back to the slow path for most of a big photo.
struct StreamSource {
  static constexpr std::size_t BufferSize = 256 * 1024;
  jpeg_source_mgr pub;
  std::FILE* stream;
  bool started;
  JOCTET buffer[BufferSize];
};

void InitSource(j_decompress_ptr cinfo) {
  reinterpret_cast<StreamSource*>(cinfo->src)->started = false;
}

// At the end of the data libjpeg is given an end marker, as the stock source does, and told
// why, so that data found missing after it makes the decode fail.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
  static const JOCTET end_of_image[2] = {0xFF, JPEG_EOI};
  auto* src = reinterpret_cast<StreamSource*>(cinfo->src);
  std::size_t got = std::fread(src->buffer, 1, StreamSource::BufferSize, src->stream);
  if (got == 0) {
    if (!src->started) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->pub.next_input_byte = end_of_image;
    src->pub.bytes_in_buffer = sizeof end_of_image;
    return TRUE;
  }
  src->started = true;
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = got;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* src = cinfo->src;
  if (count <= 0) return;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    FillInputBuffer(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void UseStreamSource(j_decompress_ptr cinfo, std::FILE* stream) {
  auto* src = static_cast<StreamSource*>((*cinfo->mem->alloc_large)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(StreamSource)));
  src->pub.init_source = InitSource;
  src->pub.fill_input_buffer = FillInputBuffer;
  src->pub.skip_input_data = SkipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = TermSource;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  src->stream = stream;
  cinfo->src = &src->pub;
}

bool ReadHeader(Decoder& d, std::FILE* stream, std::size_t memory_limit) {
  if (setjmp(d.jump)) return false;
  jpeg_create_decompress(&d.cinfo);
  UseBudget(d, memory_limit);
  UseStreamSource(&d.cinfo, stream);
  jpeg_read_header(&d.cinfo, TRUE);
  return true;
}

bool IsCmyk(const jpeg_decompress_struct& cinfo) {
  return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

// The largest DCT reduction (scale M/8) whose output still covers the size to be shown.
void ChooseOutput(jpeg_decompress_struct& cinfo, int want_width, int want_height) {
  cinfo.out_color_space = IsCmyk(cinfo) ? JCS_CMYK : JCS_RGB;
  cinfo.dct_method = JDCT_IFAST;
  cinfo.do_fancy_upsampling = FALSE;
  for (unsigned m = 1; m <= 8; ++m) {
    cinfo.scale_num = m;
    cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&cinfo);
    if (cinfo.output_width >= static_cast<JDIMENSION>(std::max(want_width, 0)) &&
        cinfo.output_height >= static_cast<JDIMENSION>(std::max(want_height, 0)))
      break;
  }
}

void ReadRgbRows(jpeg_decompress_struct& cinfo, GdkPixbuf* pixels) {
  guchar* base = gdk_pixbuf_get_pixels(pixels);
  const int stride = gdk_pixbuf_get_rowstride(pixels);
  JSAMPROW rows[16];
  while (cinfo.output_scanline < cinfo.output_height) {
    JDIMENSION count = std::min<JDIMENSION>(16, cinfo.output_height - cinfo.output_scanline);
    for (JDIMENSION i = 0; i < count; ++i)
      rows[i] = base + std::size_t(cinfo.output_scanline + i) * stride;
    jpeg_read_scanlines(&cinfo, rows, count);
  }
}

// Adobe's writers store CMYK inverted and say so in their marker; others store it plainly.
void CmykToRgb(const JSAMPLE* in, guchar* out, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
    int k = inverted ? in[3] : 255 - in[3];
    for (int c = 0; c < 3; ++c) out[c] = (inverted ? in[c] : 255 - in[c]) * k / 255;
  }
}

void ReadCmykRows(jpeg_decompress_struct& cinfo, GdkPixbuf* pixels) {
  guchar* base = gdk_pixbuf_get_pixels(pixels);
  const int stride = gdk_pixbuf_get_rowstride(pixels);
  const JDIMENSION group = cinfo.rec_outbuf_height;
  JSAMPARRAY buffer = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                 JPOOL_IMAGE, cinfo.output_width * 4, group);
  while (cinfo.output_scanline < cinfo.output_height) {
    JDIMENSION first = cinfo.output_scanline;
    JDIMENSION count = jpeg_read_scanlines(&cinfo, buffer, group);
    for (JDIMENSION i = 0; i < count; ++i)
      CmykToRgb(buffer[i], base + std::size_t(first + i) * stride, cinfo.output_width,
                cinfo.saw_Adobe_marker);
  }
}

// Every scanline is read; a missing end marker after the last one does no harm, so the
// decode ends here without looking for it.
bool Decompress(Decoder& d, int want_width, int want_height) {
  if (setjmp(d.jump)) return false;
  ChooseOutput(d.cinfo, want_width, want_height);
  const std::size_t row_bytes = (std::size_t(d.cinfo.output_width) * 3 + 3) & ~std::size_t(3);
  const std::size_t pixel_bytes = row_bytes * d.cinfo.output_height;
  if (pixel_bytes > d.budget.left) return false;
  d.budget.left -= pixel_bytes;
  d.pixels = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, static_cast<int>(d.cinfo.output_width),
                            static_cast<int>(d.cinfo.output_height));
  if (!d.pixels) return false;
  jpeg_start_decompress(&d.cinfo);
  // A picture in several scans has been read whole by now.
  if (d.ended_early && !HasEveryScan(d.cinfo)) return false;
  if (d.cinfo.out_color_space == JCS_CMYK)
    ReadCmykRows(d.cinfo, d.pixels);
  else
    ReadRgbRows(d.cinfo, d.pixels);
  return true;
}

struct Decoded {
  int width = 0;
  int height = 0;
  GdkPixbuf* pixels = nullptr;
};

// Owns the decoder's libjpeg state and, until it is handed on, its pixels.
class DecodeJob {
 public:
  DecodeJob() {
    d_.cinfo.err = jpeg_std_error(&d_.errors);
    d_.errors.error_exit = ErrorExit;
    d_.errors.emit_message = EmitMessage;
    d_.errors.output_message = OutputMessage;
    d_.cinfo.client_data = &d_;
  }
  ~DecodeJob() {
    jpeg_destroy_decompress(&d_.cinfo);
    if (d_.pixels) g_object_unref(d_.pixels);
  }
  DecodeJob(const DecodeJob&) = delete;
  DecodeJob& operator=(const DecodeJob&) = delete;

  Decoded Run(std::FILE* stream, const TDisplaySize& display_size, std::size_t memory_limit) {
    if (!ReadHeader(d_, stream, memory_limit)) Fail();
    Decoded result;
    result.width = static_cast<int>(d_.cinfo.image_width);
    result.height = static_cast<int>(d_.cinfo.image_height);
    TRect want{0, 0, result.width, result.height};
    if (display_size) want = display_size(result.width, result.height);
    if (!Decompress(d_, want.Width, want.Height)) Fail();
    result.pixels = d_.pixels;
    d_.pixels = nullptr;
    return result;
  }

 private:
  [[noreturn]] static void Fail() { throw EInvalidGraphic("JPEG error"); }
  Decoder d_{};
};

}  // namespace

TJpegImage::TJpegImage() = default;

TJpegImage::~TJpegImage() {
  if (pixels_) g_object_unref(pixels_);
}

void TJpegImage::Assign(int width, int height, GdkPixbuf* pixels) {
  if (pixels_) g_object_unref(pixels_);
  width_ = width;
  height_ = height;
  pixels_ = pixels;
}

void TJpegImage::LoadFromStream(std::FILE* stream) {
  int first = std::getc(stream);
  if (first == EOF && std::ferror(stream)) throw EInvalidGraphic("JPEG error");
  if (first == EOF) return Assign(0, 0, nullptr);
  std::ungetc(first, stream);
  Decoded decoded = DecodeJob().Run(stream, DisplaySize(), memory_limit_);
  Assign(decoded.width, decoded.height, decoded.pixels);
}

void TJpegImage::LoadFromMemory(const unsigned char* data, std::size_t size) {
  if (size == 0) return Assign(0, 0, nullptr);
  std::FILE* stream = fmemopen(const_cast<unsigned char*>(data), size, "rb");
  if (!stream) throw EInvalidGraphic("JPEG error");
  try {
    LoadFromStream(stream);
  } catch (...) {
    std::fclose(stream);
    throw;
  }
  std::fclose(stream);
}
