#pragma once
// In-memory stand-in for a DirectDraw surface: any size, pitch (padded, odd, negative for
// bottom-up rows) and base alignment. Like a DirectDraw surface, it is reached through its
// virtual methods, so that a test build can stand a surface with guard bands, faults and a call
// log in (tests/support/). The pixel memory starts zero and, for a large surface, costs memory
// only as it is written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace zu::platform {

struct MemorySurfaceFormat {
  uint32_t rgbBitCount;
  uint32_t greenMask;
};

constexpr MemorySurfaceFormat kFormat555{16, 0x3E0};
constexpr MemorySurfaceFormat kFormat565{16, 0x7E0};
constexpr MemorySurfaceFormat kFormat24{24, 0xFF00};
constexpr MemorySurfaceFormat kFormat32{32, 0xFF00};
constexpr MemorySurfaceFormat kFormat8{8, 0};

// The layout a pixel format code names: 15 is 16 bits with a 5-bit green field.
constexpr MemorySurfaceFormat FormatForCode(uint32_t code) {
  return code == 15   ? kFormat555
         : code == 16 ? kFormat565
         : code == 24 ? kFormat24
         : code == 32 ? kFormat32
                      : MemorySurfaceFormat{code, 0};
}

class MemorySurface {
 public:
  // pitch 0 means width * bytes per pixel. The lowest byte of the surface's memory lies at an
  // address that is baseOffset (0 to 63) past a multiple of 64. Throws std::bad_alloc when the
  // memory is not available.
  MemorySurface(uint32_t width, uint32_t height, MemorySurfaceFormat format, int32_t pitch = 0,
                uint32_t baseOffset = 0);

  MemorySurface(const MemorySurface&) = delete;
  MemorySurface& operator=(const MemorySurface&) = delete;
  virtual ~MemorySurface();

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  int32_t pitch() const { return pitch_; }
  MemorySurfaceFormat format() const { return format_; }
  uint32_t bytesPerPixel() const { return (format_.rgbBitCount + 7) / 8; }

  // Address of the top-left pixel (what a lock yields) and of row y.
  uint8_t* topLeft() { return topLeft_; }
  uint8_t* row(uint32_t y) { return topLeft_ + static_cast<ptrdiff_t>(y) * pitch_; }
  // The whole memory the description covers, lowest address first.
  uint8_t* memory() { return lowest_; }
  const uint8_t* memory() const { return lowest_; }
  size_t memorySize() const { return memorySize_; }

  // Whether its description says video memory (off unless set; the memory is ordinary either way).
  bool videoMemory() const { return videoMemory_; }
  void SetVideoMemory(bool on) { videoMemory_ = on; }

  // Called by the platform seam. Locking always succeeds and yields topLeft().
  virtual bool Describe(uint32_t* width, uint32_t* height, int32_t* pitch);
  virtual bool PixelFormat(uint32_t* bitCount, uint32_t* greenMask);
  virtual bool Lock(uint8_t** base);
  virtual void Unlock(uint8_t* base);

 protected:
  // The memory lies inside a block that keeps at least `margin` bytes before and after it.
  MemorySurface(uint32_t width, uint32_t height, MemorySurfaceFormat format, int32_t pitch,
                uint32_t baseOffset, size_t margin);
  // The whole block, margins included.
  uint8_t* block() { return storage_.get(); }
  const uint8_t* block() const { return storage_.get(); }
  size_t blockSize() const { return storageSize_; }

 private:
  uint32_t width_;
  uint32_t height_;
  MemorySurfaceFormat format_;
  int32_t pitch_;
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> storage_;
  size_t storageSize_ = 0;
  uint8_t* lowest_ = nullptr;
  uint8_t* topLeft_ = nullptr;
  size_t memorySize_ = 0;
  bool videoMemory_ = false;
};

}  // namespace zu::platform
