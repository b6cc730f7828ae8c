#pragma once
// Pictures laid out in a labelled grid, row by row, each shrunk by a whole factor.
#include <cstdint>
#include <string>
#include <vector>

#include "tool/image.h"

namespace zu::tool {

struct SheetTile {
  const Image* image;
  std::string label;
};

struct SheetLayout {
  uint32_t columns = 4;
  uint32_t shrink = 2;  // each tile is 1/shrink of its picture's width and height
  std::string title;
};

// Every cell is as large as the largest shrunk tile; labels are cut at the cell's width.
Image MakeContactSheet(const std::vector<SheetTile>& tiles, const SheetLayout& layout);

// Averages shrink x shrink blocks; a remainder at the right or bottom edge is dropped.
Image Shrink(const Image& image, uint32_t shrink);

}  // namespace zu::tool
