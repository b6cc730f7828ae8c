// Any bytes through compose's own input path: the file opened and its header read by
// StereoInput, the views' surfaces set aside (their memory zero and untouched until rows
// arrive), the picture decoded row by row into them, as two pictures, side by side, over-under
// or as an MPO file; a picture or a one-line error naming the file, never a crash. A file given
// as both views decodes alike twice, and as it does from memory.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/require.h"
#include "platform/portable/memory_surface.h"
#include "tool/codec.h"
#include "tool/image.h"
#include "tool/stereo_input.h"
#include "tool/stereo_split.h"
#include "tool/surface_pixels.h"

namespace {

using zu::platform::MemorySurface;
using zu::tool::PairSource;

// Decoding costs time in proportion to the picture, whatever the file's size: larger views are
// opened (their headers read and checked) but not decoded, so that an execution stays short.
constexpr uint64_t kMaxDecodedPixels = uint64_t{1} << 22;

// The file that each input is written to, in a folder of its own, removed at exit.
class InputFolder {
 public:
  InputFolder() {
    char folder[] = "/tmp/zu_image_fuzzer.XXXXXX";
    ZU_REQUIRE(mkdtemp(folder) != nullptr);
    folder_ = folder;
    path_ = folder_ + "/picture";
  }
  ~InputFolder() {
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

const std::string& InputPath() {
  static const InputFolder folder;
  return folder.path();
}

bool SameRows(MemorySurface& a, MemorySurface& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  const size_t bytes = size_t{a.width()} * a.bytesPerPixel();
  for (uint32_t y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.row(y), b.row(y), bytes) != 0) return false;
  }
  return true;
}

// The bytes from memory into a surface of the first view's size, as compose decodes an MPO
// file's pictures.
void CheckFromMemory(const uint8_t* data, size_t size, zu::platform::MemorySurfaceFormat format,
                     bool streamedOk, MemorySurface& streamed) {
  zu::tool::MemoryByteSource source(data, size);
  const auto decoder = zu::tool::MakeDecoder(zu::tool::KindOfPicture(data, size), &source);
  ZU_REQUIRE(decoder != nullptr);
  std::string error;
  ZU_REQUIRE(decoder->ReadHeader(&error));
  ZU_REQUIRE(decoder->width() == streamed.width() && decoder->height() == streamed.height());
  MemorySurface surface(decoder->width(), decoder->height(), format);
  zu::tool::SplitRows rows(zu::tool::Split::kNone, decoder->width(), decoder->height(), &surface,
                           nullptr);
  const bool ok = decoder->ReadRows(&rows, &error);
  ZU_REQUIRE(ok == streamedOk);
  ZU_REQUIRE(ok ? error.empty() : !error.empty());
  if (ok) ZU_REQUIRE(SameRows(surface, streamed));
}

void Compose(const uint8_t* data, size_t size, PairSource source) {
  const std::string& path = InputPath();
  zu::tool::StereoInput input;
  std::string error;
  const std::vector<std::string> files = source == PairSource::kTwoFiles
                                             ? std::vector<std::string>{path, path}
                                             : std::vector<std::string>{path};
  if (!input.Open(source, files, &error)) {
    ZU_REQUIRE(error.rfind(path + ": ", 0) == 0 && error.size() > path.size() + 2);
    ZU_REQUIRE(error.find('\n') == std::string::npos);
    return;
  }
  const zu::tool::ViewSize views[2] = {input.left(), input.right()};
  for (const zu::tool::ViewSize& view : views) {
    ZU_REQUIRE(view.width > 0 && view.height > 0);
    ZU_REQUIRE(view.width <= zu::tool::kMaxImageSide && view.height <= zu::tool::kMaxImageSide);
    ZU_REQUIRE(uint64_t{view.width} * view.height <= zu::tool::kMaxImagePixels);
    if (uint64_t{view.width} * view.height > kMaxDecodedPixels) return;
  }
  // Every surface format in turn, picked by the input's size.
  static constexpr uint32_t kBits[] = {15, 16, 24, 32};
  zu::platform::MemorySurfaceFormat format{};
  ZU_REQUIRE(zu::tool::SurfaceFormatForBits(kBits[size % 4], &format));
  MemorySurface first(views[0].width, views[0].height, format);
  MemorySurface second(views[1].width, views[1].height, format);
  const bool ok = input.Decode(&first, &second, &error);
  ZU_REQUIRE(ok ? error.empty() : error.rfind(path + ": ", 0) == 0);
  ZU_REQUIRE(error.find('\n') == std::string::npos);
  if (source != PairSource::kTwoFiles) return;
  if (ok) ZU_REQUIRE(SameRows(first, second));
  CheckFromMemory(data, size, format, ok, first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(InputPath().c_str(), "wb");
  ZU_REQUIRE(file != nullptr);
  ZU_REQUIRE(size == 0 || std::fwrite(data, 1, size, file) == size);
  ZU_REQUIRE(std::fclose(file) == 0);
  static constexpr PairSource kSplits[] = {PairSource::kTwoFiles, PairSource::kSideBySide,
                                           PairSource::kOverUnder};
  Compose(data, size, kSplits[size % 3]);
  if (zu::tool::KindOfPicture(data, size) == zu::tool::PictureKind::kJpeg) {
    Compose(data, size, PairSource::kMpo);
  }
  return 0;
}
