#include "tool/jpeg_io.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <vector>

#include "tool/exif_orientation.h"

namespace zu::tool {

namespace {

// A progressive file can ask for a thousand scans or more, each a pass over the picture's
// coefficients however few its bytes: 16 to 32 ms at 100 Mpixel, where a baseline JPEG of that
// size decodes in 0.2 to 2.3 s (README, "Limits").
constexpr int kMaxScans = 64;
// 1024 << 20 is 1073741824 bytes (1 GiB), which still fits a 32-bit long.
constexpr long kMaxDecoderMemory = 1024L << 20;
constexpr size_t kBufferBytes = 65536;

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool overLimit;  // the message is a limit's, not libjpeg's
};

// Replaces libjpeg's own error_exit, which would end the process. The text is formatted before the
// jump, while info still holds the error's parameters.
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
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE: {
      // One text for both: the Huffman decoder's bit buffer holds 64 bits on x86-64 and 32 in
      // zuvodize.exe, so a bad code just before a marker is met first on Linux and the marker
      // first in the exe.
      auto* manager = reinterpret_cast<ErrorManager*>(info->err);
      std::snprintf(manager->message, sizeof manager->message,
                    "Corrupt JPEG data: bad Huffman code or premature end of data segment");
      std::longjmp(manager->jump, 1);
    }
    case JWRN_JPEG_EOF:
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
    std::snprintf(manager->message, sizeof manager->message,
                  "too many scans (more than %d; at most %d in a progressive JPEG)", kMaxScans,
                  kMaxScans);
    manager->overLimit = true;
    std::longjmp(manager->jump, 1);
  }
}

// Adobe's CMYK as libjpeg gives it, inverted (255 is no ink), to RGB: each colour times the
// black, rounded to the nearest step.
void CmykRowToRgb(const uint8_t* cmyk, uint32_t width, uint8_t* rgb) {
  const auto times = [](unsigned x, unsigned y) {
    // Divides by 255 with rounding but no division: for 200 and 100, t is 20128, t >> 8 is 78, and
    // 20206 >> 8 gives 78 (20000 / 255 is 78.4).
    const unsigned t = x * y + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
  };
  for (uint32_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    rgb[0] = times(cmyk[0], cmyk[3]);
    rgb[1] = times(cmyk[1], cmyk[3]);
    rgb[2] = times(cmyk[2], cmyk[3]);
  }
}

// libjpeg's input from a ByteSource. At the end of the bytes it gives a fake end-of-image
// marker with the end-of-file warning, which OnMessage turns into an error.
struct SourceManager {
  jpeg_source_mgr base;
  ByteSource* source;
  JOCTET buffer[kBufferBytes];
};

// libjpeg calls this without a null check, so it has to exist. bytes_in_buffer starts at 0, which
// makes the first read call FillInput.
void InitSource(j_decompress_ptr) {}

// A short read is fine; 0 bytes count as the end. Returning TRUE tells libjpeg that data is there,
// so it doesn't suspend.
boolean FillInput(j_decompress_ptr decoder) {
  auto* manager = reinterpret_cast<SourceManager*>(decoder->src);
  size_t got = manager->source->Read(manager->buffer, kBufferBytes);
  if (got == 0) {
    WARNMS(decoder, JWRN_JPEG_EOF);
    manager->buffer[0] = 0xFF;
    manager->buffer[1] = JPEG_EOI;
    got = 2;
  }
  manager->base.next_input_byte = manager->buffer;
  manager->base.bytes_in_buffer = got;
  return TRUE;
}

void SkipInput(j_decompress_ptr decoder, long count) {
  jpeg_source_mgr* base = decoder->src;
  // Skipping 70000 with 1000 bytes buffered leaves 69000, then 3464 after a full refill of 65536,
  // and those are skipped in the next buffer. A count past the end of the data is stopped by the
  // jump out of FillInput.
  while (count > static_cast<long>(base->bytes_in_buffer)) {
    count -= static_cast<long>(base->bytes_in_buffer);
    FillInput(decoder);
  }
  if (count > 0) {
    base->next_input_byte += count;
    base->bytes_in_buffer -= static_cast<size_t>(count);
  }
}

void TermSource(j_decompress_ptr) {}

