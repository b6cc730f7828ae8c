#pragma once
// A 5x7 bitmap font for labels: A-Z (lower case is drawn as upper case), 0-9, space and
// - / : . , ( ) = + _ % ' # >.
#include <cstdint>
#include <string>

#include "tool/image.h"

namespace zu::tool {

constexpr uint32_t kGlyphWidth = 5;
constexpr uint32_t kGlyphHeight = 7;
constexpr uint32_t kGlyphAdvance = 6;

// Rows top first; bit 4 is the leftmost column. False for a character without a glyph.
bool Glyph(char c, uint8_t rows[kGlyphHeight]);

// Width in pixels of the text drawn at the given scale.
uint32_t TextWidth(const std::string& text, uint32_t scale);

// Draws the text with its top-left corner at (x, y), each font pixel a scale x scale block,
// clipped to the picture. A character without a glyph is drawn as a hollow box.
void DrawText(Image* image, int32_t x, int32_t y, const std::string& text, uint32_t scale,
              Rgb colour);

}  // namespace zu::tool
