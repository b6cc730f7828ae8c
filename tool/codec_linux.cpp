/*
 * Decodes a whole in-memory picture by trying the PNG signature, then the JPEG one, and refuses
 * empty or unrecognised data with a reason.
 */
#include "tool/decode_image.h"

#include "tool/jpeg_io.h"
#include "tool/png_io.h"

namespace zu::tool {

bool DecodeImage(const uint8_t* data, size_t size, Image* out, std::string* error) {
  if (size == 0) {
    *error = "empty file";
    return false;
  }
  if (IsPng(data, size)) return DecodePng(data, size, out, error);
  if (IsJpeg(data, size)) return DecodeJpeg(data, size, out, error);
  *error = "not a PNG or JPEG picture";
  return false;
}

}  // namespace zu::tool
