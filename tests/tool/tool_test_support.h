#pragma once
// Small pictures, encoded files, MPO assembly and a scratch folder for the tool's tests.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tool/codec.h"
#include "tool/image.h"

namespace zu::tool {

inline bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << ")";
}

}  // namespace zu::tool

namespace zu::tool::testing {

// A picture whose pixel (x, y) is colours[(x + y * width) % colours.size()].
inline Image Pattern(uint32_t width, uint32_t height, const std::vector<Rgb>& colours) {
  Image image = MakeImage(width, height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const Rgb c = colours[(x + size_t{y} * width) % colours.size()];
      uint8_t* p = image.pixel(x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  return image;
}

// A smooth picture that survives JPEG well, different for each seed.
inline Image Gradient(uint32_t width, uint32_t height, uint32_t seed) {
  Image image = MakeImage(width, height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* p = image.pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 255 / width);
      p[1] = static_cast<uint8_t>(y * 255 / height);
      p[2] = static_cast<uint8_t>(seed * 60);
    }
  }
  return image;
}

inline std::vector<uint8_t> Png(const Image& image) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(EncodePng(image, &bytes, &error)) << error;
  return bytes;
}

inline std::vector<uint8_t> Jpeg(const Image& image, int quality = 95) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(EncodeJpeg(image, quality, &bytes, &error)) << error;
  return bytes;
}

inline std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The JPEG cut halfway through its entropy-coded data, past every table.
inline std::vector<uint8_t> CutInPixels(const std::vector<uint8_t>& jpeg) {
  size_t sos = 2;
  while (sos + 1 < jpeg.size() && !(jpeg[sos] == 0xFF && jpeg[sos + 1] == 0xDA)) ++sos;
  return {jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>((sos + jpeg.size()) / 2)};
}

inline void PutBig16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// Where a segment can go after SOI and the JFIF APP0 segment that libjpeg writes.
inline size_t AfterApp0(const std::vector<uint8_t>& jpeg) {
  if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) {
    return 4 + (size_t{jpeg[4]} << 8 | jpeg[5]);
  }
  return 2;
}

inline std::vector<uint8_t> InsertSegment(std::vector<uint8_t> jpeg, uint8_t marker,
                                          const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> segment = {0xFF, marker};
  PutBig16(segment, static_cast<uint32_t>(payload.size() + 2));
  segment.insert(segment.end(), payload.begin(), payload.end());
  jpeg.insert(jpeg.begin() + static_cast<ptrdiff_t>(AfterApp0(jpeg)), segment.begin(),
              segment.end());
  return jpeg;
}

struct MpoOptions {
  bool littleEndian = true;
  bool withIndex = true;
  uint32_t secondAttribute = 0x00020002;  // a multi-frame disparity picture
  int32_t secondOffsetError = 0;          // added to the right picture's recorded offset
};

// Two JPEG pictures in one file, the first with an APP2 "MPF" index after its APP0.
inline std::vector<uint8_t> MakeMpo(const std::vector<uint8_t>& left,
                                    const std::vector<uint8_t>& right,
                                    const MpoOptions& options = {}) {
  if (!options.withIndex) {
    std::vector<uint8_t> file = left;
    file.insert(file.end(), right.begin(), right.end());
    return file;
  }
  const bool le = options.littleEndian;
  std::vector<uint8_t> index;
  const auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      const int shift = le ? 8 * i : 8 * (bytes - 1 - i);
      index.push_back(static_cast<uint8_t>(v >> shift));
    }
  };
  const auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    put(tag, 2);
    put(type, 2);
    put(count, 4);
    put(value, 4);
  };
  index = {'M', 'P', 'F', 0};
  if (le) {
    index.insert(index.end(), {'I', 'I', 0x2A, 0});
  } else {
    index.insert(index.end(), {'M', 'M', 0, 0x2A});
  }
  put(8, 4);  // the IFD follows the header
  put(3, 2);
  // MPFVersion "0100": inline UNDEFINED bytes keep their order in either byte order.
  put(0xB000, 2);
  put(7, 2);
  put(4, 4);
  index.insert(index.end(), {'0', '1', '0', '0'});
  entry(0xB001, 4, 1, 2);
  const uint32_t entriesAt = 8 + 2 + 3 * 12 + 4;
  entry(0xB002, 7, 32, entriesAt);
  put(0, 4);                       // no next IFD
  const size_t tiffInSegment = 4;  // after "MPF\0"
  // Sizes are known once the segment is: 2 (marker) + 2 (length) + payload.
  const size_t segmentSize = 4 + index.size() + 32;
  const size_t tiffInFile = AfterApp0(left) + 4 + tiffInSegment;
  const uint32_t firstSize = static_cast<uint32_t>(left.size() + segmentSize);
  put(0x20020002, 4);
  put(firstSize, 4);
  put(0, 4);
  put(0, 2);
  put(0, 2);
  put(options.secondAttribute, 4);
  put(static_cast<uint32_t>(right.size()), 4);
  put(static_cast<uint32_t>(static_cast<int64_t>(firstSize - tiffInFile) +
                            options.secondOffsetError),
      4);
  put(0, 2);
  put(0, 2);
  std::vector<uint8_t> file = InsertSegment(left, 0xE2, index);
  file.insert(file.end(), right.begin(), right.end());
  return file;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zuvodize-test-XXXXXX");
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(File(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return File(name);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zu::tool::testing
