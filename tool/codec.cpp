// Which codec takes which picture type (tool/codec.h), on Linux and in zuvodize.exe alike.
#include "tool/codec.h"

#include "tool/jpeg_io.h"
#include "tool/png_io.h"

namespace zu::tool {

// Creates the decoder without asking it for the header; the caller does that next with ReadHeader.
std::unique_ptr<PictureDecoder> MakeDecoder(PictureKind kind, ByteSource* source) {
  switch (kind) {
    case PictureKind::kPng:
      return MakePngDecoder(source);
    case PictureKind::kJpeg:
      return MakeJpegDecoder(source);
    case PictureKind::kUnknown:
      break;
  }
  return nullptr;
}

bool EncodePicture(PictureKind kind, uint32_t width, uint32_t height, RowSource* rows, int quality,
                   ByteSink* out, std::string* error) {
  // Checked before the switch, so a refused size is reported alike for both formats and nothing
  // reaches the sink.
  if (!CheckImageSize(width, height, error)) return false;
  switch (kind) {
    case PictureKind::kPng:
      return EncodePngRows(width, height, rows, out, error);
    case PictureKind::kJpeg:
      return EncodeJpegRows(width, height, rows, quality, out, error);
    // Leaves the switch for the shared error below, so an undecided kind fails with a message.
    case PictureKind::kUnknown:
      break;
  }
  *error = "no picture type to write";
  return false;
}

}  // namespace zu::tool
