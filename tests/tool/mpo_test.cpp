// MPO files: the multi-picture index in either byte order, its faults, and the fallback scan
// for files without one.
#include "tool/mpo.h"

#include "tests/tool/tool_test_support.h"

namespace zu::tool {
namespace {

using testing::Gradient;
using testing::InsertSegment;
using testing::Jpeg;
using testing::MakeMpo;
using testing::MpoOptions;

class MpoTest : public ::testing::Test {
 protected:
  const std::vector<uint8_t> left = Jpeg(Gradient(32, 24, 1));
  const std::vector<uint8_t> right = Jpeg(Gradient(32, 24, 2));

  // The right picture must be found at the end of the file, byte for byte.
  void ExpectRightAtEnd(const std::vector<uint8_t>& file, const MpoPair& pair) {
    EXPECT_EQ(pair.secondOffset, file.size() - right.size());
    EXPECT_EQ(pair.secondSize, right.size());
    EXPECT_EQ(pair.firstOffset, 0u);
  }
};

TEST_F(MpoTest, IndexInEitherByteOrderGivesBothPictures) {
  for (const bool littleEndian : {true, false}) {
    MpoOptions options;
    options.littleEndian = littleEndian;
    const std::vector<uint8_t> file = MakeMpo(left, right, options);
    MpoPair pair;
    std::string error;
    ASSERT_TRUE(SplitMpo(file.data(), file.size(), &pair, &error)) << error;
    EXPECT_TRUE(pair.fromIndex);
    EXPECT_EQ(pair.pictureCount, 2u);
    EXPECT_EQ(pair.firstSize, file.size() - right.size());
    ExpectRightAtEnd(file, pair);
  }
}

TEST_F(MpoTest, BrokenIndexIsRefusedNotGuessedAround) {
  struct Case {
    const char* name;
    MpoOptions options;
    const char* reason;
  };
  MpoOptions pastEnd, offByOne, thumbnail;
  pastEnd.secondOffsetError = 100000;
  offByOne.secondOffsetError = 1;
  thumbnail.secondAttribute = 0x00010001;  // a large preview thumbnail, not a view
  for (const Case& c : std::vector<Case>{{"offset past the end", pastEnd, "outside the file"},
                                         {"offset not at a picture", offByOne, "JPEG marker"},
                                         {"thumbnail only", thumbnail, "not a stereo pair"}}) {
    const std::vector<uint8_t> file = MakeMpo(left, right, c.options);
    MpoPair pair;
    std::string error;
    EXPECT_FALSE(SplitMpo(file.data(), file.size(), &pair, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST_F(MpoTest, WithoutIndexTheSecondPictureIsFoundPastTheFirstOnesEnd) {
  // An Exif-like APP1 holding a complete JPEG preview: a naive search for the next start
  // marker would take the preview for the right view.
  std::vector<uint8_t> preview = {'E', 'x', 'i', 'f', 0, 0};
  const std::vector<uint8_t> thumbnail = Jpeg(Gradient(8, 8, 3));
  preview.insert(preview.end(), thumbnail.begin(), thumbnail.end());
  for (const auto& first : {left, InsertSegment(left, 0xE1, preview)}) {
    MpoOptions options;
    options.withIndex = false;
    const std::vector<uint8_t> file = MakeMpo(first, right, options);
    MpoPair pair;
    std::string error;
    ASSERT_TRUE(SplitMpo(file.data(), file.size(), &pair, &error)) << error;
    EXPECT_FALSE(pair.fromIndex);
    EXPECT_EQ(pair.firstSize, first.size());
    ExpectRightAtEnd(file, pair);
  }
}

TEST_F(MpoTest, OnePictureOrNoneIsNotAPair) {
  const std::vector<uint8_t> cut(left.begin(), left.end() - 10);
  for (const auto& file : {left, cut, std::vector<uint8_t>{0x89, 'P', 'N', 'G'}}) {
    MpoPair pair;
    std::string error;
    EXPECT_FALSE(SplitMpo(file.data(), file.size(), &pair, &error));
    EXPECT_FALSE(error.empty());
  }
}

// Every prefix of an indexed file, and every byte of its index segment set to each of a few
// values: refusals or ranges inside the file, never a read outside it.
TEST_F(MpoTest, DamagedFilesGiveRangesInsideTheFileOrARefusal) {
  const std::vector<uint8_t> file = MakeMpo(left, right);
  const auto check = [](const std::vector<uint8_t>& bytes) {
    MpoPair pair;
    std::string error;
    if (SplitMpo(bytes.data(), bytes.size(), &pair, &error)) {
      EXPECT_LE(pair.firstOffset + pair.firstSize, bytes.size());
      EXPECT_LE(pair.secondOffset + pair.secondSize, bytes.size());
    }
  };
  for (size_t n = 0; n <= file.size(); ++n) check({file.begin(), file.begin() + n});
  const size_t indexStart = testing::AfterApp0(left);
  for (size_t i = indexStart; i < indexStart + 90; ++i) {
    for (const uint8_t v : std::initializer_list<uint8_t>{0x00, 0x01, 0x7F, 0xFF}) {
      std::vector<uint8_t> bytes = file;
      bytes[i] = v;
      check(bytes);
    }
  }
}

}  // namespace
}  // namespace zu::tool
