#pragma once
// Stereo-camera MPO files: JPEG pictures one after the other, the first carrying an APP2 "MPF"
// segment whose multi-picture index (a TIFF-style IFD, tag 0xB002 MP Entry) gives each
// picture's size and offset. Functions of bytes, no state: safe on any input.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zu::tool {

struct MpoPair {
  // Byte ranges of the left and right pictures inside the file.
  size_t firstOffset = 0;
  size_t firstSize = 0;
  size_t secondOffset = 0;
  size_t secondSize = 0;
  // False when the file had no MP index and the second picture was found by walking the first
  // picture's markers to its end and taking the next start-of-image marker.
  bool fromIndex = false;
  uint32_t pictureCount = 0;  // pictures listed in the index (0 without one)
};

// Finds the stereo pair. With an index, the first two pictures of the "multi-frame disparity"
// type are taken (numbered left to right); an index without them falls back to its first two
// pictures that are not preview thumbnails.
bool SplitMpo(const uint8_t* data, size_t size, MpoPair* out, std::string* error);

}  // namespace zu::tool
