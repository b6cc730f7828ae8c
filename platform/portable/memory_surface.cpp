#include "platform/portable/memory_surface.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <random>

#include "platform/surface.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZU_ASAN_GUARDS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZU_ASAN_GUARDS 1
#endif
#endif
#ifdef ZU_ASAN_GUARDS
#include <sanitizer/asan_interface.h>
#define ZU_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZU_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#define ZU_NO_ASAN __attribute__((no_sanitize("address")))
#else
#define ZU_POISON(p, n) ((void)(p), (void)(n))
#define ZU_UNPOISON(p, n) ((void)(p), (void)(n))
#define ZU_NO_ASAN
#endif

namespace zu::platform {

namespace {
constexpr size_t kAlignment = 64;
// At least this many guard bytes lie on each side of the memory.
constexpr size_t kGuard = 64;
constexpr uint8_t kGuardSentinel = 0x99;
}  // namespace

MemorySurface::MemorySurface(uint32_t width, uint32_t height, MemorySurfaceFormat format,
                             int32_t pitch, uint32_t baseOffset)
    : width_(width), height_(height), format_(format), pitch_(pitch) {
  const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel();
  if (pitch_ == 0) pitch_ = static_cast<int32_t>(rowBytes);
  const size_t absPitch = static_cast<size_t>(std::llabs(pitch_));
  memorySize_ = height == 0 ? 0 : (height - 1) * absPitch + rowBytes;
  storageSize_ = kGuard + 2 * kAlignment + memorySize_ + kGuard;
  // calloc's zero pages are not touched here: only the guards are written.
  storage_.reset(static_cast<uint8_t*>(std::calloc(storageSize_, 1)));
  if (storage_ == nullptr) throw std::bad_alloc();
  uint8_t* const begin = storage_.get();
  const uintptr_t start = reinterpret_cast<uintptr_t>(begin) + kGuard;
  const uintptr_t aligned = (start + kAlignment - 1) & ~(uintptr_t{kAlignment} - 1);
  lowest_ = reinterpret_cast<uint8_t*>(aligned + (baseOffset % kAlignment));
  topLeft_ = pitch_ < 0 && height > 0 ? lowest_ + (height - 1) * absPitch : lowest_;
  uint8_t* const end = lowest_ + memorySize_;
  std::fill(begin, lowest_, kGuardSentinel);
  std::fill(end, begin + storageSize_, kGuardSentinel);
  ZU_POISON(begin, static_cast<size_t>(lowest_ - begin));
  ZU_POISON(end, static_cast<size_t>(begin + storageSize_ - end));
}

MemorySurface::~MemorySurface() { ZU_UNPOISON(storage_.get(), storageSize_); }

ZU_NO_ASAN bool MemorySurface::GuardsIntact() const {
  const uint8_t* const begin = storage_.get();
  const uint8_t* const end = lowest_ + memorySize_;
  for (const uint8_t* p = begin; p < lowest_; ++p) {
    if (*p != kGuardSentinel) return false;
  }
  for (const uint8_t* p = end; p < begin + storageSize_; ++p) {
    if (*p != kGuardSentinel) return false;
  }
  return true;
}

void MemorySurface::FillRandom(uint32_t seed) {
  std::mt19937 random(seed);
  for (size_t i = 0; i < memorySize_; ++i) lowest_[i] = static_cast<uint8_t>(random());
}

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
  return surface->Describe(&d->width, &d->height, &d->pitch);
}

bool GetSurfacePixelFormat(SurfaceHandle surface, SurfacePixelFormat* f) {
  return surface->PixelFormat(&f->rgbBitCount, &f->greenMask);
}

bool LockSurface(SurfaceHandle surface, uint8_t** base) { return surface->Lock(base); }

void UnlockSurface(SurfaceHandle surface, uint8_t* base) { surface->Unlock(base); }

}  // namespace zu::platform
