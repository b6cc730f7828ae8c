#include "tool/png_io.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace zu::tool {

namespace {

// libpng reports through callbacks that must not return; the message is kept here, in memory
// that belongs to the caller of setjmp, before the jump.
struct PngContext {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t position = 0;
  std::FILE* file = nullptr;  // read in a stream instead when set
  std::vector<uint8_t>* sink = nullptr;
  char message[256] = {};
};

void OnError(png_structp png, png_const_charp text) {
  auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
  std::snprintf(context->message, sizeof context->message, "%s", text ? text : "libpng error");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep target, size_t length) {
  auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
  if (length > context->size - context->position) png_error(png, "file is cut short");
  std::memcpy(target, context->data + context->position, length);
  context->position += length;
}

void ReadFromFile(png_structp png, png_bytep target, size_t length) {
  auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
  if (std::fread(target, 1, length, context->file) != length) {
    png_error(png, std::ferror(context->file) ? "cannot read the file" : "file is cut short");
  }
}

void WriteToMemory(png_structp png, png_bytep source, size_t length) {
  auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
  context->sink->insert(context->sink->end(), source, source + length);
}

void FlushNothing(png_structp) {}

// Everything that changes after setjmp lives in *context, *out and *rows, outside this frame.
bool ReadPng(png_structp png, png_infop info, PngContext* context, Image* out,
             std::vector<png_bytep>* rows, std::string* error) {
  if (setjmp(png_jmpbuf(png))) {
    *error = std::string("bad PNG data: ") + context->message;
    return false;
  }
  png_set_chunk_malloc_max(png, 64u << 20);
  png_set_read_fn(png, context, context->file != nullptr ? ReadFromFile : ReadFromMemory);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!CheckImageSize(width, height, error)) return false;

  png_set_expand(png);
  png_set_scale_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t{width} * 3) {
    *error = "unexpected PNG row layout";
    return false;
  }
  *out = MakeImage(width, height);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = out->pixel(0, y);
  png_read_image(png, rows->data());
  return true;
}

bool WritePng(png_structp png, png_infop info, PngContext* context, const Image& image,
              std::vector<png_bytep>* rows, std::string* error) {
  if (setjmp(png_jmpbuf(png))) {
    *error = std::string("cannot encode PNG: ") + context->message;
    return false;
  }
  png_set_write_fn(png, context, WriteToMemory, FlushNothing);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  rows->resize(image.height);
  for (uint32_t y = 0; y < image.height; ++y) {
    (*rows)[y] = const_cast<png_bytep>(image.pixel(0, y));
  }
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool IsPng(const uint8_t* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

namespace {
bool Decode(PngContext& context, Image* out, std::string* error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    *error = "out of memory";
    return false;
  }
  std::vector<png_bytep> rows;
  const bool ok = ReadPng(png, info, &context, out, &rows, error);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) *out = Image{};
  return ok;
}
}  // namespace

bool DecodePng(const uint8_t* data, size_t size, Image* out, std::string* error) {
  if (!IsPng(data, size)) {
    *error = "not a PNG file";
    return false;
  }
  PngContext context;
  context.data = data;
  context.size = size;
  return Decode(context, out, error);
}

bool DecodePngFile(std::FILE* file, Image* out, std::string* error) {
  PngContext context;
  context.file = file;
  return Decode(context, out, error);
}

bool EncodePng(const Image& image, std::vector<uint8_t>* out, std::string* error) {
  if (!CheckImageSize(image.width, image.height, error)) return false;
  PngContext context;
  out->clear();
  context.sink = out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    *error = "out of memory";
    return false;
  }
  std::vector<png_bytep> rows;
  const bool ok = WritePng(png, info, &context, image, &rows, error);
  png_destroy_write_struct(&png, &info);
  if (!ok) out->clear();
  return ok;
}

}  // namespace zu::tool
