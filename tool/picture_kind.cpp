/*
 * Tells PNG from JPEG by the leading bytes alone; the size is checked before the bytes are read,
 * so empty or short data gives kUnknown.
 */
#include <algorithm>

#include "tool/codec.h"

namespace zu::tool {

PictureKind KindOfPicture(const uint8_t* data, size_t size) {
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::equal(kPngSignature, kPngSignature + 8, data)) return PictureKind::kPng;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    return PictureKind::kJpeg;
  }
  return PictureKind::kUnknown;
}

}  // namespace zu::tool
