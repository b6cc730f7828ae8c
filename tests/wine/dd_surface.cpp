#include "tests/wine/dd_surface.h"

#include <cstring>
#include <random>

#include "tests/wine/check.h"
#include "tool/windows/dd_pixel_format.h"

namespace wine_tests {

namespace {

DDSURFACEDESC EmptyDescription() {
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  return d;
}

// Locks for the span of one call to use(base).
template <typename Use>
bool WithLock(IDirectDrawSurface* surface, Use use) {
  DDSURFACEDESC d = EmptyDescription();
  if (surface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return false;
  use(static_cast<uint8_t*>(d.lpSurface));
  surface->Unlock(d.lpSurface);
  return true;
}

}  // namespace

IDirectDraw* OpenDirectDraw() {
  IDirectDraw* dd = nullptr;
  const HRESULT created = DirectDrawCreate(nullptr, &dd, nullptr);
  if (!Setup(created == DD_OK && dd != nullptr, "DirectDrawCreate(NULL) answered %08lX",
             static_cast<unsigned long>(created))) {
    return nullptr;
  }
  const HRESULT level = dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  if (!Setup(level == DD_OK, "SetCooperativeLevel(NULL, DDSCL_NORMAL) answered %08lX",
             static_cast<unsigned long>(level))) {
    dd->Release();
    return nullptr;
  }
  return dd;
}

DdSurface::DdSurface(IDirectDraw* dd, uint32_t width, uint32_t height, uint32_t code)
    : width_(width), height_(height), code_(code) {
  DDSURFACEDESC d = EmptyDescription();
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  d.dwWidth = width;
  d.dwHeight = height;
  d.ddpfPixelFormat = zu::tool::PixelFormatFor(code);
  const HRESULT created = dd->CreateSurface(&d, &surface_, nullptr);
  if (!Setup(created == DD_OK, "CreateSurface %ux%u at %u bits answered %08lX", width, height, code,
             static_cast<unsigned long>(created))) {
    surface_ = nullptr;
    return;
  }
  DDSURFACEDESC described = EmptyDescription();
  surface_->GetSurfaceDesc(&described);
  pitch_ = described.lPitch;
  Setup(described.dwWidth == width && described.dwHeight == height &&
            pitch_ >= static_cast<int32_t>(width * bytesPerPixel()),
        "surface %ux%u at %u bits describes itself as %lux%lu, pitch %ld", width, height, code,
        described.dwWidth, described.dwHeight, static_cast<long>(pitch_));
}

DdSurface::~DdSurface() {
  if (surface_ != nullptr) surface_->Release();
}

size_t DdSurface::memorySize() const {
  if (height_ == 0) return 0;
  return static_cast<size_t>(height_ - 1) * static_cast<size_t>(pitch_) +
         static_cast<size_t>(width_) * bytesPerPixel();
}

std::vector<uint8_t> DdSurface::Read() const {
  std::vector<uint8_t> bytes(memorySize());
  if (!WithLock(surface_, [&](uint8_t* base) { std::memcpy(bytes.data(), base, bytes.size()); })) {
    bytes.clear();
  }
  return bytes;
}

bool DdSurface::Write(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != memorySize()) return false;
  return WithLock(surface_, [&](uint8_t* base) { std::memcpy(base, bytes.data(), bytes.size()); });
}

bool DdSurface::FillRandom(uint32_t seed) {
  std::mt19937 random(seed);
  return WithLock(surface_, [&](uint8_t* base) {
    const size_t rowBytes = static_cast<size_t>(width_) * bytesPerPixel();
    for (uint32_t y = 0; y < height_; ++y) {
      uint8_t* row = base + static_cast<ptrdiff_t>(y) * pitch_;
      const size_t bytes = y + 1 < height_ ? static_cast<size_t>(pitch_) : rowBytes;
      for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(random() >> 24);
    }
  });
}

bool DdSurface::FillPixel(uint32_t value) {
  return WithLock(surface_, [&](uint8_t* base) {
    const uint32_t bytes = bytesPerPixel();
    for (uint32_t y = 0; y < height_; ++y) {
      uint8_t* row = base + static_cast<ptrdiff_t>(y) * pitch_;
      for (uint32_t x = 0; x < width_; ++x) {
        for (uint32_t b = 0; b < bytes; ++b) {
          row[x * bytes + b] = static_cast<uint8_t>(value >> (8 * b));
        }
      }
    }
  });
}

}  // namespace wine_tests
