#pragma once
// PNG through libpng, for tool/codec.h. The functions keep no state and never
// abort: every libpng error comes back as false with its message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tool/image.h"

namespace zu::tool {

bool IsPng(const uint8_t* data, size_t size);

// Any PNG colour type and depth becomes 8-bit RGB; alpha is dropped, 16-bit samples scaled.
bool DecodePng(const uint8_t* data, size_t size, Image* out, std::string* error);
// The same read in a stream from the file's current position.
bool DecodePngFile(std::FILE* file, Image* out, std::string* error);

bool EncodePng(const Image& image, std::vector<uint8_t>* out, std::string* error);

}  // namespace zu::tool
