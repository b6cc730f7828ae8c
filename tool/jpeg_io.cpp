#include "tool/jpeg_io.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>

namespace zu::tool {

namespace {

// A progressive file can ask for any number of scans, each a pass over the whole picture.
constexpr int kMaxScans = 500;
constexpr long kMaxDecoderMemory = 1024L << 20;

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, manager->message);
  std::longjmp(manager->jump, 1);
}

// Warnings that mean the picture data is damaged or missing end the decoding like errors;
// the others (unknown JFIF revision, extra bytes between markers, ...) are let pass.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      OnError(info);
    default:
      break;
  }
}

void LimitScans(j_common_ptr info) {
  auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
  if (decoder->input_scan_number > kMaxScans) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(manager->message, sizeof manager->message, "more than %d scans", kMaxScans);
    std::longjmp(manager->jump, 1);
  }
}

// Adobe's CMYK as libjpeg gives it, inverted (255 is no ink), to RGB: each colour times the
// black, rounded to the nearest step.
void CmykRowToRgb(const uint8_t* cmyk, uint32_t width, uint8_t* rgb) {
  const auto times = [](unsigned x, unsigned y) {
    const unsigned t = x * y + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
  };
  for (uint32_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    rgb[0] = times(cmyk[0], cmyk[3]);
    rgb[1] = times(cmyk[1], cmyk[3]);
    rgb[2] = times(cmyk[2], cmyk[3]);
  }
}

struct JpegSource {
  const uint8_t* data = nullptr;
  size_t size = 0;
  std::FILE* file = nullptr;  // read in a stream instead when set
};

// Everything that changes after setjmp lives in *decoder, *manager, *out and *cmykRow, outside
// this frame.
bool ReadJpeg(jpeg_decompress_struct* decoder, ErrorManager* manager, jpeg_progress_mgr* progress,
              const JpegSource& source, Image* out, std::vector<uint8_t>* cmykRow,
              std::string* error) {
  if (setjmp(manager->jump)) {
    *error = std::string("bad JPEG data: ") + manager->message;
    return false;
  }
  jpeg_create_decompress(decoder);
  decoder->mem->max_memory_to_use = kMaxDecoderMemory;
  decoder->progress = progress;
  if (source.file != nullptr) {
    jpeg_stdio_src(decoder, source.file);
  } else {
    jpeg_mem_src(decoder, source.data, static_cast<unsigned long>(source.size));
  }
  jpeg_read_header(decoder, TRUE);
  if (!CheckImageSize(decoder->image_width, decoder->image_height, error)) return false;
  const bool cmyk = decoder->jpeg_color_space == JCS_CMYK || decoder->jpeg_color_space == JCS_YCCK;
  decoder->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(decoder);
  if (decoder->output_components != (cmyk ? 4 : 3)) {
    *error = "unexpected JPEG output layout";
    return false;
  }
  *out = MakeImage(decoder->output_width, decoder->output_height);
  if (cmyk) cmykRow->resize(size_t{decoder->output_width} * 4);
  while (decoder->output_scanline < decoder->output_height) {
    uint8_t* const target = out->pixel(0, decoder->output_scanline);
    JSAMPROW row = cmyk ? cmykRow->data() : target;
    jpeg_read_scanlines(decoder, &row, 1);
    if (cmyk) CmykRowToRgb(cmykRow->data(), decoder->output_width, target);
  }
  jpeg_finish_decompress(decoder);
  return true;
}

bool WriteJpeg(jpeg_compress_struct* encoder, ErrorManager* manager, const Image& image,
               int quality, unsigned char** buffer, unsigned long* length, std::string* error) {
  if (setjmp(manager->jump)) {
    *error = std::string("cannot encode JPEG: ") + manager->message;
    return false;
  }
  jpeg_create_compress(encoder);
  jpeg_mem_dest(encoder, buffer, length);
  encoder->image_width = image.width;
  encoder->image_height = image.height;
  encoder->input_components = 3;
  encoder->in_color_space = JCS_RGB;
  jpeg_set_defaults(encoder);
  jpeg_set_quality(encoder, quality, TRUE);
  jpeg_start_compress(encoder, TRUE);
  while (encoder->next_scanline < encoder->image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.pixel(0, encoder->next_scanline));
    jpeg_write_scanlines(encoder, &row, 1);
  }
  jpeg_finish_compress(encoder);
  return true;
}

}  // namespace

bool IsJpeg(const uint8_t* data, size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

namespace {
bool Decode(const JpegSource& source, Image* out, std::string* error) {
  jpeg_decompress_struct decoder{};
  ErrorManager manager{};
  decoder.err = jpeg_std_error(&manager.base);
  manager.base.error_exit = OnError;
  manager.base.emit_message = OnMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = LimitScans;
  std::vector<uint8_t> cmykRow;
  const bool ok = ReadJpeg(&decoder, &manager, &progress, source, out, &cmykRow, error);
  jpeg_destroy_decompress(&decoder);
  if (!ok) *out = Image{};
  return ok;
}
}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Image* out, std::string* error) {
  if (!IsJpeg(data, size)) {
    *error = "not a JPEG file";
    return false;
  }
  JpegSource source;
  source.data = data;
  source.size = size;
  return Decode(source, out, error);
}

bool DecodeJpegFile(std::FILE* file, Image* out, std::string* error) {
  JpegSource source;
  source.file = file;
  return Decode(source, out, error);
}

bool EncodeJpeg(const Image& image, int quality, std::vector<uint8_t>* out, std::string* error) {
  if (!CheckImageSize(image.width, image.height, error)) return false;
  jpeg_compress_struct encoder{};
  ErrorManager manager{};
  encoder.err = jpeg_std_error(&manager.base);
  manager.base.error_exit = OnError;
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  const bool ok = WriteJpeg(&encoder, &manager, image, quality, &buffer, &length, error);
  jpeg_destroy_compress(&encoder);
  if (ok) out->assign(buffer, buffer + length);
  std::free(buffer);
  return ok;
}

}  // namespace zu::tool
