#include "tool/png_io.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace zu::tool {

namespace {

// libpng reports through callbacks that must not return; the message is kept in memory that
// outlives the frame of setjmp, before the jump.
struct Messages {
  char text[256] = {};
};

// snprintf cuts a long text to 255 characters and its terminator.
void OnError(png_structp png, png_const_charp text) {
  auto* messages = static_cast<Messages*>(png_get_error_ptr(png));
  std::snprintf(messages->text, sizeof messages->text, "%s", text ? text : "libpng error");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The source with the bytes read ahead of libpng in front of it.
struct HeadedSource {
  ByteSource* source;
  uint8_t head[24];
  size_t headSize = 0, headUsed = 0;

  size_t Read(uint8_t* target, size_t length) {
    size_t n = 0;
    for (; n < length && headUsed < headSize; ++n) target[n] = head[headUsed++];
    return n == length ? n : n + source->Read(target + n, length - n);
  }
};

void ReadFromSource(png_structp png, png_bytep target, size_t length) {
  auto* source = static_cast<HeadedSource*>(png_get_io_ptr(png));
  if (source->Read(target, length) != length) png_error(png, "file is cut short");
}

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The size in the IHDR chunk, which follows the signature, checked against the tool's own limits
// before libpng sees it: libpng refuses sizes past its own limits (1,000,000 a side, less in a
// 32-bit program) as "Invalid IHDR data", which would hide that the picture is merely too large.
bool CheckHeadSize(HeadedSource& source, std::string* error) {
  source.headSize = source.source->Read(source.head, sizeof source.head);
  if (source.headSize < sizeof source.head || std::memcmp(source.head + 12, "IHDR", 4) != 0) {
    return true;  // libpng tells what is wrong
  }
  const uint32_t width = BigEndian32(source.head + 16), height = BigEndian32(source.head + 20);
  return width == 0 || height == 0 || CheckImageSize(width, height, error);
}

// The reason to give: the source's own (a read error, the size limit) before the damage that the
// missing bytes seem to show.
bool Refuse(const ByteSource& source, const char* prefix, const Messages& messages,
            std::string* error) {
  const std::string failure = source.failure();
  *error = failure.empty() ? std::string(prefix) + messages.text : failure;
  return false;
}

class PngDecoder final : public PictureDecoder {
 public:
  explicit PngDecoder(ByteSource* source) : source_(source) { headed_.source = source; }
  ~PngDecoder() override { png_destroy_read_struct(&png_, &info_, nullptr); }

  bool ReadHeader(std::string* error) override {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &messages_, OnError, OnWarning);
    info_ = png_ != nullptr ? png_create_info_struct(png_) : nullptr;
    if (info_ == nullptr) {
      *error = "out of memory";
      return false;
    }
    if (!CheckHeadSize(headed_, error)) return false;
    // Everything that changes after setjmp lives in *this.
    if (setjmp(png_jmpbuf(png_))) return Refuse(*source_, "bad PNG data: ", messages_, error);
    png_set_chunk_malloc_max(png_, 64u << 20);
    png_set_read_fn(png_, &headed_, ReadFromSource);
    png_read_info(png_, info_);
    width_ = png_get_image_width(png_, info_);
    height_ = png_get_image_height(png_, info_);
    if (!CheckImageSize(width_, height_, error)) return false;
    png_set_expand(png_);
    png_set_scale_16(png_);
    png_set_strip_alpha(png_);
    png_set_gray_to_rgb(png_);
    passes_ = png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    if (png_get_rowbytes(png_, info_) != size_t{width_} * 3) {
      *error = "unexpected PNG row layout";
      return false;
    }
    return true;
  }

  bool ReadRows(RowSink* rows, std::string* error) override {
    row_.resize(size_t{width_} * 3);
    // Set anew, because ReadHeader's frame has ended and can't be jumped to.
    if (setjmp(png_jmpbuf(png_))) return Refuse(*source_, "bad PNG data: ", messages_, error);
    for (int pass = 0; pass < passes_; ++pass) {
      for (uint32_t y = 0; y < height_; ++y) {
        // Each pass fills in some pixels of the rows the earlier passes began.
        if (passes_ > 1) rows->GetRow(y, row_.data());
        png_read_row(png_, row_.data(), nullptr);
        rows->PutRow(y, row_.data());
      }
    }
    return true;
  }

 private:
  ByteSource* source_;
  HeadedSource headed_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  Messages messages_;
  int passes_ = 1;
  std::vector<uint8_t> row_;
};

struct WriteContext {
  ByteSink* sink;
  bool sinkFailed = false;
};

void WriteToSink(png_structp png, png_bytep data, size_t length) {
  auto* context = static_cast<WriteContext*>(png_get_io_ptr(png));
  if (!context->sink->Write(data, length)) {
    // Set before the jump, so that WritePng reports the sink's failure and not libpng's message.
    context->sinkFailed = true;
    png_error(png, "cannot write");
  }
}

// Given because libpng replaces a null flush function with one for stdio, and the io pointer here
// is a WriteContext, not a FILE.
void FlushNothing(png_structp) {}

// Everything that changes after setjmp lives in *context, *messages and *row.
bool WritePng(png_structp png, png_infop info, uint32_t width, uint32_t height, RowSource* rows,
              WriteContext* context, const Messages* messages, std::vector<uint8_t>* row,
              std::string* error) {
  if (setjmp(png_jmpbuf(png))) {
    *error = context->sinkFailed ? context->sink->failure()
                                 : std::string("cannot encode PNG: ") + messages->text;
    return false;
  }
  png_set_write_fn(png, context, WriteToSink, FlushNothing);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  for (uint32_t y = 0; y < height; ++y) {
    rows->GetRow(y, row->data());
    png_write_row(png, row->data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::unique_ptr<PictureDecoder> MakePngDecoder(ByteSource* source) {
  return std::make_unique<PngDecoder>(source);
}

bool EncodePngRows(uint32_t width, uint32_t height, RowSource* rows, ByteSink* out,
                   std::string* error) {
  std::vector<uint8_t> row(size_t{width} * 3);
  Messages messages;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &messages, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    // png may be null here, which libpng accepts; otherwise this frees it.
    png_destroy_write_struct(&png, nullptr);
    *error = "out of memory";
    return false;
  }
  WriteContext context{out};
  const bool ok = WritePng(png, info, width, height, rows, &context, &messages, &row, error);
  // Reached after success and failure alike, since WritePng turns the jump into a return value.
  png_destroy_write_struct(&png, &info);
  return ok;
}

}  // namespace zu::tool
