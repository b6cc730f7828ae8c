/*
 * Draws one frame of a stereo test picture into two images the caller has already sized. Both are
 * cleared first, then each gets its own word, and last the same bar and hint are drawn into both.
 * Sizes and positions are fractions of the view, and only the bar depends on the frame number, so
 * a frame can be drawn again or out of order with the same result.
 */
#include "tool/windows/pattern_views.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "tool/bitmap_font.h"

namespace zu::tool {

namespace {

constexpr Rgb kBackground = {40, 40, 40};
constexpr Rgb kWord = {255, 255, 255};
constexpr Rgb kBar = {200, 200, 200};
constexpr Rgb kHint = {160, 160, 160};

void Fill(Image* image, Rgb colour) {
  for (size_t i = 0; i < image->rgb.size(); i += 3) {
    image->rgb[i] = colour.r, image->rgb[i + 1] = colour.g, image->rgb[i + 2] = colour.b;
  }
}

void FillRect(Image* image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Rgb colour) {
  // Clipping makes the far edges exclusive and lets a rectangle start or end outside the image;
  // one wholly outside draws nothing.
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, static_cast<int32_t>(image->width));
  y1 = std::min(y1, static_cast<int32_t>(image->height));
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) {
      uint8_t* p = image->pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      p[0] = colour.r, p[1] = colour.g, p[2] = colour.b;
    }
  }
}

// The same in both views: at the screen's depth.
void DrawShared(uint32_t frame, Image* view) {
  const int32_t w = static_cast<int32_t>(view->width), h = static_cast<int32_t>(view->height);
  const int32_t barWidth = std::max(w / 40, 4);
  const int32_t travel = w + barWidth;
  // The bar enters from beyond the left edge and leaves past the right one before it starts again.
  // At width 640 it is 16 wide and moves 4 a frame over a travel of 656, so x is -16 at frame 0
  // and again at frame 164.
  const int32_t x = static_cast<int32_t>((frame * static_cast<uint32_t>(std::max(w / 160, 2))) %
                                         static_cast<uint32_t>(travel)) -
                    barWidth;
  FillRect(view, x, h * 11 / 20, x + barWidth, h * 16 / 20, kBar);
  const uint32_t scale = std::max(1u, view->width / 320);
  const std::string hint = "CLOSE ONE EYE: IT SHOULD READ ITS OWN WORD ONLY";
  const int32_t hintX = (w - static_cast<int32_t>(TextWidth(hint, scale))) / 2;
  DrawText(view, hintX, h * 17 / 20, hint, scale, kHint);
}

}  // namespace

void DrawPattern(uint32_t frame, Image* left, Image* right) {
  Fill(left, kBackground);
  Fill(right, kBackground);
  const uint32_t scale = std::max(1u, left->width / 64);
  const int32_t w = static_cast<int32_t>(left->width);
  const int32_t y = static_cast<int32_t>(left->height / 6);
  const int32_t margin = w / 16;
  DrawText(left, margin, y, "LEFT", scale, kWord);
  // Set from the right edge by its measured width: in a 640-wide view the margin is 40, so the
  // word ends at 600.
  DrawText(right, w - margin - static_cast<int32_t>(TextWidth("RIGHT", scale)), y, "RIGHT", scale,
           kWord);
  DrawShared(frame, left);
  DrawShared(frame, right);
}

}  // namespace zu::tool
