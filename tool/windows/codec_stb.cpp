// The Windows side of tool/codec.h: PNG and JPEG through the stb headers (Debian's libstb-dev),
// built into the program, so that it needs no codec DLL. stb works on whole pictures in memory:
// a decoder reads the file whole, and an encoder gathers the rows first.
#include <climits>
#include <cstring>
#include <memory>
#include <utility>

#include "tool/codec.h"

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_MAX_DIMENSIONS 16384  // kMaxImageSide: larger headers fail before any allocation
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STBI_NO_STDIO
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

// Bytes in memory.
struct Source {
  const stbi_uc* data = nullptr;
  int length = 0;

  int Info(int* width, int* height, int* channels) const {
    return stbi_info_from_memory(data, length, width, height, channels);
  }
  bool Is16Bit() const { return stbi_is_16_bit_from_memory(data, length) != 0; }
  stbi_uc* Load(int* width, int* height, int* channels) const {
    return stbi_load_from_memory(data, length, width, height, channels, 3);
  }
  stbi_us* Load16(int* width, int* height, int* channels) const {
    return stbi_load_16_from_memory(data, length, width, height, channels, 3);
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

// stb decodes from memory: the picture's bytes are read whole first (the source keeps its limit),
// then the decoded picture is handed on row by row.
class StbDecoder final : public PictureDecoder {
 public:
  explicit StbDecoder(PictureKind kind, ByteSource* source) : kind_(kind), source_(source) {}

  bool ReadHeader(std::string* error) override {
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = source_->Read(chunk, sizeof chunk)) > 0) {
      if (bytes_.size() + got > INT_MAX) {
        *error = "file too large";
        return false;
      }
      bytes_.insert(bytes_.end(), chunk, chunk + got);
    }
    if (!source_->failure().empty()) {
      *error = source_->failure();
      return false;
    }
    Source source;
    source.data = bytes_.data();
    source.length = static_cast<int>(bytes_.size());
    int width = 0, height = 0, channels = 0;
    if (source.Info(&width, &height, &channels) == 0) return Refused(kind_, error);
    if (!CheckImageSize(static_cast<uint64_t>(width), static_cast<uint64_t>(height), error)) {
      return false;
    }
    width_ = static_cast<uint32_t>(width);
    height_ = static_cast<uint32_t>(height);
    return true;
  }

  bool ReadRows(RowSink* rows, std::string* error) override {
    Source source;
    source.data = bytes_.data();
    source.length = static_cast<int>(bytes_.size());
    Image image;
    if (!Decode(source, kind_, &image, error)) return false;
    for (uint32_t y = 0; y < image.height; ++y) rows->PutRow(y, image.pixel(0, y));
    return true;
  }

 private:
  PictureKind kind_;
  ByteSource* source_;
  std::vector<uint8_t> bytes_;
};

void WriteToSink(void* context, void* data, int size) {
  auto* sink = static_cast<std::pair<ByteSink*, bool>*>(context);
  if (sink->second &&
      !sink->first->Write(static_cast<const uint8_t*>(data), static_cast<size_t>(size))) {
    sink->second = false;
  }
}

}  // namespace

std::unique_ptr<PictureDecoder> MakeDecoder(PictureKind kind, ByteSource* source) {
  if (kind == PictureKind::kUnknown) return nullptr;
  return std::make_unique<StbDecoder>(kind, source);
}

bool EncodePicture(PictureKind kind, uint32_t width, uint32_t height, RowSource* rows, int quality,
                   ByteSink* out, std::string* error) {
  if (!CheckImageSize(width, height, error)) return false;
  Image image = MakeImage(width, height);
  for (uint32_t y = 0; y < height; ++y) rows->GetRow(y, image.pixel(0, y));
  std::pair<ByteSink*, bool> sink{out, true};
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const int ok =
      kind == PictureKind::kPng
          ? stbi_write_png_to_func(WriteToSink, &sink, w, h, 3, image.rgb.data(), w * 3)
          : stbi_write_jpg_to_func(WriteToSink, &sink, w, h, 3, image.rgb.data(), quality);
  if (!sink.second) {
    *error = out->failure();
    return false;
  }
  if (ok == 0) {
    *error = std::string("cannot encode ") + (kind == PictureKind::kPng ? "PNG" : "JPEG");
    return false;
  }
  return true;
}

}  // namespace zu::tool
