/*
 * Feeds rows of raw samples through libjpeg into a memory buffer and returns the finished file as
 * a vector. The calls keep the order libjpeg needs: image description, defaults, quality and
 * scans, then start, rows and finish.
 */
#include "tests/tool/raw_jpeg.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <cstdlib>

namespace zu::tool::testing {

std::vector<uint8_t> WriteRawJpeg(uint32_t width, uint32_t height, int components, int quality,
                                  const std::vector<uint8_t>& rowBytes, int progressiveScans) {
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  jpeg_mem_dest(&encoder, &buffer, &length);
  encoder.image_width = width;
  encoder.image_height = height;
  encoder.input_components = components;
  encoder.in_color_space = components == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, quality, TRUE);
  std::vector<jpeg_scan_info> scans(static_cast<size_t>(progressiveScans));
  if (progressiveScans > 0) {
    // Ss and Se stay 0 here, the DC coefficient, because the vector zero-fills its entries. With 3
    // components, scans 1, 2 and 3 carry coefficient 1 of components 0, 1 and 2, and scan 4
    // carries coefficient 2 of component 0.
    scans[0].comps_in_scan = components;
    for (int c = 0; c < components; ++c) scans[0].component_index[c] = c;
    for (int i = 1; i < progressiveScans; ++i) {
      jpeg_scan_info& scan = scans[static_cast<size_t>(i)];
      scan.comps_in_scan = 1;
      scan.component_index[0] = (i - 1) % components;
      scan.Ss = scan.Se = 1 + (i - 1) / components;
    }
    encoder.scan_info = scans.data();
    encoder.num_scans = progressiveScans;
  }
  jpeg_start_compress(&encoder, TRUE);
  const size_t stride = size_t{width} * static_cast<size_t>(components);
  while (encoder.next_scanline < height) {
    JSAMPROW row = const_cast<JSAMPROW>(rowBytes.data() + encoder.next_scanline * stride);
    jpeg_write_scanlines(&encoder, &row, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  // libjpeg allocated the buffer with malloc, so the bytes are copied out before free releases it.
  std::vector<uint8_t> bytes(buffer, buffer + length);
  std::free(buffer);
  return bytes;
}

}  // namespace zu::tool::testing
