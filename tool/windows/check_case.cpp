/*
 * Runs one composition of an already initialised slot over two surfaces in two frames and gathers
 * what went wrong in a CaseResult. In each frame both surfaces are filled with random pixels that
 * are also kept in memory, the driver composes, and the surfaces are read back and compared with
 * what the model computes from the kept copies. Frame 0 takes the whole surfaces, frame 1 a
 * rectangle in each. The slot is de-initialised at the end even when a lock failed on the way.
 */
#include "tool/windows/check_case.h"

#include <cstdio>
#include <random>
#include <vector>

namespace zu::tool {

namespace {

// Odd sizes, different for the two surfaces, so that rows are unaligned, widths odd and the
// area the smaller of the two.
constexpr uint32_t kWidth[2] = {67, 70};
constexpr uint32_t kHeight[2] = {21, 24};
// Rectangles for ZRV_DDPreDisplayRect: at other places in each surface, of different sizes.
constexpr RECT kRect[2] = {{3, 2, 48, 17}, {6, 5, 53, 23}};

// A surface's pixels row after row without padding, unlike the locked surface, whose rows are
// reached through lock.row(). At width 67, pixel (3, 2) is values[2 * 67 + 3], which is
// values[137].
struct Pixels {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> values;
  uint32_t& at(uint32_t x, uint32_t y) { return values[size_t{y} * width + x]; }
  uint32_t at(uint32_t x, uint32_t y) const { return values[size_t{y} * width + x]; }
};

bool Fill(IDirectDrawSurface7* surface, uint32_t index, uint32_t code, std::mt19937* random,
          Pixels* out) {
  const uint32_t bytes = (code + 7) / 8;
  // Codes 15 and 16 both give 2 bytes and the mask 0xFFFF, so at 15 bits the unused top bit is
  // random too. Four bytes are a case of their own because shifting a 32-bit value by 32 is
  // undefined.
  const uint32_t mask = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
  out->width = kWidth[index];
  out->height = kHeight[index];
  out->values.resize(size_t{out->width} * out->height);
  SurfaceLock lock(surface);
  if (!lock.ok()) return false;
  for (uint32_t y = 0; y < out->height; ++y) {
    for (uint32_t x = 0; x < out->width; ++x) {
      out->at(x, y) = (*random)() & mask;
      WritePixel(lock.row(y), x, bytes, out->at(x, y));
    }
  }
  return true;
}

// Overwrites `pixels` in place and takes the size from it, so the caller must pass one that
// already has the surface's width and height.
bool Read(IDirectDrawSurface7* surface, uint32_t code, Pixels* pixels) {
  SurfaceLock lock(surface);
  if (!lock.ok()) return false;
  for (uint32_t y = 0; y < pixels->height; ++y) {
    for (uint32_t x = 0; x < pixels->width; ++x) {
      pixels->at(x, y) = ReadPixel(lock.row(y), x, (code + 7) / 8);
    }
  }
  return true;
}

// Counts the pixels of `actual` that differ from `expected`; the first of them is described in
// *first unless it already holds an earlier one.
uint64_t CountDifferences(const Pixels& expected, const Pixels& actual, const char* where,
                          std::string* first) {
  uint64_t wrong = 0;
  for (uint32_t y = 0; y < expected.height; ++y) {
    for (uint32_t x = 0; x < expected.width; ++x) {
      if (expected.at(x, y) == actual.at(x, y)) continue;
      // The increment stands on the left of && so that every difference is counted, even when
      // `first` is already taken.
      if (wrong++ == 0 && first->empty()) {
        char text[160];
        std::snprintf(text, sizeof text, "first at (%u, %u) of the %s: 0x%X, the model says 0x%X",
                      x, y, where, actual.at(x, y), expected.at(x, y));
        *first = text;
      }
    }
  }
  return wrong;
}

Rectangle RectangleOf(const RECT& r) {
  return {static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
          static_cast<int32_t>(r.bottom)};
}

// The first surface as the model says the frame leaves it.
Pixels Expected(const Pixels& first, const Pixels& second, const RECT& firstRect,
                const RECT& secondRect, const SlotSettings& composition, uint32_t code) {
  Pixels out = first;
  // A refused frame must leave the surface as it was filled, so the unchanged copy is the
  // expectation.
  if (model::ExpectedFrameStatus(composition, code) != RESULT_OK) return out;
  const model::ModelArea area = model::CommonArea(RectangleOf(firstRect), RectangleOf(secondRect));
  for (int32_t y = 0; y < area.height; ++y) {
    for (int32_t x = 0; x < area.width; ++x) {
      // For the rectangles of frame 1, x = 0 and y = 0 pair (3, 2) of the first surface with (6,
      // 5) of the second. The reference still holds the first view's pixel when the model reads
      // it, and each pixel is visited once.
      uint32_t& pixel = out.at(static_cast<uint32_t>(firstRect.left + x),
                               static_cast<uint32_t>(firstRect.top + y));
      pixel = model::ComposedPixel(code, composition, pixel,
                                   second.at(static_cast<uint32_t>(secondRect.left + x),
                                             static_cast<uint32_t>(secondRect.top + y)));
    }
  }
  return out;
}

RECT Whole(const Pixels& p) {
  return {0, 0, static_cast<LONG>(p.width), static_cast<LONG>(p.height)};
}

}  // namespace

CheckSurfaces::CheckSurfaces(IDirectDraw7* dd, MemoryKind kind, uint32_t code)
    : first_(dd, kind, kWidth[0], kHeight[0], code),
      second_(dd, kind, kWidth[1], kHeight[1], code) {}

CaseResult RunCheckCase(const DriverLibrary& driver, uint32_t slot, const CheckSurfaces& surfaces,
                        const SlotSettings& composition, uint32_t seed) {
  CaseResult result;
  const uint32_t code = surfaces.code();
  const uint32_t expectedStatus = model::ExpectedFrameStatus(composition, code);
  std::mt19937 random(seed);
  // Keeps the first unexpected answer only; a later one does not replace it, and the run goes on.
  const auto answer = [&](const char* hook, uint32_t status, uint32_t expected) {
    if (status != expected && result.failedHook.empty()) {
      result.failedHook = hook;
      result.status = status;
    }
  };
  for (int frame = 0; frame < 2 && result.problem.empty(); ++frame) {
    Pixels first, second;
    if (!Fill(surfaces.surface(0), 0, code, &random, &first) ||
        !Fill(surfaces.surface(1), 1, code, &random, &second)) {
      result.problem = "a surface could not be locked to fill it";
      break;
    }
    RECT rects[2] = {Whole(first), Whole(second)};
    if (frame == 0) {
      answer("ZRV_DDPreDisplay", driver.PreDisplay(slot, surfaces.first(0), surfaces.first(1)),
             expectedStatus);
    } else {
      rects[0] = kRect[0];
      rects[1] = kRect[1];
      answer(
          "ZRV_DDPreDisplayRect",
          driver.PreDisplayRect(slot, surfaces.first(0), &rects[0], surfaces.first(1), &rects[1]),
          expectedStatus);
    }
    const Pixels expected = Expected(first, second, rects[0], rects[1], composition, code);
    // The copies give Read its sizes; the values in them are overwritten.
    Pixels firstAfter = first, secondAfter = second;
    if (!Read(surfaces.surface(0), code, &firstAfter) ||
        !Read(surfaces.surface(1), code, &secondAfter)) {
      result.problem = "a surface could not be locked after the frame (left locked?)";
      break;
    }
    const std::string hook = frame == 0 ? "ZRV_DDPreDisplay" : "ZRV_DDPreDisplayRect";
    result.wrongPixels += CountDifferences(
        expected, firstAfter, ("first surface after " + hook).c_str(), &result.firstWrong);
    // The second surface is compared with its own fill, since a frame may write to the first
    // surface only.
    result.wrongPixels += CountDifferences(
        second, secondAfter, ("second surface after " + hook).c_str(), &result.firstWrong);
  }
  // Reached from both breaks as well, so that the next composition can initialise the same slot
  // again.
  answer("ZRV_DDPreDeinitialize", driver.PreDeinitialize(slot), 0);
  return result;
}

}  // namespace zu::tool
