#include "model/frame_model.h"

#include <cstring>
#include <vector>

namespace zu::model {

namespace {

// A 32-bit row, and a 16-bit row of even width whose two starts lie on 4-byte boundaries, merge
// in place a 32-bit word at a time from the left, so that a word reads what earlier words of the
// row wrote; every other row is read in full from both views before anything is written back.
void ChannelMask(const ModelView& f, const ModelView& s, uint32_t code, int32_t w, int32_t h,
                 bool redLeft) {
  const uint32_t bytes = (code + 7) / 8;
  const int64_t rowBytes = int64_t{w} * bytes;
  std::vector<uint8_t> x(static_cast<size_t>(rowBytes)), z(static_cast<size_t>(rowBytes));
  for (int64_t y = 0; y < h; ++y) {
    const int64_t a = PixelOffset(bytes, f.pitch, f.rect, 0, y, false);
    const int64_t b = PixelOffset(bytes, s.pitch, s.rect, 0, y, false);
    uint8_t* const p = f.base + a;
    const uint8_t* const q = s.base + b;
    const bool aligned = (f.address + static_cast<uintptr_t>(a)) % 4 == 0 &&
                         (s.address + static_cast<uintptr_t>(b)) % 4 == 0;
    const bool inPlace = code == 32 || (code == 16 && w % 2 == 0 && aligned);
    const int64_t unit = inPlace ? 4 : rowBytes;
    for (int64_t at = 0; at < rowBytes; at += unit) {
      std::memcpy(x.data(), p + at, static_cast<size_t>(unit));
      std::memcpy(z.data(), q + at, static_cast<size_t>(unit));
      for (int64_t k = 0; k < unit; k += bytes) {
        const uint32_t first = LoadPixel(&x[static_cast<size_t>(k)], bytes);
        const uint32_t second = LoadPixel(&z[static_cast<size_t>(k)], bytes);
        StorePixel(p + at + k, bytes, ChannelMaskPixel(code, first, second, redLeft));
      }
    }
  }
}

// Pixel by pixel from the left, each pixel of both views read just before it is written.
void Luminance(const ModelView& f, const ModelView& s, uint32_t code, int32_t w, int32_t h,
               const SlotSettings& settings) {
  const uint32_t bytes = (code + 7) / 8;
  const bool evenRowStart = code == 15 || code == 16;
  const LuminanceOptions options{settings.redLeft != 0, settings.otherGreen != 0,
                                 settings.anaglyphType == 1};
  for (int64_t y = 0; y < h; ++y) {
    for (int64_t x = 0; x < w; ++x) {
      uint8_t* const p = f.base + PixelOffset(bytes, f.pitch, f.rect, x, y, evenRowStart);
      const uint8_t* const q = s.base + PixelOffset(bytes, s.pitch, s.rect, x, y, evenRowStart);
      const uint32_t first = LoadPixel(p, bytes), second = LoadPixel(q, bytes);
      StorePixel(p, bytes, LuminancePixel(code, first, second, options));
    }
  }
}

}  // namespace

void ModelCompose(const ModelView& first, const ModelView& second, uint32_t code,
                  const SlotSettings& settings) {
  if (code != 15 && code != 16 && code != 24 && code != 32) return;
  const ModelArea area = CommonArea(first.rect, second.rect);
  if (area.empty()) return;
  if (settings.anaglyphType == 0) {
    ChannelMask(first, second, code, area.width, area.height, settings.redLeft != 0);
  } else {
    Luminance(first, second, code, area.width, area.height, settings);
  }
}

}  // namespace zu::model
