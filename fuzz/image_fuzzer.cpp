// Any bytes through the tool's picture readers: PNG or JPEG decoding and the MPO splitter give
// a picture or a clear error, never a crash, and what they give is consistent. Read in a stream
// from a file, the bytes decode as they do from memory.
#include <cstdio>
#include <string>

#include "fuzz/require.h"
#include "tool/codec.h"
#include "tool/image.h"
#include "tool/mpo.h"

namespace {

void CheckDecode(const uint8_t* data, size_t size) {
  zu::tool::Image image;
  std::string error;
  if (zu::tool::DecodeImage(data, size, &image, &error)) {
    ZU_REQUIRE(image.width > 0 && image.height > 0);
    ZU_REQUIRE(image.width <= zu::tool::kMaxImageSide && image.height <= zu::tool::kMaxImageSide);
    ZU_REQUIRE(image.rgb.size() == size_t{image.width} * image.height * 3);
  } else {
    ZU_REQUIRE(!error.empty());
  }
  const zu::tool::PictureKind kind = zu::tool::KindOfPicture(data, size);
  if (kind == zu::tool::PictureKind::kUnknown) return;
  std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  ZU_REQUIRE(file != nullptr);
  zu::tool::Image streamed;
  std::string streamError;
  const bool streamOk = zu::tool::DecodeImageFile(file, kind, &streamed, &streamError);
  std::fclose(file);
  ZU_REQUIRE(streamOk == error.empty());
  ZU_REQUIRE(streamed.rgb == image.rgb);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckDecode(data, size);
  zu::tool::MpoPair pair;
  std::string error;
  if (!zu::tool::SplitMpo(data, size, &pair, &error)) {
    ZU_REQUIRE(!error.empty());
    return 0;
  }
  ZU_REQUIRE(pair.firstOffset <= size && pair.firstSize <= size - pair.firstOffset);
  ZU_REQUIRE(pair.secondOffset <= size && pair.secondSize <= size - pair.secondOffset);
  CheckDecode(data + pair.firstOffset, pair.firstSize);
  CheckDecode(data + pair.secondOffset, pair.secondSize);
  return 0;
}
