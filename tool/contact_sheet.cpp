/*
 * Builds one picture out of many. Each tile is first shrunk by block averaging, the largest shrunk
 * tile then fixes the size of all cells, and only when the sheet's size is known are title, labels
 * and pixels drawn into it. Tiles fill the grid in their given order. Pasting does no clipping, so
 * the size arithmetic is what keeps each tile inside the sheet.
 */
#include "tool/contact_sheet.h"

#include <algorithm>
#include <cstring>

#include "tool/bitmap_font.h"

namespace zu::tool {

namespace {
constexpr uint32_t kMargin = 12;
constexpr uint32_t kLabelScale = 2;
constexpr uint32_t kTitleScale = 3;
constexpr uint32_t kLabelGap = 6;
constexpr Rgb kBackdrop{32, 32, 36};
constexpr Rgb kText{235, 235, 235};

// Goes row by row because tile and sheet differ in width, so their rows lie at different distances
// in memory. The tile must fit wholly inside the sheet at (x, y).
void Paste(const Image& tile, Image* sheet, uint32_t x, uint32_t y) {
  for (uint32_t row = 0; row < tile.height; ++row) {
    std::memcpy(sheet->pixel(x, y + row), tile.pixel(0, row), size_t{tile.width} * 3);
  }
}

// Drops characters from the end until the text fits; the result is empty when not even one
// character does.
std::string FitText(const std::string& text, uint32_t width, uint32_t scale) {
  std::string fitted = text;
  while (!fitted.empty() && TextWidth(fitted, scale) > width) fitted.pop_back();
  return fitted;
}
}  // namespace

// `shrink` must not be zero, as it is the divisor here.
Image Shrink(const Image& image, uint32_t shrink) {
  const uint32_t width = image.width / shrink, height = image.height / shrink;
  Image out = MakeImage(width, height);
  const uint32_t area = shrink * shrink;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t sum[3] = {0, 0, 0};
      for (uint32_t dy = 0; dy < shrink; ++dy) {
        for (uint32_t dx = 0; dx < shrink; ++dx) {
          const uint8_t* p = image.pixel(x * shrink + dx, y * shrink + dy);
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
      }
      uint8_t* q = out.pixel(x, y);
      // Adding half the area rounds to the nearest value: with shrink 2, a sum of 10 gives (10 +
      // 2) / 4 = 3, where plain division gives 2.
      for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>((sum[c] + area / 2) / area);
    }
  }
  return out;
}

Image MakeContactSheet(const std::vector<SheetTile>& tiles, const SheetLayout& layout) {
  std::vector<Image> shrunk;
  uint32_t cellWidth = 0, cellHeight = 0;
  for (const SheetTile& tile : tiles) {
    shrunk.push_back(Shrink(*tile.image, layout.shrink));
    cellWidth = std::max(cellWidth, shrunk.back().width);
    cellHeight = std::max(cellHeight, shrunk.back().height);
  }
  // No more columns than tiles, so a short list leaves no empty ones, but at least one, since an
  // empty list would otherwise divide by zero below.
  const uint32_t columns = std::max<uint32_t>(
      1, std::min<uint32_t>(layout.columns, static_cast<uint32_t>(tiles.size())));
  // Rounds up, so a partly filled last row counts: 11 tiles in 5 columns give 15 / 5 = 3.
  const uint32_t rows = static_cast<uint32_t>((tiles.size() + columns - 1) / columns);
  const uint32_t labelHeight = kGlyphHeight * kLabelScale + kLabelGap;
  const uint32_t titleHeight = layout.title.empty() ? 0 : kGlyphHeight * kTitleScale + kMargin;
  // One margin on the left and one after each cell: 5 columns of 320 pixels give 12 + 5 * 332 =
  // 1672.
  const uint32_t width = kMargin + columns * (cellWidth + kMargin);
  const uint32_t height = kMargin + titleHeight + rows * (labelHeight + cellHeight + kMargin);
  Image sheet = MakeImage(width, height, kBackdrop);
  // The subtraction cannot wrap: with at least one column the width is 2 * kMargin or more.
  DrawText(&sheet, kMargin, kMargin, FitText(layout.title, width - 2 * kMargin, kTitleScale),
           kTitleScale, kText);
  for (size_t i = 0; i < tiles.size(); ++i) {
    const uint32_t column = static_cast<uint32_t>(i % columns);
    const uint32_t row = static_cast<uint32_t>(i / columns);
    const uint32_t x = kMargin + column * (cellWidth + kMargin);
    const uint32_t y = kMargin + titleHeight + row * (labelHeight + cellHeight + kMargin);
    DrawText(&sheet, static_cast<int32_t>(x), static_cast<int32_t>(y),
             FitText(tiles[i].label, cellWidth, kLabelScale), kLabelScale, kText);
    Paste(shrunk[i], &sheet, x, y + labelHeight);
  }
  return sheet;
}

}  // namespace zu::tool
