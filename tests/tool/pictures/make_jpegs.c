/* Writes the JPEG pictures that scripts/test.d/45-windows-tool.sh decodes with both builds of
 * zuvodize, one per way of coding that the decoder takes apart: chroma subsampling 4:2:0, 4:2:2
 * and 4:4:4 (odd sizes, so the last block and the upsampling edge are partial), grey,
 * progressive, restart markers, arithmetic coding, and Adobe CMYK and YCCK with varying values.
 * Written once with libjpeg and kept; run again only to change them:
 *   cc make_jpegs.c -ljpeg -o /tmp/make_jpegs && /tmp/make_jpegs tests/tool/pictures */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

enum { kWidth = 37, kHeight = 23 };

struct Variant {
  const char* name;
  int components; /* 1 grey, 3 RGB, 4 CMYK */
  J_COLOR_SPACE stored;
  int h, v; /* the first component's sampling factors */
  int progressive, restartRows, arithmetic;
};

static unsigned char Sample(int x, int y, int c) {
  /* Smooth gradients with a sharp edge, so that both the DCT and the upsampling matter. */
  int value = (x * (7 + 3 * c) + y * (11 - 2 * c)) * 3 + ((x + 2 * y) % 9 < 2 ? 90 : 0);
  return (unsigned char)(value % 256);
}

static int Write(const char* folder, const struct Variant* variant) {
  char path[4096];
  snprintf(path, sizeof path, "%s/%s", folder, variant->name);
  FILE* file = fopen(path, "wb");
  if (file == NULL) return 1;
  struct jpeg_compress_struct encoder;
  struct jpeg_error_mgr errors;
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  jpeg_stdio_dest(&encoder, file);
  encoder.image_width = kWidth;
  encoder.image_height = kHeight;
  encoder.input_components = variant->components;
  encoder.in_color_space =
      variant->components == 1 ? JCS_GRAYSCALE : variant->components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&encoder);
  jpeg_set_colorspace(&encoder, variant->stored);
  jpeg_set_quality(&encoder, 85, TRUE);
  encoder.comp_info[0].h_samp_factor = variant->h;
  encoder.comp_info[0].v_samp_factor = variant->v;
  if (variant->progressive) jpeg_simple_progression(&encoder);
  encoder.restart_in_rows = variant->restartRows;
  encoder.arith_code = variant->arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&encoder, TRUE);
  unsigned char row[kWidth * 4];
  while (encoder.next_scanline < kHeight) {
    for (int x = 0; x < kWidth; ++x) {
      for (int c = 0; c < variant->components; ++c) {
        row[x * variant->components + c] = Sample(x, (int)encoder.next_scanline, c);
      }
    }
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&encoder, rows, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  return fclose(file) != 0;
}

int main(int argc, char** argv) {
  const char* folder = argc > 1 ? argv[1] : ".";
  static const struct Variant variants[] = {
      {"rgb-420.jpg", 3, JCS_YCbCr, 2, 2, 0, 0, 0},
      {"rgb-422.jpg", 3, JCS_YCbCr, 2, 1, 0, 0, 0},
      {"rgb-444.jpg", 3, JCS_YCbCr, 1, 1, 0, 0, 0},
      {"grey.jpg", 1, JCS_GRAYSCALE, 1, 1, 0, 0, 0},
      {"rgb-420-progressive.jpg", 3, JCS_YCbCr, 2, 2, 1, 0, 0},
      {"rgb-420-restarts.jpg", 3, JCS_YCbCr, 2, 2, 0, 1, 0},
      {"rgb-420-arithmetic.jpg", 3, JCS_YCbCr, 2, 2, 0, 0, 1},
      {"cmyk-adobe-varied.jpg", 4, JCS_CMYK, 1, 1, 0, 0, 0},
      {"ycck-adobe-420.jpg", 4, JCS_YCCK, 2, 2, 0, 0, 0},
  };
  for (size_t i = 0; i < sizeof variants / sizeof variants[0]; ++i) {
    if (Write(folder, &variants[i]) != 0) {
      fprintf(stderr, "cannot write %s\n", variants[i].name);
      return 1;
    }
  }
  return 0;
}
