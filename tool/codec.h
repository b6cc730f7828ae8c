#pragma once
// The picture codecs, the same on Linux and in zuvodize.exe: libpng (tool/png_io.cpp) and
// libjpeg-turbo (tool/jpeg_io.cpp), told apart by tool/codec.cpp. Pictures move row by row, so
// that a caller can decode straight into its own memory and encode from it without a copy of the
// whole picture. No function keeps state between calls or aborts; errors come back as false with
// a one-line reason.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tool/image.h"

namespace zu::tool {

enum class PictureKind { kUnknown, kPng, kJpeg };

// Told by the first bytes of the file (8 are enough), not by its name.
PictureKind KindOfPicture(const uint8_t* data, size_t size);

// Bytes read in a stream from the picture's first byte.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes; fewer only at the end of the bytes or when reading failed.
  virtual size_t Read(uint8_t* buffer, size_t size) = 0;
  // Empty, or why reading stopped early (a read error, a limit); a decoder reports it instead of
  // the damage that the missing bytes seem to show.
  virtual std::string failure() const { return ""; }
};

class MemoryByteSource : public ByteSource {
 public:
  MemoryByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Read(uint8_t* buffer, size_t size) override {
    const size_t n = size < size_ - position_ ? size : size_ - position_;
    if (n != 0) std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return n;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// Where encoded bytes go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool Write(const uint8_t* data, size_t size) = 0;
  // Why the last Write failed, for the message.
  virtual std::string failure() const { return "cannot write"; }
};

// Rows of 8-bit RGB, three bytes per pixel, as a decoder gives them.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void PutRow(uint32_t y, const uint8_t* rgb) = 0;
  // Row y as put so far (zero before): an interlaced PNG fills its rows in over seven passes.
  virtual void GetRow(uint32_t y, uint8_t* rgb) = 0;
};

// Rows of 8-bit RGB as an encoder asks for them, top first.
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual void GetRow(uint32_t y, uint8_t* rgb) = 0;
};

// A picture decoded in two steps: the header, so that the size is known (and checked against
// the limits) before any memory is set aside for the pixels; then the rows, each handed on as it
// is decoded. Alpha is dropped, 16-bit samples scaled, grey and palette pictures expanded; CMYK
// JPEGs are converted as Adobe writes them (inverted). A JPEG ends at its first picture's end, so
// the bytes of an MPO file decode as its first picture.
class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  virtual bool ReadHeader(std::string* error) = 0;
  // After ReadHeader.
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  // The EXIF orientation a JPEG asks for (tool/exif_orientation.h); 0 where it names none.
  uint32_t orientation() const { return orientation_; }
  virtual bool ReadRows(RowSink* rows, std::string* error) = 0;

 protected:
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t orientation_ = 0;
};

// Null for kUnknown. The source must outlive the decoder.
std::unique_ptr<PictureDecoder> MakeDecoder(PictureKind kind, ByteSource* source);

constexpr int kDefaultJpegQuality = 92;

// PNG (quality unused) or JPEG with full chroma (4:4:4) at quality 1 to 100. The size must pass
// CheckImageSize.
bool EncodePicture(PictureKind kind, uint32_t width, uint32_t height, RowSource* rows, int quality,
                   ByteSink* out, std::string* error);

// Whole pictures in memory, on top of the above (tool/image_codec.cpp).
bool DecodeImage(const uint8_t* data, size_t size, Image* out, std::string* error);
bool EncodePng(const Image& image, std::vector<uint8_t>* out, std::string* error);
bool EncodeJpeg(const Image& image, int quality, std::vector<uint8_t>* out, std::string* error);

}  // namespace zu::tool
