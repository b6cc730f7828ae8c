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

// stb hands back its own allocation; its size is checked first, so nothing over the limits is
// allocated.
bool TakePixels(stbi_uc* pixels, int width, int height, PictureKind kind, Image* out,
                std::string* error) {
  if (pixels == nullptr) {
    *error = std::string("bad ") + KindName(kind) + " data: " + stbi_failure_reason();
    return false;
  }
  *out = MakeImage(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  std::memcpy(out->rgb.data(), pixels, out->rgb.size());
  stbi_image_free(pixels);
  return true;
}

bool CheckHeader(int ok, int width, int height, PictureKind kind, std::string* error) {
  if (ok == 0) {
    *error = std::string("bad ") + KindName(kind) + " data: " + stbi_failure_reason();
    return false;
  }
  return CheckImageSize(static_cast<uint64_t>(width), static_cast<uint64_t>(height), error);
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
  const int length = static_cast<int>(size);
  int width = 0, height = 0, channels = 0;
  const int header = stbi_info_from_memory(data, length, &width, &height, &channels);
  if (!CheckHeader(header, width, height, kind, error)) return false;
  stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 3);
  return TakePixels(pixels, width, height, kind, out, error);
}

bool DecodeImageFile(std::FILE* file, PictureKind kind, Image* out, std::string* error) {
  if (kind == PictureKind::kUnknown) {
    *error = "not a PNG or JPEG picture";
    return false;
  }
  int width = 0, height = 0, channels = 0;
  // Reads the header and seeks back to where it started.
  const int header = stbi_info_from_file(file, &width, &height, &channels);
  if (!CheckHeader(header, width, height, kind, error)) return false;
  stbi_uc* pixels = stbi_load_from_file(file, &width, &height, &channels, 3);
  return TakePixels(pixels, width, height, kind, out, error);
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