class JpegDecoder final : public PictureDecoder {
 public:
  // decoder_ comes to point at errors_, progress_ and input_, so the object must stay at one
  // address. The source is borrowed and has to outlive it.
  explicit JpegDecoder(ByteSource* source) {
    decoder_.err = jpeg_std_error(&errors_.base);
    errors_.base.error_exit = OnError;
    errors_.base.emit_message = OnMessage;
    progress_.progress_monitor = LimitScans;
    input_.source = source;
    input_.base.init_source = InitSource;
    input_.base.fill_input_buffer = FillInput;
    input_.base.skip_input_data = SkipInput;
    input_.base.resync_to_restart = jpeg_resync_to_restart;
    input_.base.term_source = TermSource;
  }
  ~JpegDecoder() override {
    if (created_) jpeg_destroy_decompress(&decoder_);
  }

  // Everything that changes after setjmp lives in *this.
  bool ReadHeader(std::string* error) override {
    if (setjmp(errors_.jump)) return Refuse(error);
    jpeg_create_decompress(&decoder_);
    created_ = true;
    decoder_.mem->max_memory_to_use = kMaxDecoderMemory;
    decoder_.progress = &progress_;
    decoder_.src = &input_.base;
    jpeg_save_markers(&decoder_, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&decoder_, TRUE);
    width_ = decoder_.image_width;
    height_ = decoder_.image_height;
    for (jpeg_saved_marker_ptr m = decoder_.marker_list; m != nullptr; m = m->next) {
      if (m->marker == JPEG_APP0 + 1 && orientation_ == 0) {
        orientation_ = ExifOrientation(m->data, m->data_length);
      }
    }
    if (!CheckImageSize(width_, height_, error)) return false;
    cmyk_ = decoder_.jpeg_color_space == JCS_CMYK || decoder_.jpeg_color_space == JCS_YCCK;
    decoder_.out_color_space = cmyk_ ? JCS_CMYK : JCS_RGB;
    // Block smoothing guesses the missing AC coefficients of a progressive picture whose scans
    // stop early, in products of `long`, which has 32 bits in zuvodize.exe and 64 on Linux: a
    // 16-bit quantisation table overflows them in one build only.
    decoder_.do_block_smoothing = FALSE;
    return true;
  }

  bool ReadRows(RowSink* rows, std::string* error) override {
    // Sized before setjmp, so no jump can cut through these allocations. A row 1000 wide takes
    // 4000 bytes as CMYK, 3000 as RGB.
    samples_.resize(size_t{width_} * (cmyk_ ? 4 : 3));
    if (cmyk_) rgb_.resize(size_t{width_} * 3);
    if (setjmp(errors_.jump)) return Refuse(error);
    jpeg_start_decompress(&decoder_);
    if (decoder_.output_components != (cmyk_ ? 4 : 3) || decoder_.output_width != width_ ||
        decoder_.output_height != height_) {
      *error = "unexpected JPEG output layout";
      return false;
    }
    while (decoder_.output_scanline < height_) {
      // Taken before the read, which moves output_scanline on.
      const uint32_t y = decoder_.output_scanline;
      JSAMPROW row = samples_.data();
      jpeg_read_scanlines(&decoder_, &row, 1);
      if (cmyk_) CmykRowToRgb(samples_.data(), width_, rgb_.data());
      rows->PutRow(y, cmyk_ ? rgb_.data() : samples_.data());
    }
    // Reads on to the end-of-image marker, so data that breaks off after the last row still gives
    // false, although the rows have been delivered.
    jpeg_finish_decompress(&decoder_);
    return true;
  }

 private:
  bool Refuse(std::string* error) const {
    const std::string failure = input_.source->failure();
    if (!failure.empty()) {
      *error = failure;
    } else {
      *error =
          errors_.overLimit ? errors_.message : std::string("bad JPEG data: ") + errors_.message;
    }
    return false;
  }

  jpeg_decompress_struct decoder_{};
  ErrorManager errors_{};
  jpeg_progress_mgr progress_{};
  SourceManager input_{};
  bool created_ = false;
  bool cmyk_ = false;
  std::vector<uint8_t> samples_;
  std::vector<uint8_t> rgb_;
};

