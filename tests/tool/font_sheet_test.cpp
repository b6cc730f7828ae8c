// The label font and the contact sheet.
#include <set>

#include "tests/tool/tool_test_support.h"
#include "tool/bitmap_font.h"
#include "tool/contact_sheet.h"

namespace zu::tool {
namespace {

const std::string kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -/:.,()=+_%'#>";

TEST(BitmapFont, EveryCharacterHasItsOwnGlyphWithinFiveColumns) {
  // The set holds whole glyphs, so a character listed twice in kCharacters fails just as two
  // look-alike glyphs would.
  std::set<std::vector<uint8_t>> seen;
  for (const char c : kCharacters) {
    uint8_t rows[kGlyphHeight];
    ASSERT_TRUE(Glyph(c, rows)) << c;
    // Bits 0 to 4 are the five columns, so a row of 0x1F passes and 0x20 fails.
    for (const uint8_t row : rows) EXPECT_EQ(row & ~0x1F, 0) << c;
    // Two characters drawn alike would be a copy-and-paste slip in the table.
    EXPECT_TRUE(seen.insert({rows, rows + kGlyphHeight}).second) << "glyph of '" << c << "'";
  }
  uint8_t upper[kGlyphHeight], lower[kGlyphHeight];
  // A lower-case letter is accepted and gives the rows of its capital, while a character without a
  // glyph returns false.
  ASSERT_TRUE(Glyph('q', lower));
  ASSERT_TRUE(Glyph('Q', upper));
  EXPECT_TRUE(std::equal(lower, lower + kGlyphHeight, upper));
  EXPECT_FALSE(Glyph('@', upper));
}

TEST(BitmapFont, DrawingStaysInsideItsBoxAndThePicture) {
  Image image = MakeImage(40, 20);
  const std::string text = "A1%";
  DrawText(&image, 3, 2, text, 2, {255, 255, 255});
  const uint32_t right = 3 + TextWidth(text, 2);
  uint32_t lit = 0;
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      // The text is white on a picture that starts black, so one channel is enough to tell a lit
      // pixel.
      if (image.pixel(x, y)[0] == 0) continue;
      ++lit;
      EXPECT_TRUE(x >= 3 && x < right && y >= 2 && y < 2 + 2 * kGlyphHeight) << x << "," << y;
    }
  }
  // Without this, a DrawText that drew nothing would pass the box check.
  EXPECT_GT(lit, 0u);
  // Clipped at every edge, including negative positions.
  DrawText(&image, -7, -5, "WWWWWWWWWW", 3, {1, 2, 3});
  DrawText(&image, 35, 15, "WWWW", 3, {1, 2, 3});
}

// Half-open bounds of the matching pixels. With no match the box stays inverted, left at
// UINT32_MAX and right at 0, so look at count before trusting a width.
struct Box {
  uint32_t count = 0, left = UINT32_MAX, top = UINT32_MAX, right = 0, bottom = 0;
};

Box FindColour(const Image& image, Rgb c) {
  Box box;
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      const uint8_t* p = image.pixel(x, y);
      if (p[0] != c.r || p[1] != c.g || p[2] != c.b) continue;
      ++box.count;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

TEST(ContactSheet, TilesLandInTheirCellsRowByRowBelowTheirLabels) {
  const Rgb red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
  const Image a = MakeImage(20, 10, red), b = MakeImage(20, 10, blue), c = MakeImage(20, 10, green);
  SheetLayout layout;
  layout.columns = 2;
  // Halves both sides: a 20x10 picture becomes a 10x5 tile, hence the 50 pixels, 10 columns and 5
  // rows expected of each colour.
  layout.shrink = 2;
  const Image sheet = MakeContactSheet({{&a, "A"}, {&b, "B"}, {&c, "C"}}, layout);
  const Box ra = FindColour(sheet, red), rb = FindColour(sheet, blue),
            rc = FindColour(sheet, green);
  for (const Box& box : {ra, rb, rc}) {
    EXPECT_EQ(box.count, 50u);
    EXPECT_EQ(box.right - box.left, 10u);
    EXPECT_EQ(box.bottom - box.top, 5u);
    EXPECT_GE(box.top, 2 * kGlyphHeight);  // the label sits above
  }
  EXPECT_EQ(rb.top, ra.top);
  // ra.right is one past the last red column, so the strict comparison demands a gap of at least
  // one column between the tiles.
  EXPECT_GT(rb.left, ra.right);
  EXPECT_EQ(rc.left, ra.left);
  // With two columns the third picture wraps to a new row, which must leave room for its label
  // below the first tile.
  EXPECT_GT(rc.top, ra.bottom + 2 * kGlyphHeight);
}

}  // namespace
}  // namespace zu::tool
