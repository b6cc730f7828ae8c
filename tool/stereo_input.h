#pragma once
// The two views of a stereo pair from the files named on the command line.
#include <string>
#include <vector>

#include "tool/image.h"

namespace zu::tool {

enum class PairSource {
  kTwoFiles,    // left and right picture, PNG or JPEG each
  kSideBySide,  // one picture, left view on the left
  kOverUnder,   // one picture, left view on top
  kMpo,         // one stereo-camera MPO file
};

struct LoadedPair {
  Image left;
  Image right;
  std::vector<std::string> notes;  // things worth telling, e.g. an MPO without its index
};

// On failure *error is "<file>: <problem>".
bool LoadStereoPair(PairSource source, const std::vector<std::string>& files, LoadedPair* out,
                    std::string* error);

}  // namespace zu::tool
