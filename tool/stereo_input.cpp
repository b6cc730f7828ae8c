#include "tool/stereo_input.h"

#include "tool/codec.h"
#include "tool/file_io.h"
#include "tool/mpo.h"
#include "tool/stereo_split.h"

namespace zu::tool {

namespace {

bool Fail(const std::string& file, const std::string& problem, std::string* error) {
  *error = file + ": " + problem;
  return false;
}

// Decoded in a stream, so that only the picture's own bytes are read; where the file cannot be
// had from its start again (a pipe on Windows), it is read whole first.
bool LoadPicture(const std::string& file, Image* image, std::string* error) {
  InputFile input;
  std::string problem;
  if (!input.Open(file, &problem)) return Fail(file, problem, error);
  const PictureKind kind = KindOfPicture(input.head(), input.headSize());
  if (kind == PictureKind::kUnknown) return Fail(file, "not a PNG or JPEG picture", error);
  bool ok = false;
  if (std::FILE* stream = input.StreamFromStart()) {
    ok = DecodeImageFile(stream, kind, image, &problem);
  } else {
    std::vector<uint8_t> bytes;
    ok =
        input.ReadAll(&bytes, &problem) && DecodeImage(bytes.data(), bytes.size(), image, &problem);
  }
  return ok || Fail(file, problem, error);
}

bool LoadMpo(const std::string& file, LoadedPair* out, std::string* error) {
  InputFile input;
  std::string problem;
  if (!input.Open(file, &problem)) return Fail(file, problem, error);
  if (KindOfPicture(input.head(), input.headSize()) != PictureKind::kJpeg) {
    return Fail(file,
                "one picture that is not an MPO file: give a second picture, or --sbs or --ou "
                "to split this one",
                error);
  }
  std::vector<uint8_t> bytes;
  if (!input.ReadAll(&bytes, &problem)) return Fail(file, problem, error);
  MpoPair pair;
  if (!SplitMpo(bytes.data(), bytes.size(), &pair, &problem)) return Fail(file, problem, error);
  if (!DecodeImage(bytes.data() + pair.firstOffset, pair.firstSize, &out->left, &problem)) {
    return Fail(file, "left picture: " + problem, error);
  }
  if (!DecodeImage(bytes.data() + pair.secondOffset, pair.secondSize, &out->right, &problem)) {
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
