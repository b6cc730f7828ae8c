/*
 * Builds a pixel surface inside one zeroed heap block and answers the platform's surface calls
 * from it. The constructor fixes the pitch, the sizes and both pointers once; after that, a row is
 * reached from the top-left address by adding the pitch, whatever its sign. The free functions at
 * the end forward to the virtual methods, so a derived surface can change what a caller sees.
 */
#include "platform/portable/memory_surface.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/surface.h"

namespace zu::platform {

namespace {
constexpr size_t kAlignment = 64;
}  // namespace

MemorySurface::MemorySurface(uint32_t width, uint32_t height, MemorySurfaceFormat format,
                             int32_t pitch, uint32_t baseOffset)
    : MemorySurface(width, height, format, pitch, baseOffset, 0) {}

MemorySurface::MemorySurface(uint32_t width, uint32_t height, MemorySurfaceFormat format,
                             int32_t pitch, uint32_t baseOffset, size_t margin)
    : width_(width), height_(height), format_(format), pitch_(pitch) {
  const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel();
  if (pitch_ == 0) pitch_ = static_cast<int32_t>(rowBytes);
  const size_t absPitch = static_cast<size_t>(std::llabs(pitch_));
  // The last row needs only its pixels, not a full pitch: 10 by 3 pixels at 16 bits with pitch 32
  // take 2 * 32 + 20 = 84 bytes.
  memorySize_ = height == 0 ? 0 : (height - 1) * absPitch + rowBytes;
  // One kAlignment pays for rounding the start up, the other for baseOffset; each uses at most 63
  // bytes.
  storageSize_ = margin + 2 * kAlignment + memorySize_ + margin;
  // calloc's zero pages are not touched here, so a surface costs memory as its rows are written.
  storage_.reset(static_cast<uint8_t*>(std::calloc(storageSize_, 1)));
  if (storage_ == nullptr) throw std::bad_alloc();
  const uintptr_t start = reinterpret_cast<uintptr_t>(storage_.get()) + margin;
  const uintptr_t aligned = (start + kAlignment - 1) & ~(uintptr_t{kAlignment} - 1);
  lowest_ = reinterpret_cast<uint8_t*>(aligned + (baseOffset % kAlignment));
  // With a negative pitch the top row has the highest address, and the bottom row lands on
  // lowest_.
  topLeft_ = pitch_ < 0 && height > 0 ? lowest_ + (height - 1) * absPitch : lowest_;
}

MemorySurface::~MemorySurface() = default;

bool MemorySurface::Describe(uint32_t* width, uint32_t* height, int32_t* pitch) {
  *width = width_;
  *height = height_;
  *pitch = pitch_;
  return true;
}

bool MemorySurface::PixelFormat(uint32_t* bitCount, uint32_t* greenMask) {
  *bitCount = format_.rgbBitCount;
  *greenMask = format_.greenMask;
  return true;
}

bool MemorySurface::Lock(uint8_t** base) {
  *base = topLeft_;
  return true;
}

void MemorySurface::Unlock(uint8_t*) {}

bool DescribeSurface(SurfaceHandle surface, SurfaceDescription* d) {
  d->videoMemory = surface->videoMemory();
  return surface->Describe(&d->width, &d->height, &d->pitch);
}

bool GetSurfacePixelFormat(SurfaceHandle surface, SurfacePixelFormat* f) {
  return surface->PixelFormat(&f->rgbBitCount, &f->greenMask);
}

bool LockSurface(SurfaceHandle surface, uint8_t** base) { return surface->Lock(base); }

void UnlockSurface(SurfaceHandle surface, uint8_t* base) { surface->Unlock(base); }

}  // namespace zu::platform
