#pragma once
// The two views of a stereo pair from the files named on the command line, in two steps: Open
// reads the headers, so that the views' sizes are known before any pixel memory is set aside;
// Decode then decodes the pictures row by row straight into the views' surfaces.
#include <memory>
#include <string>
#include <vector>

#include "platform/portable/memory_surface.h"
#include "tool/codec.h"
#include "tool/file_io.h"
#include "tool/stereo_split.h"

namespace zu::tool {

enum class PairSource {
  kTwoFiles,    // left and right picture, PNG or JPEG each
  kSideBySide,  // one picture, left view on the left
  kOverUnder,   // one picture, left view on top
  kMpo,         // one stereo-camera MPO file
};

class StereoInput {
 public:
  // "-" is standard input, for at most one of the files. On failure *error is
  // "<file>: <problem>".
  bool Open(PairSource source, const std::vector<std::string>& files, std::string* error);

  ViewSize left() const { return views_[0]; }
  ViewSize right() const { return views_[1]; }
  // Things worth telling, e.g. an MPO file without its index.
  const std::vector<std::string>& notes() const { return notes_; }

  // The surfaces have the sizes of left() and right().
  bool Decode(platform::MemorySurface* first, platform::MemorySurface* second, std::string* error);

 private:
  struct Picture {
    std::string name;
    std::unique_ptr<PictureDecoder> decoder;
  };
  bool OpenPicture(size_t index, const std::string& file, std::string* error);
  void NoteOrientation(const Picture& picture);
  bool OpenMpo(const std::string& file, std::string* error);

  PairSource source_ = PairSource::kTwoFiles;
  InputFile files_[2];
  std::vector<uint8_t> mpoBytes_;  // an MPO file is read whole to find its pictures
  std::unique_ptr<MemoryByteSource> mpoPictures_[2];
  Picture pictures_[2];
  size_t pictureCount_ = 0;
  ViewSize views_[2];
  std::vector<std::string> notes_;
};

}  // namespace zu::tool
