#!/usr/bin/env python3
"""Writes the frame fuzzer's seed corpus: one file per typical frame, in the byte layout that
fuzz/frame_case.cpp decodes (flags, slot, host value, surfaces, rectangles, settings, faults,
fill seed, then video memory in bit 0 and in the bits above it the kernel level counted down
from avx512 (0) to c (4)). Flag 32 is the long-row
form: each surface's width in two bytes (up to 4096) and its height 0 to 2, and a rectangle's
horizontal values near the edges in two bytes."""
import os
import struct
import sys

FMT = {"555": 0, "565": 1, "24": 2, "32": 3, "8": 4}
WHOLE, NEAR, RAW = 0, 1, 3
C, SSE2, SSSE3, AVX2, AVX512 = range(5)


def surface(w, h, fmt, pitch_mode=0, extra=0, base=0):
    return bytes([w, h, FMT[fmt], pitch_mode, extra, base])


def rect_near(l, t, w, h):
    return bytes([NEAR, l + 2, t + 2, w + 2, h + 2])


def long_surface(w, h, fmt, pitch_mode=0, extra=0, base=0):
    return struct.pack("<HB", w, h) + bytes([FMT[fmt], pitch_mode, extra, base])


def long_rect_near(l, t, w, h):
    return bytes([NEAR]) + struct.pack("<HBHB", l + 2, t + 2, w + 2, h + 2)


def rect_raw(*coords):
    return bytes([RAW]) + struct.pack("<4i", *coords)


def frame(first, second=None, rects=(bytes([WHOLE]), bytes([WHOLE])), rect_hook=False,
          slot=0, registry=False, red_left=0, other_green=0, anaglyph=0, faults=None, cpu=AVX512,
          video=False, long_rows=False):
    flags = (1 if rect_hook else 0) | (2 if second is None else 0) | (4 if registry else 0)
    flags |= (16 if faults is not None else 0) | (32 if long_rows else 0)
    out = bytes([flags, slot, 0x42]) + first + (second or b"") + rects[0] + rects[1]
    out += bytes([0, red_left, other_green, anaglyph])
    if faults is not None:
        out += bytes([faults])
    return out + struct.pack("<IB", 0x5EED, (AVX512 - cpu) << 1 | (1 if video else 0))


SEEDS = {
    "mask565_whole": frame(surface(16, 8, "565"), surface(16, 8, "565")),
    "mask555_odd_pitch_rect": frame(surface(13, 7, "555", 2, 3, 1), surface(13, 7, "555"),
                                    (rect_near(1, 1, 9, 5), rect_near(0, 2, 10, 4)), True,
                                    red_left=1),
    "mask24_bottom_up": frame(surface(9, 6, "24", 5, 4), surface(11, 6, "24", 4), slot=1),
    "mask32_same_object": frame(surface(8, 8, "32"), None, slot=2, red_left=7),
    "cyan565_padded": frame(surface(20, 10, "565", 1, 6, 2), surface(20, 10, "565"),
                            slot=3, anaglyph=1),
    "green16_odd_bottom_up_rect": frame(surface(10, 9, "565", 6, 1, 3), surface(12, 9, "565"),
                                        (rect_near(1, 2, 7, 6), rect_near(2, 0, 8, 7)), True,
                                        registry=True, red_left=1, other_green=1, anaglyph=2),
    "blue32_registry": frame(surface(7, 5, "32"), surface(7, 5, "32"), registry=True,
                             anaglyph=2),
    "palette8": frame(surface(8, 4, "8"), surface(8, 4, "8")),
    "mask565_sse2": frame(surface(40, 3, "565", 1, 2), surface(37, 3, "565"), cpu=SSE2),
    "cyan24_ssse3": frame(surface(29, 3, "24"), surface(29, 3, "24"), anaglyph=1, cpu=SSSE3),
    "mask555_c": frame(surface(15, 4, "555", 1, 1), surface(15, 4, "555"), cpu=C),
    "blue32_avx2": frame(surface(23, 3, "32"), surface(23, 3, "32"), anaglyph=2, cpu=AVX2),
    "mask32_c_video": frame(surface(19, 4, "32"), surface(19, 4, "32"), cpu=C, video=True),
    "cyan565_sse2_video": frame(surface(33, 4, "565", 1, 3, 5), surface(33, 4, "565"),
                                anaglyph=1, cpu=SSE2, video=True),
    "mask24_ssse3_video": frame(surface(21, 5, "24", 4), surface(21, 5, "24"), cpu=SSSE3,
                                video=True),
    "green555_avx2_video": frame(surface(45, 3, "555"), surface(45, 3, "555"), anaglyph=2,
                                 other_green=1, cpu=AVX2, video=True),
    "mask565_same_object_video": frame(surface(30, 6, "565"), None,
                                       (rect_near(0, 0, 27, 6), rect_near(3, 0, 27, 6)), True,
                                       cpu=AVX512, video=True),
    "long_mask32_pieces": frame(long_surface(4000, 1, "32"), long_surface(4000, 1, "32"),
                                cpu=AVX512, video=True, long_rows=True),
    "long_cyan565_one_row_sse2": frame(long_surface(3500, 2, "565"), long_surface(3500, 2, "565"),
                                       anaglyph=1, cpu=SSE2, video=True, long_rows=True),
    "long_mask24_padded_ssse3": frame(long_surface(2100, 2, "24", 1, 7, 9),
                                      long_surface(2100, 2, "24"), red_left=1, cpu=SSSE3,
                                      video=True, long_rows=True),
    "long_blue32_system": frame(long_surface(3000, 2, "32"), long_surface(2999, 2, "32"),
                                anaglyph=2, cpu=AVX2, long_rows=True),
    "long_shared_in_block_avx2": frame(long_surface(1000, 1, "32"), None,
                                       (long_rect_near(0, 0, 900, 1),
                                        long_rect_near(40, 0, 900, 1)), True, cpu=AVX2,
                                       video=True, long_rows=True),
    "long_shared_over_block_sse2": frame(long_surface(3000, 1, "32"), None,
                                         (long_rect_near(100, 0, 2800, 1),
                                          long_rect_near(0, 0, 2800, 1)), True, anaglyph=1,
                                         cpu=SSE2, video=True, long_rows=True),
    "long_shared_over_block_565_c": frame(long_surface(4096, 2, "565"), None,
                                          (long_rect_near(0, 0, 4000, 2),
                                           long_rect_near(33, 0, 4000, 2)), True, cpu=C,
                                          video=True, long_rows=True),
    "second_lock_fails": frame(surface(6, 4, "565"), surface(6, 4, "565"), faults=0x20),
    "second_allocation_fails": frame(surface(6, 4, "555"), surface(6, 4, "555"),
                                     faults=0x80),
    "huge_rectangles": frame(surface(8, 8, "32"), surface(8, 8, "32"),
                             (rect_raw(-2**31, 0, 2**31 - 1, 4), rect_raw(0, 0, 4, 4)), True),
    "inverted_rectangle": frame(surface(8, 8, "24"), surface(8, 8, "24"),
                                (rect_near(6, 1, -2, 4), bytes([WHOLE])), True),
    "three_frames_one_slot": frame(surface(16, 4, "565"), surface(16, 4, "565"), cpu=SSE2)
    + frame(surface(20, 4, "565"), surface(16, 4, "565"), cpu=C)
    + frame(surface(5, 3, "24"), surface(5, 3, "24"), cpu=SSSE3),
}

if __name__ == "__main__":
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "corpus", "frame_fuzzer")
    os.makedirs(out_dir, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)
