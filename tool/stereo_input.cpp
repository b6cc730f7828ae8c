/*
 * Opens the picture or pictures of a stereo pair, takes the size of each view from their headers,
 * and later decodes the pixels into two surfaces. Open picks a path by PairSource and leaves
 * decoders in pictures_ and sizes in views_. Decode carries on with those same decoders, so it
 * needs an Open that returned true. The decoders read from files_ or, for MPO, from mpoPictures_;
 * both are declared before pictures_ and so outlive the decoders on destruction.
 */
#include "tool/stereo_input.h"

#include "tool/mpo.h"

namespace zu::tool {

namespace {
// The result is always false, so a caller can set the message and return in one statement.
bool Fail(const std::string& file, const std::string& problem, std::string* error) {
  *error = DisplayName(file, false) + ": " + problem;
  return false;
}
}  // namespace

// A picture that asks to be turned or mirrored is composed as stored all the same: turned, a
// stereo pair would no longer be side by side.
void StereoInput::NoteOrientation(const Picture& picture) {
  const uint32_t orientation = picture.decoder->orientation();
  // In EXIF 1 means upright and values outside 1 to 8 have no meaning, so 6 gets a note while 0, 1
  // and 9 do not.
  if (orientation < 2 || orientation > 8) return;
  notes_.push_back(picture.name + ": its EXIF orientation (" + std::to_string(orientation) +
                   ") asks for it to be turned or mirrored; composed as stored");
}

bool StereoInput::OpenPicture(size_t index, const std::string& file, std::string* error) {
  InputFile& input = files_[index];
  std::string problem;
  if (!input.Open(file, &problem)) return Fail(file, problem, error);
  // The kind is judged from the file's first bytes, so a misleading file extension does not
  // matter.
  const PictureKind kind = KindOfPicture(input.head(), input.headSize());
  if (kind == PictureKind::kUnknown) return Fail(file, "not a PNG or JPEG picture", error);
  Picture& picture = pictures_[index];
  picture.name = DisplayName(file, false);
  picture.decoder = MakeDecoder(kind, &input);
  if (!picture.decoder->ReadHeader(&problem)) return Fail(file, problem, error);
  NoteOrientation(picture);
  return true;
}

bool StereoInput::OpenMpo(const std::string& file, std::string* error) {
  InputFile& input = files_[0];
  std::string problem;
  if (!input.Open(file, &problem)) return Fail(file, problem, error);
  // An MPO file begins as an ordinary JPEG picture, so this check can only turn away other kinds;
  // finding the second picture is left to SplitMpo.
  if (KindOfPicture(input.head(), input.headSize()) != PictureKind::kJpeg) {
    return Fail(file,
                "one picture that is not an MPO file: give a second picture, or --sbs or --ou "
                "to split this one",
                error);
  }
  if (!input.ReadAll(&mpoBytes_, &problem)) return Fail(file, problem, error);
  MpoPair pair;
  if (!SplitMpo(mpoBytes_.data(), mpoBytes_.size(), &pair, &problem)) {
    return Fail(file, problem, error);
  }
  const size_t offsets[2] = {pair.firstOffset, pair.secondOffset};
  const size_t sizes[2] = {pair.firstSize, pair.secondSize};
  const char* names[2] = {"left picture", "right picture"};
  for (size_t i = 0; i < 2; ++i) {
    // Each decoder gets just its own byte range and goes on reading it in Decode, so the source is
    // held in a member, not in a local.
    mpoPictures_[i] = std::make_unique<MemoryByteSource>(mpoBytes_.data() + offsets[i], sizes[i]);
    pictures_[i].name = DisplayName(file, false) + ": " + names[i];
    pictures_[i].decoder = MakeDecoder(PictureKind::kJpeg, mpoPictures_[i].get());
    if (!pictures_[i].decoder->ReadHeader(&problem)) {
      return Fail(file, std::string(names[i]) + ": " + problem, error);
    }
    NoteOrientation(pictures_[i]);
  }
  if (!pair.fromIndex) {
    notes_.push_back(DisplayName(file, false) +
                     ": no MP index; took the first JPEG picture that follows the first "
                     "one's end as the right view");
  }
  return true;
}

bool StereoInput::Open(PairSource source, const std::vector<std::string>& files,
                       std::string* error) {
  source_ = source;
  // Both pictures would have to come out of one stream; a single "-" among the two names passes.
  if (files.size() == 2 && files[0] == "-" && files[1] == "-") {
    *error = "standard input can give only one of the pictures";
    return false;
  }
  switch (source) {
    case PairSource::kTwoFiles:
      pictureCount_ = 2;
      // The second file is not opened once the first has failed. With fewer than two names at()
      // throws std::out_of_range.
      if (!OpenPicture(0, files.at(0), error) || !OpenPicture(1, files.at(1), error)) {
        return false;
      }
      views_[0] = {pictures_[0].decoder->width(), pictures_[0].decoder->height()};
      views_[1] = {pictures_[1].decoder->width(), pictures_[1].decoder->height()};
      return true;
    case PairSource::kSideBySide:
    case PairSource::kOverUnder: {
      pictureCount_ = 1;
      if (!OpenPicture(0, files.at(0), error)) return false;
      std::string problem;
      const Split split =
          source == PairSource::kSideBySide ? Split::kSideBySide : Split::kOverUnder;
      // Side by side, a 2001 x 1000 picture gives two views of 1000 x 1000, the middle column
      // being dropped; a picture 1 pixel wide is refused.
      if (!SplitViewSize(split, pictures_[0].decoder->width(), pictures_[0].decoder->height(),
                         &views_[0], &problem)) {
        return Fail(files.at(0), problem, error);
      }
      views_[1] = views_[0];
      return true;
    }
    case PairSource::kMpo:
      pictureCount_ = 2;
      if (!OpenMpo(files.at(0), error)) return false;
      views_[0] = {pictures_[0].decoder->width(), pictures_[0].decoder->height()};
      views_[1] = {pictures_[1].decoder->width(), pictures_[1].decoder->height()};
      return true;
  }
  // Reached only when source holds a value that is none of the enumerators.
  return false;
}

bool StereoInput::Decode(platform::MemorySurface* first, platform::MemorySurface* second,
                         std::string* error) {
  std::string problem;
  // One picture holds both views, so it is decoded once and SplitRows deals each row out to the
  // two surfaces.
  if (pictureCount_ == 1) {
    PictureDecoder& decoder = *pictures_[0].decoder;
    SplitRows rows(source_ == PairSource::kSideBySide ? Split::kSideBySide : Split::kOverUnder,
                   decoder.width(), decoder.height(), first, second);
    if (decoder.ReadRows(&rows, &problem)) return true;
    *error = pictures_[0].name + ": " + problem;
    return false;
  }
  platform::MemorySurface* surfaces[2] = {first, second};
  for (size_t i = 0; i < 2; ++i) {
    PictureDecoder& decoder = *pictures_[i].decoder;
    // With kNone the whole picture goes to one surface, so there is no second one to pass.
    SplitRows rows(Split::kNone, decoder.width(), decoder.height(), surfaces[i], nullptr);
    if (!decoder.ReadRows(&rows, &problem)) {
      *error = pictures_[i].name + ": " + problem;
      // The surfaces may be partly filled by now: when the second picture fails, the first has
      // already been decoded.
      return false;
    }
  }
  return true;
}

}  // namespace zu::tool
