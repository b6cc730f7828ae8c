#include "tool/stereo_split.h"

namespace zu::tool {

bool SplitSideBySide(const Image& both, Image* left, Image* right, std::string* error) {
  const uint32_t half = both.width / 2;
  if (half == 0) {
    *error = "too narrow to split side by side (width " + std::to_string(both.width) + ")";
    return false;
  }
  *left = Crop(both, 0, 0, half, both.height);
  *right = Crop(both, both.width - half, 0, half, both.height);
  return true;
}

bool SplitOverUnder(const Image& both, Image* top, Image* bottom, std::string* error) {
  const uint32_t half = both.height / 2;
  if (half == 0) {
    *error = "too low to split over-under (height " + std::to_string(both.height) + ")";
    return false;
  }
  *top = Crop(both, 0, 0, both.width, half);
  *bottom = Crop(both, 0, both.height - half, both.width, half);
  return true;
}

}  // namespace zu::tool
