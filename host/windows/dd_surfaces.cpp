/*
 * Opens DirectDraw 7, makes off-screen surfaces and copies their pixels to and from byte vectors.
 * A Surface is created through CreateOffscreen, then asked for the format and pitch it really got.
 * Read and Write each hold a SurfaceLock for a single copy of memorySize() bytes. Failures come
 * back as an HRESULT, false or an empty vector, and ok() has to be checked before the pixels are
 * touched, because a failed creation leaves the interface pointers null.
 */
#include "host/windows/dd_surfaces.h"

#include <cstdio>
#include <cstring>

namespace zu::host {

const char* MemoryKindName(MemoryKind kind) {
  return kind == MemoryKind::kSystem ? "system memory" : "video memory";
}

HRESULT OpenDirectDraw7(HWND window, DWORD level, IDirectDraw7** out) {
  *out = nullptr;
  void* dd = nullptr;
  HRESULT result = DirectDrawCreateEx(nullptr, &dd, IID_IDirectDraw7, nullptr);
  if (result != DD_OK) return result;
  *out = static_cast<IDirectDraw7*>(dd);
  result = (*out)->SetCooperativeLevel(window, level);
  // A refused level releases the object at once, so the caller owns *out only when DD_OK is
  // returned.
  if (result != DD_OK) {
    (*out)->Release();
    *out = nullptr;
  }
  return result;
}

uint32_t FormatCode(const DDPIXELFORMAT& format) {
  // Both layouts report 16 bits, so the green mask decides: 0x3E0 (five bits) gives 15, while
  // 0x7E0 (six bits) falls through to 16.
  if (format.dwRGBBitCount == 16 && format.dwGBitMask == 0x3E0) return 15;
  return format.dwRGBBitCount;
}

DDSURFACEDESC2 EmptyDescription2() {
  DDSURFACEDESC2 d;
  std::memset(&d, 0, sizeof d);
  // DirectDraw checks dwSize to learn which structure it was handed, so it must be set before the
  // description is passed on.
  d.dwSize = sizeof d;
  return d;
}

DDSURFACEDESC EmptyDescription() {
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  return d;
}

HRESULT CreateOffscreen(IDirectDraw7* dd, MemoryKind kind, uint32_t width, uint32_t height,
                        uint32_t code, IDirectDrawSurface7** out) {
  DDSURFACEDESC2 d = EmptyDescription2();
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN |
                     (kind == MemoryKind::kSystem ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY);
  d.dwWidth = width;
  d.dwHeight = height;
  if (code != 0) {
    d.dwFlags |= DDSD_PIXELFORMAT;
    d.ddpfPixelFormat = PixelFormatFor(code);
  }
  *out = nullptr;
  const HRESULT result = dd->CreateSurface(&d, out, nullptr);
  if (result != DD_OK) *out = nullptr;
  return result;
}

IDirectDrawSurface* FirstInterface(IDirectDrawSurface7* surface) {
  void* first = nullptr;
  if (surface->QueryInterface(IID_IDirectDrawSurface, &first) != S_OK) return nullptr;
  return static_cast<IDirectDrawSurface*>(first);
}

std::string DescribeHresult(HRESULT result) {
  switch (result) {
    case DD_OK:
      return "DD_OK";
    case DDERR_SURFACELOST:
      return "DDERR_SURFACELOST";
    case DDERR_WRONGMODE:
      return "DDERR_WRONGMODE";
    case DDERR_NODIRECTDRAWHW:
      return "DDERR_NODIRECTDRAWHW";
    case DDERR_INVALIDPIXELFORMAT:
      return "DDERR_INVALIDPIXELFORMAT";
    case DDERR_UNSUPPORTEDMODE:
      return "DDERR_UNSUPPORTEDMODE";
    case DDERR_OUTOFVIDEOMEMORY:
      return "DDERR_OUTOFVIDEOMEMORY";
    case DDERR_NOTLOCKED:
      return "DDERR_NOTLOCKED";
    case DDERR_SURFACEBUSY:
      return "DDERR_SURFACEBUSY";
    case DDERR_INVALIDPARAMS:
      return "DDERR_INVALIDPARAMS";
    case DDERR_NOEXCLUSIVEMODE:
      return "DDERR_NOEXCLUSIVEMODE";
    case DDERR_UNSUPPORTED:
      return "DDERR_UNSUPPORTED";
    default: {
      // "0x", eight digits and the closing zero take 11 of the 16 characters.
      char text[16];
      std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
      return text;
    }
  }
}

SurfaceLock::SurfaceLock(IDirectDrawSurface7* surface, DWORD flags)
    : surface_(surface), desc_(EmptyDescription2()) {
  result_ = surface_->Lock(nullptr, &desc_, flags, nullptr);
}

SurfaceLock::~SurfaceLock() {
  // A failed Lock leaves nothing to undo, so Unlock is paired only with a successful one.
  if (result_ == DD_OK) surface_->Unlock(nullptr);
}

uint32_t ReadPixel(const uint8_t* row, uint32_t x, uint32_t bytes) {
  uint32_t value = 0;
  // Lowest byte first: the two bytes 0x34, 0x12 give 0x34 | 0x12 << 8 = 0x1234.
  for (uint32_t b = 0; b < bytes; ++b) value |= uint32_t{row[x * bytes + b]} << (8 * b);
  return value;
}

void WritePixel(uint8_t* row, uint32_t x, uint32_t bytes, uint32_t value) {
  for (uint32_t b = 0; b < bytes; ++b) row[x * bytes + b] = static_cast<uint8_t>(value >> (8 * b));
}

Surface::Surface(IDirectDraw7* dd, MemoryKind kind, uint32_t width, uint32_t height, uint32_t code)
    : width_(width), height_(height), code_(code) {
  created_ = CreateOffscreen(dd, kind, width, height, code, &surface_);
  if (created_ != DD_OK) return;
  DDPIXELFORMAT format = PixelFormatFor(0);
  format.dwSize = sizeof format;
  surface_->GetPixelFormat(&format);
  // A mismatch does not stop the constructor: the first interface and the pitch are still fetched,
  // although ok() is now false. The destructor releases whatever was obtained, whichever step
  // failed.
  if (FormatCode(format) != code) created_ = DDERR_INVALIDPIXELFORMAT;
  first_ = FirstInterface(surface_);
  if (first_ == nullptr) created_ = E_NOINTERFACE;
  DDSURFACEDESC2 described = EmptyDescription2();
  surface_->GetSurfaceDesc(&described);
  pitch_ = described.lPitch;
}

Surface::~Surface() {
  if (first_ != nullptr) first_->Release();
  if (surface_ != nullptr) surface_->Release();
}

size_t Surface::memorySize() const {
  if (height_ == 0) return 0;
  // The last row counts without its padding, since memory past its last pixel need not belong to
  // the surface. Three rows of five 24-bit pixels at pitch 16 take 2 * 16 + 5 * 3 = 47 bytes.
  return static_cast<size_t>(height_ - 1) * static_cast<size_t>(pitch_) +
         static_cast<size_t>(width_) * bytesPerPixel();
}

std::vector<uint8_t> Surface::Read() const {
  std::vector<uint8_t> bytes(memorySize());
  const SurfaceLock lock(surface_);
  if (!lock.ok()) return {};
  std::memcpy(bytes.data(), lock.row(0), bytes.size());
  return bytes;
}

bool Surface::Write(const std::vector<uint8_t>& bytes) {
  // The copy covers the padding between rows too, so the vector must have exactly the layout and
  // size that Read returns.
  if (bytes.size() != memorySize()) return false;
  const SurfaceLock lock(surface_);
  if (!lock.ok()) return false;
  std::memcpy(lock.row(0), bytes.data(), bytes.size());
  return true;
}

}  // namespace zu::host
