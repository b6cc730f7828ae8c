#include "tool/stereo_scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zu::tool {

namespace {

enum class Kind { kDisc, kBox, kRing };

// Positions and sizes in fractions of the picture's height (x as well, so shapes stay round);
// disparity in fractions of the width: positive is in front of the screen.
struct Shape {
  Kind kind;
  double cx, cy, rx, ry, inner;
  double disparity;
  Rgb colour;
};

const std::vector<Shape>& Shapes() {
  static const std::vector<Shape> shapes = {
      // Nearest first: the first hit hides everything behind it.
      {Kind::kDisc, 0.30, 0.24, 0.07, 0.07, 0, 0.045, {90, 230, 240}},
      {Kind::kDisc, 0.78, 0.36, 0.12, 0.12, 0, 0.028, {230, 40, 60}},
      {Kind::kDisc, 1.15, 0.70, 0.14, 0.14, 0, 0.016, {250, 210, 40}},
      {Kind::kRing, 1.38, 0.30, 0.13, 0.13, 0.075, 0.008, {150, 70, 220}},
      {Kind::kBox, 0.70, 0.78, 0.16, 0.12, 0, 0.0, {40, 110, 230}},
      {Kind::kBox, 1.18, 0.28, 0.20, 0.16, 0, -0.008, {40, 180, 90}},
      {Kind::kRing, 0.36, 0.62, 0.22, 0.22, 0.13, -0.022, {245, 130, 30}},
  };
  return shapes;
}

constexpr double kBackgroundDisparity = -0.01;
constexpr double kOutline = 0.012;

Rgb Scale(Rgb c, double f) {
  const auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
  return {s(c.r), s(c.g), s(c.b)};
}

// Colour of a shape at (u, v) in height units, or false where the shape is not.
bool ShapeAt(const Shape& s, double u, double v, Rgb* colour) {
  const double dx = u - s.cx, dy = v - s.cy;
  double edge = 0;  // distance inside the nearest edge
  double light = 1;
  switch (s.kind) {
    case Kind::kDisc: {
      const double r = std::sqrt(dx * dx + dy * dy);
      edge = s.rx - r;
      // Lit from the top left.
      light = 1.15 - 0.45 * std::clamp((dx + dy) / (2 * s.rx) + 0.5, 0.0, 1.0);
      break;
    }
    case Kind::kRing: {
      const double r = std::sqrt(dx * dx + dy * dy);
      edge = std::min(s.rx - r, r - s.inner);
      break;
    }
    case Kind::kBox:
      edge = std::min(s.rx - std::abs(dx), s.ry - std::abs(dy));
      light = dy < 0 ? 1.1 : 0.9;
      break;
  }
  if (edge < 0) return false;
  *colour = edge < kOutline ? Scale(s.colour, 0.35) : Scale(s.colour, light);
  return true;
}

Rgb BackgroundAt(double u, double v) {
  const double cell = 0.1;
  const int i = static_cast<int>(std::floor(u / cell));
  const int j = static_cast<int>(std::floor(v / cell));
  const double fu = u / cell - i, fv = v / cell - j;
  if (fu < 0.06 || fv < 0.06) return {70, 70, 90};
  // Columns shade from teal to rose; rows alternate light and dark.
  const double t = std::clamp(u / 1.6, 0.0, 1.0);
  const Rgb a{static_cast<uint8_t>(120 + 110 * t), 200, static_cast<uint8_t>(210 - 60 * t)};
  return ((i + j) & 1) != 0 ? a : Scale(a, 0.72);
}

Image RenderView(uint32_t width, uint32_t height, double eye) {
  Image view = MakeImage(width, height);
  const double unit = height;  // pixels per height unit
  const double widthUnits = width / unit;
  for (uint32_t y = 0; y < height; ++y) {
    const double v = (y + 0.5) / unit;
    for (uint32_t x = 0; x < width; ++x) {
      const double u = (x + 0.5) / unit;
      // Each view sees a layer shifted by half its disparity, in opposite directions.
      Rgb c = BackgroundAt(u - eye * kBackgroundDisparity * widthUnits / 2, v);
      for (const Shape& s : Shapes()) {
        if (ShapeAt(s, u - eye * s.disparity * widthUnits / 2, v, &c)) break;
      }
      uint8_t* p = view.pixel(x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  return view;
}

}  // namespace

StereoPair MakeStereoScene(uint32_t width, uint32_t height) {
  // In front of the screen the left view sees a shape further right than the right view.
  return {RenderView(width, height, +1), RenderView(width, height, -1)};
}

}  // namespace zu::tool
