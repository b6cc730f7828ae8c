/*
 * Reports a failed DirectDraw opening or surface creation as a GoogleTest failure but still
 * returns, so callers must test for null or ok(); both fills write through a local SurfaceLock and
 * return false when it fails.
 */
#include "tests/wine/dd_surface.h"

#include <gtest/gtest.h>

#include <random>

namespace wine_tests {

using zu::host::SurfaceLock;

IDirectDraw7* OpenDirectDraw() {
  IDirectDraw7* dd = nullptr;
  const HRESULT opened = zu::host::OpenDirectDraw7(nullptr, DDSCL_NORMAL, &dd);
  if (opened != DD_OK) {
    ADD_FAILURE() << "DirectDraw 7 at DDSCL_NORMAL without a window: "
                  << zu::host::DescribeHresult(opened);
    return nullptr;
  }
  return dd;
}

DdSurface::DdSurface(IDirectDraw7* dd, uint32_t width, uint32_t height, uint32_t code,
                     zu::host::MemoryKind kind)
    : Surface(dd, kind, width, height, code) {
  if (!ok()) {
    ADD_FAILURE() << "CreateSurface " << width << "x" << height << " at " << code << " bits in "
                  << zu::host::MemoryKindName(kind) << " answered "
                  << zu::host::DescribeHresult(created());
    return;
  }
  EXPECT_GE(pitch(), static_cast<int32_t>(width * bytesPerPixel()))
      << "surface " << width << "x" << height << " at " << code << " bits: its pitch";
}

bool DdSurface::FillRandom(uint32_t seed) {
  std::mt19937 random(seed);
  const SurfaceLock lock(surface7());
  if (!lock.ok()) return false;
  const size_t rowBytes = static_cast<size_t>(width()) * bytesPerPixel();
  for (uint32_t y = 0; y < height(); ++y) {
    uint8_t* row = lock.row(y);
    // Rows before the last are filled through their padding up to the pitch, but the last stops
    // after its pixels, since the memory need not reach further. With 10 pixels of 3 bytes and a
    // pitch of 32, that is 32 bytes a row and 30 in the last.
    const size_t bytes = y + 1 < height() ? static_cast<size_t>(pitch()) : rowBytes;
    for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(random() >> 24);
  }
  return true;
}

bool DdSurface::FillPixel(uint32_t value) {
  const SurfaceLock lock(surface7());
  if (!lock.ok()) return false;
  for (uint32_t y = 0; y < height(); ++y) {
    for (uint32_t x = 0; x < width(); ++x)
      zu::host::WritePixel(lock.row(y), x, bytesPerPixel(), value);
  }
  return true;
}

}  // namespace wine_tests
