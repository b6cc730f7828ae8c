#pragma once
// PNG through libpng, for tool/codec.h. Nothing keeps state between pictures or aborts: every
// libpng error comes back as false with its message.
#include <cstdint>
#include <memory>
#include <string>

#include "tool/codec.h"

namespace zu::tool {

// Any PNG colour type and depth becomes 8-bit RGB; alpha is dropped, 16-bit samples scaled.
std::unique_ptr<PictureDecoder> MakePngDecoder(ByteSource* source);

bool EncodePngRows(uint32_t width, uint32_t height, RowSource* rows, ByteSink* out,
                   std::string* error);

}  // namespace zu::tool
