#pragma once
#include <cstdint>
#include <vector>

namespace zu::tool::testing {

// A baseline JPEG written with libjpeg directly (not through the tool's codec), at its default
// 4:2:0 chroma: 3 components are RGB, 4 are CMYK (with the Adobe marker and inverted values, as
// Photoshop writes them). rowBytes holds the rows back to back. With progressiveScans (1 to
// 64 * components + 1), a progressive JPEG of that many scans: the DC coefficients, then one
// AC coefficient of one component a scan, the components in turn.
std::vector<uint8_t> WriteRawJpeg(uint32_t width, uint32_t height, int components, int quality,
                                  const std::vector<uint8_t>& rowBytes, int progressiveScans = 0);

}  // namespace zu::tool::testing
