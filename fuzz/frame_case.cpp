#include "fuzz/frame_case.h"

#include <algorithm>

namespace zu::fuzz {

namespace {

platform::MemorySurfaceFormat DecodeFormat(ByteReader& in) {
  switch (in.Byte() % 8) {
    case 0:
      return platform::kFormat555;
    case 1:
      return platform::kFormat565;
    case 2:
      return platform::kFormat24;
    case 3:
      return platform::kFormat32;
    case 4:
      return platform::kFormat8;
    case 5:
      return {16, in.U32()};  // any green mask
    case 6:
      return {in.Byte(), in.U32()};  // small nonsense, 0 included
    default:
      // Braces evaluate their reads from left to right, so the bit count comes before the mask.
      return {in.U32(), in.U32()};  // any value at all
  }
}

// Padded, natural, odd, too small, each top-down or bottom-up.
int32_t DecodePitch(ByteReader& in, uint64_t rowBytes) {
  const uint8_t mode = in.Byte();
  const int64_t extra = in.Byte() % 16;
  const int64_t row = static_cast<int64_t>(rowBytes);
  int64_t magnitude = row;
  switch (mode % 4) {
    case 1:
      magnitude = row + extra;
      break;
    case 2:
      // Gives an odd pitch for either parity of row: 10 with extra 3 gives 17, and 9 gives 15.
      magnitude = row + 2 * extra + (row % 2 == 0 ? 1 : 0);
      break;
    case 3:
      magnitude = std::max<int64_t>(row - 1 - extra, 1);
      break;
    default:
      break;
  }
  return static_cast<int32_t>(mode & 4 ? -magnitude : magnitude);
}

SurfaceLayout DecodeSurface(ByteReader& in, bool longRows) {
  SurfaceLayout s{};
  if (longRows) {
    s.width = in.U16() % (kMaxLongWidth + 1);
    s.height = in.Byte() % (kMaxLongHeight + 1);
  } else {
    s.width = in.Byte() % (kMaxSide + 1);
    s.height = in.Byte() % (kMaxSide + 1);
  }
  s.format = DecodeFormat(in);
  // Nonsense bit counts can mean thousands of bytes per pixel: narrow the surface to the cap.
  const uint64_t bpp = (s.format.rgbBitCount + 7u) / 8u;
  const uint64_t rows = std::max<uint64_t>(s.height, 1);
  if (bpp * s.width * rows > kMaxSurfaceBytes) {
    s.width = static_cast<uint32_t>(bpp > kMaxSurfaceBytes ? 0 : kMaxSurfaceBytes / (bpp * rows));
  }
  s.pitch = DecodePitch(in, bpp * s.width);
  s.baseOffset = in.Byte() % 64;
  return s;
}

// Sides wider than a byte reaches (the long-row form's) take two bytes.
int32_t NearEdge(ByteReader& in, uint32_t side) {
  const uint32_t value = side + 5 > 256 ? in.U16() : in.Byte();
  return static_cast<int32_t>(value % (side + 5)) - 2;
}

// Mostly rectangles near the surface's edges, sometimes any four signed values.
Rectangle DecodeRect(ByteReader& in, const SurfaceLayout& surface) {
  switch (in.Byte() % 4) {
    case 0:
      return {0, 0, static_cast<int32_t>(surface.width), static_cast<int32_t>(surface.height)};
    case 3:
      return {in.I32(), in.I32(), in.I32(), in.I32()};
    default: {
      const int32_t left = NearEdge(in, surface.width);
      const int32_t top = NearEdge(in, surface.height);
      return {left, top, left + NearEdge(in, surface.width), top + NearEdge(in, surface.height)};
    }
  }
}

uint32_t DecodeSetting(ByteReader& in) {
  const uint8_t b = in.Byte();
  // Mostly 0, 1 or 2; the top 16 byte values read a full word instead.
  return b < 0xF0 ? b % 3 : in.U32();
}

}  // namespace

FrameCase DecodeFrame(ByteReader& in) {
  FrameCase c{};
  const uint8_t flags = in.Byte();
  c.rectHook = flags & 1;
  c.longRows = flags & 32;
  c.sameObject = flags & 2;
  const uint8_t slot = in.Byte();
  c.slot = slot < 0xF0 ? slot % 4u : (slot & 1 ? 0xFFFFFFFFu : 4u + (slot & 0xE));
  c.hostValue = 0x1000u + in.Byte();
  if (flags & 8) {
    c.argumentFault = static_cast<ArgumentFault>(1 + in.Byte() % 5);
    if (c.argumentFault == ArgumentFault::kHostValueZero) c.hostValue = 0;
  }

  c.surfaces[0] = DecodeSurface(in, c.longRows);
  c.surfaces[1] = c.sameObject ? c.surfaces[0] : DecodeSurface(in, c.longRows);
  c.rects[0] = DecodeRect(in, c.surfaces[0]);
  c.rects[1] = DecodeRect(in, c.surfaces[1]);

  c.settings.viaRegistry = flags & 4;
  const uint8_t present = in.Byte();
  for (int i = 0; i < 3; ++i) c.settings.present[i] = !(present & (1 << i));
  c.settings.values.redLeft = in.Byte();
  c.settings.values.otherGreen = in.Byte();
  c.settings.values.anaglyphType = DecodeSetting(in);

  if (flags & 16) {
    const uint8_t f = in.Byte();
    for (int i = 0; i < 2; ++i) {
      c.faults.describe[i] = f & (1 << i);
      c.faults.pixelFormat[i] = f & (4 << i);
      c.faults.lock[i] = f & (16 << i);
    }
    c.faults.failAllocation = (f >> 6) % 3;
  }
  c.fillSeed = in.U32();
  // Bit 0: video memory. The rest: the kernel level, counted down from the highest, which is
  // also what an input that ends before this byte gets.
  const uint8_t level = in.Byte();
  c.videoMemory = (level & 1) != 0;
  c.cpuLevel = static_cast<CpuLevel>(kCpuLevelCount - 1 - (level >> 1) % kCpuLevelCount);
  return c;
}

}  // namespace zu::fuzz
