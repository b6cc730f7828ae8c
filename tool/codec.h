#pragma once
// The picture codecs, the same on Linux and in zuvodize.exe: libpng (tool/png_io.cpp) and
// libjpeg-turbo (tool/jpeg_io.cpp), told apart by tool/codec.cpp. No function keeps state or
// aborts; errors come back as false with a one-line reason.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tool/image.h"

namespace zu::tool {

enum class PictureKind { kUnknown, kPng, kJpeg };

// Told by the first bytes of the file (8 are enough), not by its name.
PictureKind KindOfPicture(const uint8_t* data, size_t size);

// A PNG or JPEG picture in memory as 8-bit RGB: alpha is dropped, 16-bit samples scaled, grey
// and palette pictures expanded; CMYK JPEGs are converted as Adobe writes them (inverted).
bool DecodeImage(const uint8_t* data, size_t size, Image* out, std::string* error);

// The same from a file read in a stream from its current position, which is the picture's
// start; only the picture's own bytes are read.
bool DecodeImageFile(std::FILE* file, PictureKind kind, Image* out, std::string* error);

bool EncodePng(const Image& image, std::vector<uint8_t>* out, std::string* error);
bool EncodeJpeg(const Image& image, int quality, std::vector<uint8_t>* out, std::string* error);

}  // namespace zu::tool
