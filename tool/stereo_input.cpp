#include "tool/stereo_input.h"

#include "tool/decode_image.h"
#include "tool/file_io.h"
#include "tool/jpeg_io.h"
#include "tool/mpo.h"
#include "tool/stereo_split.h"

namespace zu::tool {

namespace {

bool Fail(const std::string& file, const std::string& problem, std::string* error) {
  *error = file + ": " + problem;
  return false;
}

bool LoadPicture(const std::string& file, Image* image, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string problem;
  if (!ReadFileBytes(file, &bytes, &problem) ||
      !DecodeImage(bytes.data(), bytes.size(), image, &problem)) {
    return Fail(file, problem, error);
  }
  return true;
}

bool LoadMpo(const std::string& file, LoadedPair* out, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string problem;
  if (!ReadFileBytes(file, &bytes, &problem)) return Fail(file, problem, error);
  if (bytes.empty()) return Fail(file, "empty file", error);
  if (!IsJpeg(bytes.data(), bytes.size())) {
    return Fail(file,
                "one picture that is not an MPO file: give a second picture, or --sbs or --ou "
                "to split this one",
                error);
  }
  MpoPair pair;
  if (!SplitMpo(bytes.data(), bytes.size(), &pair, &problem)) return Fail(file, problem, error);
  if (!DecodeJpeg(bytes.data() + pair.firstOffset, pair.firstSize, &out->left, &problem)) {
    return Fail(file, "left picture: " + problem, error);
  }
  if (!DecodeJpeg(bytes.data() + pair.secondOffset, pair.secondSize, &out->right, &problem)) {
    return Fail(file, "right picture: " + problem, error);
  }
  if (!pair.fromIndex) {
    out->notes.push_back(file +
                         ": no MP index; took the first JPEG picture that follows the first "
                         "one's end as the right view");
  }
  return true;
}

}  // namespace

bool LoadStereoPair(PairSource source, const std::vector<std::string>& files, LoadedPair* out,
                    std::string* error) {
  switch (source) {
    case PairSource::kTwoFiles:
      return LoadPicture(files.at(0), &out->left, error) &&
             LoadPicture(files.at(1), &out->right, error);
    case PairSource::kSideBySide:
    case PairSource::kOverUnder: {
      Image both;
      std::string problem;
      if (!LoadPicture(files.at(0), &both, error)) return false;
      const bool split = source == PairSource::kSideBySide
                             ? SplitSideBySide(both, &out->left, &out->right, &problem)
                             : SplitOverUnder(both, &out->left, &out->right, &problem);
      return split || Fail(files.at(0), problem, error);
    }
    case PairSource::kMpo:
      return LoadMpo(files.at(0), out, error);
  }
  return false;
}

}  // namespace zu::tool
