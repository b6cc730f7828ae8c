// Whole pictures in memory through the row-by-row codec seam.
#include <new>

#include "tool/codec.h"

namespace zu::tool {

namespace {

// One adapter for both directions: decoding puts rows into the picture, encoding gets them from
// it. The picture must already have its final size, since rows are copied straight into its
// pixels, and must outlive the adapter.
class ImageRows : public RowSink, public RowSource {
 public:
  explicit ImageRows(Image* image) : image_(image) {}
  void PutRow(uint32_t y, const uint8_t* rgb) override {
    std::memcpy(image_->pixel(0, y), rgb, size_t{image_->width} * 3);
  }
  void GetRow(uint32_t y, uint8_t* rgb) override {
    std::memcpy(rgb, image_->pixel(0, y), size_t{image_->width} * 3);
  }

 private:
  Image* image_;
};

// Appends to the caller's vector, so whatever the vector held before stays in front.
class VectorByteSink : public ByteSink {
 public:
  explicit VectorByteSink(std::vector<uint8_t>* bytes) : bytes_(bytes) {}
  // Called from inside the codec libraries, which an exception must not cross.
  bool Write(const uint8_t* data, size_t size) override {
    try {
      bytes_->insert(bytes_->end(), data, data + size);
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  // Running out of memory is the one failure that Write turns into false, so a fixed text is
  // enough.
  std::string failure() const override { return "out of memory"; }

 private:
  std::vector<uint8_t>* bytes_;
};

bool Decode(PictureKind kind, ByteSource* source, Image* out, std::string* error) {
  const std::unique_ptr<PictureDecoder> decoder = MakeDecoder(kind, source);
  if (decoder == nullptr) {
    *error = "not a PNG or JPEG picture";
    return false;
  }
  // The header comes first because it supplies the size for the pixels. Rows go into a local
  // picture, so `*out` is unchanged when decoding fails.
  if (!decoder->ReadHeader(error)) return false;
  Image image = MakeImage(decoder->width(), decoder->height());
  ImageRows rows(&image);
  if (!decoder->ReadRows(&rows, error)) return false;
  *out = std::move(image);
  return true;
}

bool Encode(PictureKind kind, const Image& image, int quality, std::vector<uint8_t>* out,
            std::string* error) {
  // Refuses an empty or oversized picture before `*out` is cleared.
  if (!CheckImageSize(image.width, image.height, error)) return false;
  out->clear();
  // The cast serves the shared adapter only: EncodePicture gets it as a RowSource, whose GetRow
  // just reads the pixels.
  ImageRows rows(const_cast<Image*>(&image));
  VectorByteSink sink(out);
  if (EncodePicture(kind, image.width, image.height, &rows, quality, &sink, error)) return true;
  // Drops the bytes of a partly encoded picture, so a failure here leaves `*out` empty.
  out->clear();
  return false;
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, Image* out, std::string* error) {
  // Checked before the kind is looked up, so that an empty file gets its own message.
  if (size == 0) {
    *error = "empty file";
    return false;
  }
  MemoryByteSource source(data, size);
  return Decode(KindOfPicture(data, size), &source, out, error);
}

bool EncodePng(const Image& image, std::vector<uint8_t>* out, std::string* error) {
  return Encode(PictureKind::kPng, image, 0, out, error);
}

bool EncodeJpeg(const Image& image, int quality, std::vector<uint8_t>* out, std::string* error) {
  return Encode(PictureKind::kJpeg, image, quality, out, error);
}

}  // namespace zu::tool