// libjpeg's output into a ByteSink, through a buffer.
struct DestinationManager {
  jpeg_destination_mgr base;
  ByteSink* sink;
  bool sinkFailed;
  JOCTET buffer[kBufferBytes];
};

void InitDestination(j_compress_ptr encoder) {
  auto* manager = reinterpret_cast<DestinationManager*>(encoder->dest);
  manager->base.next_output_byte = manager->buffer;
  manager->base.free_in_buffer = kBufferBytes;
}

// Called when the buffer is full, so all of it is written. ERREXIT jumps to WriteJpeg, and the
// buffer is reset after a good write alone.
boolean EmptyOutput(j_compress_ptr encoder) {
  auto* manager = reinterpret_cast<DestinationManager*>(encoder->dest);
  if (!manager->sink->Write(manager->buffer, kBufferBytes)) {
    manager->sinkFailed = true;
    ERREXIT(encoder, JERR_FILE_WRITE);
  }
  InitDestination(encoder);
  return TRUE;
}

void TermDestination(j_compress_ptr encoder) {
  auto* manager = reinterpret_cast<DestinationManager*>(encoder->dest);
  // The last, partly filled buffer: with 60000 bytes free, 5536 are written.
  const size_t used = kBufferBytes - manager->base.free_in_buffer;
  if (used != 0 && !manager->sink->Write(manager->buffer, used)) {
    manager->sinkFailed = true;
    ERREXIT(encoder, JERR_FILE_WRITE);
  }
}

// Everything that changes after setjmp lives in *encoder, *errors, *output and *row.
bool WriteJpeg(jpeg_compress_struct* encoder, ErrorManager* errors, DestinationManager* output,
               uint32_t width, uint32_t height, RowSource* rows, int quality,
               std::vector<uint8_t>* row, std::string* error) {
  if (setjmp(errors->jump)) {
    *error = output->sinkFailed ? output->sink->failure()
                                : std::string("cannot encode JPEG: ") + errors->message;
    return false;
  }
  jpeg_create_compress(encoder);
  encoder->dest = &output->base;
  encoder->image_width = width;
  encoder->image_height = height;
  encoder->input_components = 3;
  encoder->in_color_space = JCS_RGB;
  // Needs in_color_space to be set already, and chooses sampling factors itself, so the loop that
  // replaces them has to come later.
  jpeg_set_defaults(encoder);
  jpeg_set_quality(encoder, quality, TRUE);
  // Full chroma: the depth of an anaglyph lies in its red and cyan fringes, which are all
  // chroma, and 4:2:0 would halve them.
  for (int c = 0; c < encoder->num_components; ++c) {
    encoder->comp_info[c].h_samp_factor = 1;
    encoder->comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(encoder, TRUE);
  while (encoder->next_scanline < height) {
    rows->GetRow(encoder->next_scanline, row->data());
    JSAMPROW pointer = row->data();
    jpeg_write_scanlines(encoder, &pointer, 1);
  }
  jpeg_finish_compress(encoder);
  return true;
}

}  // namespace

std::unique_ptr<PictureDecoder> MakeJpegDecoder(ByteSource* source) {
  return std::make_unique<JpegDecoder>(source);
}

// The row buffer, destination and error manager belong to this frame and not to WriteJpeg's, so
// they are intact after a jump and are freed normally.
bool EncodeJpegRows(uint32_t width, uint32_t height, RowSource* rows, int quality, ByteSink* out,
                    std::string* error) {
  std::vector<uint8_t> row(size_t{width} * 3);
  auto output = std::make_unique<DestinationManager>();
  output->sink = out;
  output->sinkFailed = false;
  output->base.init_destination = InitDestination;
  output->base.empty_output_buffer = EmptyOutput;
  output->base.term_destination = TermDestination;
  jpeg_compress_struct encoder{};
  ErrorManager errors{};
  encoder.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  const bool ok =
      WriteJpeg(&encoder, &errors, output.get(), width, height, rows, quality, &row, error);
  // Runs after success and failure alike. encoder started zeroed, so libjpeg finds nothing to free
  // if creation failed early.
  jpeg_destroy_compress(&encoder);
  return ok;
}

}  // namespace zu::tool
