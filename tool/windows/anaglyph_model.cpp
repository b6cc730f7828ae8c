#include "tool/windows/anaglyph_model.h"

namespace zu::tool {

namespace {

struct Channels {
  uint32_t r, g, b;  // 0 to 255, low bits zero where the format has fewer than 8
};

Channels Unpack(uint32_t code, uint32_t pixel) {
  switch (code) {
    case 15:
      return {((pixel >> 10) & 31) << 3, ((pixel >> 5) & 31) << 3, (pixel & 31) << 3};
    case 16:
      return {((pixel >> 11) & 31) << 3, ((pixel >> 5) & 63) << 2, (pixel & 31) << 3};
    default:
      return {(pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255};
  }
}

// `keep` is the first view's pixel: at 32 bits its fourth byte stays.
uint32_t Pack(uint32_t code, const Channels& c, uint32_t keep) {
  switch (code) {
    case 15:
      return ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
    case 16:
      return ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3);
    case 24:
      return (c.r << 16) | (c.g << 8) | c.b;
    default:
      return (keep & 0xFF000000u) | (c.r << 16) | (c.g << 8) | c.b;
  }
}

uint32_t Grey(const Channels& c) { return (19 * c.r + 38 * c.g + 7 * c.b) / 64; }

uint32_t ChannelMask(uint32_t code, uint32_t red, uint32_t other) {
  switch (code) {
    case 15:  // bit 15 belongs to neither colour and ends up clear
      return (red & 0x7C00) | (other & 0x03FF);
    case 16:
      return (red & 0xF800) | (other & 0x07FF);
    default:  // 24 and 32: red is byte 2; the fourth byte of a 32-bit pixel goes with red
      return (red & 0xFFFF0000u) | (other & 0xFFFF);
  }
}

}  // namespace

uint32_t ExpectedFrameStatus(const SlotSettings& composition, uint32_t code) {
  if (composition.anaglyphType > 2) return 1;
  return code == 8 ? 29 : 0;
}

uint32_t ExpectedPixel(const SlotSettings& c, uint32_t code, uint32_t first, uint32_t second) {
  const bool redFromFirst = c.redLeft != 0;
  if (c.anaglyphType == 0) {
    return redFromFirst ? ChannelMask(code, first, second) : ChannelMask(code, second, first);
  }
  const uint32_t f = Grey(Unpack(code, first)), s = Grey(Unpack(code, second));
  const uint32_t red = redFromFirst ? f : s, other = redFromFirst ? s : f;
  Channels out{red, 0, 0};
  if (c.anaglyphType == 1) {
    out.g = out.b = other;
  } else if (c.otherGreen != 0) {
    out.g = other;
  } else {
    out.b = other;
  }
  return Pack(code, out, first);
}

}  // namespace zu::tool
