#pragma once
// The orientation that a JPEG's EXIF block (APP1, "Exif\0\0", then a TIFF header) asks for: 1
// shows the picture as stored, 2 to 8 turn or mirror it. The tool composes every picture as
// stored, since a turned stereo pair is no longer side by side; it only tells.
#include <cstddef>
#include <cstdint>

namespace zu::tool {

// Tag 0x0112 of the first image directory, from an APP1 segment's data (after its length);
// 0 where the segment holds no EXIF block, no such tag, or is damaged.
uint32_t ExifOrientation(const uint8_t* data, size_t size);

}  // namespace zu::tool
