#pragma once
// JPEG through libjpeg-turbo, for tool/codec.h. Nothing keeps state between pictures or aborts:
// libjpeg's errors, and its warnings about damaged data, come back as false.
#include <cstdint>
#include <memory>
#include <string>

#include "tool/codec.h"

namespace zu::tool {

// Greyscale and colour JPEGs become 8-bit RGB; CMYK and YCCK pictures are converted as Adobe
// writes them (inverted). Decoding stops at the first picture's end.
std::unique_ptr<PictureDecoder> MakeJpegDecoder(ByteSource* source);

// Full chroma (4:4:4) at the given quality (1 to 100).
bool EncodeJpegRows(uint32_t width, uint32_t height, RowSource* rows, int quality, ByteSink* out,
                    std::string* error);

}  // namespace zu::tool
