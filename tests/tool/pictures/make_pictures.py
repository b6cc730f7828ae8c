#!/usr/bin/env python3
"""Writes the PNG pictures of every colour type and depth that scripts/test.d/45-windows-tool.sh
decodes with both builds of zuvodize: 7x5 pixels each, written here with zlib alone so that
neither codec under test made them. Beside them, cmyk-adobe.jpg: 16x8 pixels of C, M, Y, K =
200, 100, 50, 128 as stored (Adobe's inverted values), written once with libjpeg (JCS_CMYK in,
quality 100, which adds the Adobe marker); the other JPEGs come from make_jpegs.c."""
import os
import struct
import sys
import zlib

W, H = 7, 5


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(depth, colour_type, rows, extra=b"", interlace=0):
    header = struct.pack(">IIBBBBB", W, H, depth, colour_type, 0, 0, interlace)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def sample(x, y, c, top):
    return (x * 37 + y * 91 + c * 53) * 97 % (top + 1)


def packed(values, depth):
    bits = "".join(format(v, "0%db" % depth) for v in values)
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def rows(channels, depth):
    top = (1 << depth) - 1
    out = []
    for y in range(H):
        values = [sample(x, y, c, top) for x in range(W) for c in range(channels)]
        if depth == 16:
            out.append(b"".join(struct.pack(">H", v) for v in values))
        else:
            out.append(packed(values, depth))
    return out


def interlaced_rgb():
    # Adam7 passes of an 8-bit RGB picture, each pass its own filtered rows.
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
              (0, 1, 1, 2)]
    raw = b""
    for x0, y0, dx, dy in passes:
        xs = range(x0, W, dx)
        for y in range(y0, H, dy):
            if len(xs):
                raw += b"\0" + bytes(sample(x, y, c, 255) for x in xs for c in range(3))
    header = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 1)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


palette = bytes(sample(i, 0, c, 255) for i in range(16) for c in range(3))
pictures = {
    "grey-1.png": png(1, 0, rows(1, 1)),
    "grey-4.png": png(4, 0, rows(1, 4)),
    "grey-16.png": png(16, 0, rows(1, 16)),
    "grey-alpha-8.png": png(8, 4, rows(2, 8)),
    "rgb-16.png": png(16, 2, rows(3, 16)),
    "rgba-8.png": png(8, 6, rows(4, 8)),
    "rgba-16.png": png(16, 6, rows(4, 16)),
    "palette-4-transparent.png": png(4, 3, rows(1, 4), chunk(b"PLTE", palette) +
                                     chunk(b"tRNS", bytes(range(0, 256, 16)))),
    "rgb-8-interlaced.png": interlaced_rgb(),
}
folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
for name, data in pictures.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
