#pragma once
// One picture holding both views: side by side (left view on the left) or over-under (left
// view on top). With an odd width or height the middle column or row belongs to neither view.
#include <string>

#include "tool/image.h"

namespace zu::tool {

bool SplitSideBySide(const Image& both, Image* left, Image* right, std::string* error);
bool SplitOverUnder(const Image& both, Image* top, Image* bottom, std::string* error);

}  // namespace zu::tool
