#pragma once
// JPEG through libjpeg-turbo. Both functions take and give bytes, keep no state and never
// abort: libjpeg's errors, and its warnings about damaged data, come back as false.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tool/image.h"

namespace zu::tool {

bool IsJpeg(const uint8_t* data, size_t size);

// Greyscale and colour JPEGs become 8-bit RGB. Decoding stops at the first picture's end, so
// the bytes of an MPO file decode as its first picture.
bool DecodeJpeg(const uint8_t* data, size_t size, Image* out, std::string* error);

bool EncodeJpeg(const Image& image, int quality, std::vector<uint8_t>* out, std::string* error);

}  // namespace zu::tool
