#pragma once
// A decoded picture's rows into the surfaces of the views: one picture per view, or one picture
// holding both, side by side (left view on the left) or over-under (left view on top). With an
// odd width or height the middle column or row belongs to neither view.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/portable/memory_surface.h"
#include "tool/codec.h"

namespace zu::tool {

enum class Split { kNone, kSideBySide, kOverUnder };

struct ViewSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// The size of each view of a width x height picture split so; false with the reason when a
// view would have no pixels.
bool SplitViewSize(Split split, uint32_t width, uint32_t height, ViewSize* view,
                   std::string* error);

// With kNone the picture fills `first`, which has its size; otherwise each surface has the size
// of a view and `second` takes the right or bottom one.
class SplitRows : public RowSink {
 public:
  SplitRows(Split split, uint32_t width, uint32_t height, platform::MemorySurface* first,
            platform::MemorySurface* second);
  void PutRow(uint32_t y, const uint8_t* rgb) override;
  void GetRow(uint32_t y, uint8_t* rgb) override;

 private:
  // Where row y of the picture lies: the surface and its row for each part of the row.
  struct Part {
    platform::MemorySurface* surface;
    uint32_t row;
    uint32_t firstPixel;  // in the picture's row
    uint32_t pixels;
  };
  size_t PartsOf(uint32_t y, Part parts[2]) const;

  Split split_;
  uint32_t width_, height_;
  platform::MemorySurface* first_;
  platform::MemorySurface* second_;
  uint32_t bits_;
};

}  // namespace zu::tool
