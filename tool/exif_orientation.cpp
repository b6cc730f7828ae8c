/*
 * Looks up one tag in the first directory of an EXIF block. ExifOrientation checks the prefix,
 * byte order and magic number, then walks the entries through a TiffReader, which checks each read
 * against the block's size, so an entry count too large for the data ends in 0.
 */
#include "tool/exif_orientation.h"

#include <cstring>

namespace zu::tool {

namespace {

// A TIFF block's fields, in its byte order, never read past its end.
class TiffReader {
 public:
  TiffReader(const uint8_t* data, size_t size, bool bigEndian)
      : data_(data), size_(size), bigEndian_(bigEndian) {}

  bool Read16(size_t at, uint32_t* value) const {
    // Subtracting after the first test cannot wrap, whereas `at + 2` could for a huge offset.
    if (at > size_ || size_ - at < 2) return false;
    const uint32_t a = data_[at], b = data_[at + 1];
    *value = bigEndian_ ? a << 8 | b : b << 8 | a;
    return true;
  }
  bool Read32(size_t at, uint32_t* value) const {
    uint32_t high = 0, low = 0;
    // The half stored first is the high one only in big-endian data: 08 00 00 00 in little-endian
    // gives low 8, high 0.
    if (!Read16(at, bigEndian_ ? &high : &low) || !Read16(at + 2, bigEndian_ ? &low : &high)) {
      return false;
    }
    *value = high << 16 | low;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  bool bigEndian_;
};

constexpr uint32_t kOrientationTag = 0x0112;
constexpr uint32_t kShortType = 3;

}  // namespace

uint32_t ExifOrientation(const uint8_t* data, size_t size) {
  // Six bytes of prefix and eight of TIFF header, so the byte-order marks can be read directly
  // below.
  if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) return 0;
  const uint8_t* tiff = data + 6;
  const size_t tiffSize = size - 6;
  const bool bigEndian = tiff[0] == 'M' && tiff[1] == 'M';
  if (!bigEndian && !(tiff[0] == 'I' && tiff[1] == 'I')) return 0;
  const TiffReader reader(tiff, tiffSize, bigEndian);
  uint32_t magic = 0, directory = 0, entries = 0;
  if (!reader.Read16(2, &magic) || magic != 42 || !reader.Read32(4, &directory) ||
      !reader.Read16(directory, &entries)) {
    return 0;
  }
  for (uint32_t i = 0; i < entries; ++i) {
    // Entries of 12 bytes follow a 2-byte count: with the directory at 8, entry 1 starts at 22.
    const size_t at = size_t{directory} + 2 + size_t{i} * 12;
    uint32_t tag = 0, type = 0, value = 0;
    if (!reader.Read16(at, &tag) || !reader.Read16(at + 2, &type)) return 0;
    if (tag != kOrientationTag) continue;
    // The value follows tag (2), type (2) and count (4); a short fills the first two bytes of its
    // field in either byte order.
    return type == kShortType && reader.Read16(at + 8, &value) ? value : 0;
  }
  return 0;
}

}  // namespace zu::tool
