// The Windows side of tool/codec.h: PNG and JPEG through the stb headers (Debian's libstb-dev),
// built into the program, so that it needs no codec DLL.
#include <climits>
#include <cstring>

#include "tool/codec.h"

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_MAX_DIMENSIONS 16384  // kMaxImageSide: larger headers fail before any allocation
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image.h>
#include <stb_image_write.h>

namespace zu::tool {

namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxImageSide);

const char* KindName(PictureKind kind) { return kind == PictureKind::kPng ? "PNG" : "JPEG"; }

// stb keeps one reason, the last that any of its readers set: testing a JPEG for the PNG
// signature leaves "bad png sig"; a header that no reader takes gives "unknown image type".
bool Refused(PictureKind kind, std::string* error) {
  const char* given = stbi_failure_reason();
  std::string reason = given != nullptr ? given : "";
  if (reason.empty() || reason == "unknown image type" ||
      (kind == PictureKind::kJpeg && reason.find("png") != std::string::npos)) {
    reason = "damaged or cut short";
  } else if (reason == "outofdata") {
    reason = "cut short";
  }
  *error = std::string("bad ") + KindName(kind) + " data: " + reason;
  return false;
}

// 16 bits to 8 as libpng's png_set_scale_16 does it (rounded), so that both builds of the tool
// give the same pixels for the same PNG.
uint8_t ScaleTo8(stbi_us value) {
  int32_t high = value >> 8;
  high += (((value & 0xFF) - high + 128) * 65535) >> 24;
  return static_cast<uint8_t>(high);
}

// Bytes in memory or a file read from its current position.
struct Source {
  const stbi_uc* data = nullptr;
  int length = 0;
  std::FILE* file = nullptr;

  // These three read the header and, for a file, seek back to where they started.
  int Info(int* width, int* height, int* channels) const {
    return file != nullptr ? stbi_info_from_file(file, width, height, channels)
                           : stbi_info_from_memory(data, length, width, height, channels);
  }
  bool Is16Bit() const {
    return (file != nullptr ? stbi_is_16_bit_from_file(file)
                            : stbi_is_16_bit_from_memory(data, length)) != 0;
  }
  stbi_uc* Load(int* width, int* height, int* channels) const {
    return file != nullptr ? stbi_load_from_file(file, width, height, channels, 3)
                           : stbi_load_from_memory(data, length, width, height, channels, 3);
  }
  stbi_us* Load16(int* width, int* height, int* channels) const {
    return file != nullptr ? stbi_load_from_file_16(file, width, height, channels, 3)
                           : stbi_load_16_from_memory(data, length, width, height, channels, 3);
  }
};

// The size is checked before the pixels are decoded, so nothing over the limits is allocated.
bool Decode(const Source& source, PictureKind kind, Image* out, std::string* error) {
  int width = 0, height = 0, channels = 0;
  if (source.Info(&width, &height, &channels) == 0) return Refused(kind, error);
  if (!CheckImageSize(static_cast<uint64_t>(width), static_cast<uint64_t>(height), error)) {
    return false;
  }
  if (kind == PictureKind::kPng && source.Is16Bit()) {
    stbi_us* samples = source.Load16(&width, &height, &channels);
    if (samples == nullptr) return Refused(kind, error);
    *out = MakeImage(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    for (size_t i = 0; i < out->rgb.size(); ++i) out->rgb[i] = ScaleTo8(samples[i]);
    stbi_image_free(samples);
    return true;
  }
  stbi_uc* pixels = source.Load(&width, &height, &channels);
  if (pixels == nullptr) return Refused(kind, error);
  *out = MakeImage(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  std::memcpy(out->rgb.data(), pixels, out->rgb.size());
  stbi_image_free(pixels);
  return true;
}

void AppendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  const auto* begin = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), begin, begin + size);
}

bool Encoded(int ok, const char* kind, std::vector<uint8_t>* out, std::string* error) {
  if (ok != 0) return true;
  out->clear();
  *error = std::string("cannot encode ") + kind;
  return false;
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, Image* out, std::string* error) {
  if (size == 0) {
    *error = "empty file";
    return false;
  }
  const PictureKind kind = KindOfPicture(data, size);
  if (kind == PictureKind::kUnknown) {
    *error = "not a PNG or JPEG picture";
    return false;
  }
  if (size > INT_MAX) {
    *error = "file too large";
    return false;
  }
  Source source;
  source.data = data;
  source.length = static_cast<int>(size);
  return Decode(source, kind, out, error);
}

bool DecodeImageFile(std::FILE* file, PictureKind kind, Image* out, std::string* error) {
  if (kind == PictureKind::kUnknown) {
    *error = "not a PNG or JPEG picture";
    return false;
  }
  Source source;
  source.file = file;
  return Decode(source, kind, out, error);
}

bool EncodePng(const Image& image, std::vector<uint8_t>* out, std::string* error) {
  if (!CheckImageSize(image.width, image.height, error)) return false;
  out->clear();
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  return Encoded(
      stbi_write_png_to_func(AppendBytes, out, width, height, 3, image.rgb.data(), width * 3),
      "PNG", out, error);
}

bool EncodeJpeg(const Image& image, int quality, std::vector<uint8_t>* out, std::string* error) {
  if (!CheckImageSize(image.width, image.height, error)) return false;
  out->clear();
  return Encoded(
      stbi_write_jpg_to_func(AppendBytes, out, static_cast<int>(image.width),
                             static_cast<int>(image.height), 3, image.rgb.data(), quality),
      "JPEG", out, error);
}

}  // namespace zu::tool
