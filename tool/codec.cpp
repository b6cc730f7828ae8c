#include "tool/codec.h"

#include "tool/jpeg_io.h"
#include "tool/png_io.h"

namespace zu::tool {

bool DecodeImage(const uint8_t* data, size_t size, Image* out, std::string* error) {
  if (size == 0) {
    *error = "empty file";
    return false;
  }
  switch (KindOfPicture(data, size)) {
    case PictureKind::kPng:
      return DecodePng(data, size, out, error);
    case PictureKind::kJpeg:
      return DecodeJpeg(data, size, out, error);
    case PictureKind::kUnknown:
      break;
  }
  *error = "not a PNG or JPEG picture";
  return false;
}

bool DecodeImageFile(std::FILE* file, PictureKind kind, Image* out, std::string* error) {
  switch (kind) {
    case PictureKind::kPng:
      return DecodePngFile(file, out, error);
    case PictureKind::kJpeg:
      return DecodeJpegFile(file, out, error);
    case PictureKind::kUnknown:
      break;
  }
  *error = "not a PNG or JPEG picture";
  return false;
}

}  // namespace zu::tool
