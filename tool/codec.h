#pragma once
// A PNG or JPEG picture from its bytes, the kind told by the content, not the file name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tool/image.h"

namespace zu::tool {

bool DecodeImage(const uint8_t* data, size_t size, Image* out, std::string* error);

}  // namespace zu::tool
