#pragma once
// The DirectDraw pixel format of a PixelFormatCode (8, 15, 16, 24, 32), for surfaces made with an
// explicit format: by zuvodize check and show, and by the Wine test host.
#include <ddraw.h>

#include <cstdint>
#include <cstring>

namespace zu::host {

inline DDPIXELFORMAT PixelFormatFor(uint32_t code) {
  DDPIXELFORMAT f;
  std::memset(&f, 0, sizeof f);
  f.dwSize = sizeof f;
  f.dwFlags = DDPF_RGB;
  f.dwRGBBitCount = code == 15 ? 16 : code;
  switch (code) {
    case 8:
      f.dwFlags |= DDPF_PALETTEINDEXED8;
      break;
    case 15:
      f.dwRBitMask = 0x7C00, f.dwGBitMask = 0x03E0, f.dwBBitMask = 0x001F;
      break;
    case 16:
      f.dwRBitMask = 0xF800, f.dwGBitMask = 0x07E0, f.dwBBitMask = 0x001F;
      break;
    default:
      f.dwRBitMask = 0xFF0000, f.dwGBitMask = 0x00FF00, f.dwBBitMask = 0x0000FF;
      break;
  }
  return f;
}

}  // namespace zu::host
