#pragma once
// JPEG through libjpeg-turbo, for tool/codec.h. The functions keep no state and
// never abort: libjpeg's errors, and its warnings about damaged data, come back as false.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tool/image.h"

namespace zu::tool {

bool IsJpeg(const uint8_t* data, size_t size);

// Greyscale and colour JPEGs become 8-bit RGB. Decoding stops at the first picture's end, so
// the bytes of an MPO file decode as its first picture. CMYK and YCCK pictures are converted
// as Adobe writes them (inverted).
bool DecodeJpeg(const uint8_t* data, size_t size, Image* out, std::string* error);
// The same read in a stream from the file's current position.
bool DecodeJpegFile(std::FILE* file, Image* out, std::string* error);

bool EncodeJpeg(const Image& image, int quality, std::vector<uint8_t>* out, std::string* error);

}  // namespace zu::tool
