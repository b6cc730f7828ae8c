#pragma once
// Byte-shuffle controls of the 24-bit luminance kernels (one 128-bit lane each; the AVX2
// kernel runs the same steps in both lanes). 0x80 yields a zero byte.
#include <cstdint>

#include "compose/row_kernels.h"

namespace zu {

// Four pixels in bytes 0-11 to (B, G) pairs, then (R, 0) pairs...
inline constexpr uint8_t kGatherBgR4[16] = {0, 1,    3, 4,    6, 7,    9,  10,
                                            2, 0x80, 5, 0x80, 8, 0x80, 11, 0x80};
// ...and the weights that pmaddubsw applies to them.
inline constexpr uint8_t kWeightsBgR4[16] = {7,  38, 7,  38, 7,  38, 7,  38,
                                             19, 0,  19, 0,  19, 0,  19, 0};

// From (other, red) byte pairs of pixels 0-7 (low) and 8-15 (high) to 48 bytes of 16 pixels:
// bytes 0-15 come from the low pairs, 16-31 from both, 32-47 from the high pairs.
inline constexpr uint8_t kOut0FromLow[16] = {0, 0, 1, 2, 2, 3, 4, 4, 5, 6, 6, 7, 8, 8, 9, 10};
inline constexpr uint8_t kOut1FromLow[16] = {10,   11,   12,   12,   13,   14,   14,   15,
                                             0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
inline constexpr uint8_t kOut1FromHigh[16] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                              0,    0,    1,    2,    2,    3,    4,    4};
inline constexpr uint8_t kOut2FromHigh[16] = {5,  6,  6,  7,  8,  8,  9,  10,
                                              10, 11, 12, 12, 13, 14, 14, 15};

// Which bytes of 48 (sixteen pixels) keep their value: red always, blue and green when enabled.
inline void FieldsOf24BitRow(LuminanceChannels c, uint8_t (&fields)[48]) {
  const uint8_t keep[3] = {static_cast<uint8_t>(c.blue ? 0xFF : 0),
                           static_cast<uint8_t>(c.green ? 0xFF : 0), 0xFF};
  for (int j = 0; j < 48; ++j) fields[j] = keep[j % 3];
}

}  // namespace zu
