"""What the pictures of `zuvodize demo` hold, read back from their PNG files (Python's standard
library only): every anaglyph against the two views it was made from, pixel by pixel.

- channel mask: red from the red view, green and blue from the other, bit for bit;
- grey compositions: red is the red view's grey (19 R + 38 G + 7 B) / 64, green and blue the
  other view's grey, or 0 where the composition leaves the channel dark.

RedLeft 0 takes red from the second surface (the right view), RedLeft 1 from the first (left).
Usage: demo_pictures.py DIR
"""
import struct
import sys
import zlib


def read_png(path):
    """8-bit RGB, not interlaced, as zuvodize writes it: (width, height, rows of bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 2, 0):
        raise SystemExit(f"{path}: expected 8-bit RGB without interlacing")
    raw, stride, rows, prior = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - 3] if i >= 3 else 0
            up = prior[i]
            corner = prior[i - 3] if i >= 3 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                near = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + near) & 255
        rows.append(bytes(row))
        prior = row
    return width, height, rows


def grey(r, g, b):
    return (19 * r + 38 * g + 7 * b) >> 6


# name: (AnaglyphType, RedLeft, OtherGreen)
ANAGLYPHS = {
    "channel-mask_red-second": (0, 0, 0),
    "grey-red-cyan_red-second": (1, 0, 0),
    "red-blue_red-second": (2, 0, 0),
    "red-green_red-second": (2, 0, 1),
    "channel-mask_red-first": (0, 1, 0),
    "grey-red-cyan_red-first": (1, 1, 0),
    "red-blue_red-first": (2, 1, 0),
    "red-green_red-first": (2, 1, 1),
}


def expected_pixel(kind, red_view, other_view):
    anaglyph_type, _, other_green = kind
    if anaglyph_type == 0:
        return red_view[0], other_view[1], other_view[2]
    red, other = grey(*red_view), grey(*other_view)
    green = other if anaglyph_type == 1 or other_green else 0
    blue = other if anaglyph_type == 1 or not other_green else 0
    return red, green, blue


def main(folder):
    left = read_png(f"{folder}/left.png")
    right = read_png(f"{folder}/right.png")
    if left[:2] != right[:2]:
        raise SystemExit("left.png and right.png differ in size")
    width, height = left[:2]
    if left[2] == right[2]:
        raise SystemExit("left.png and right.png are the same picture")
    failed = 0
    for name, kind in ANAGLYPHS.items():
        picture = read_png(f"{folder}/{name}.png")
        if picture[:2] != (width, height):
            raise SystemExit(f"{name}.png: {picture[0]}x{picture[1]}, expected {width}x{height}")
        red_rows, other_rows = (left[2], right[2]) if kind[1] else (right[2], left[2])
        wrong = 0
        for y in range(height):
            got, red_row, other_row = picture[2][y], red_rows[y], other_rows[y]
            for x in range(0, 3 * width, 3):
                want = expected_pixel(kind, red_row[x:x + 3], other_row[x:x + 3])
                if tuple(got[x:x + 3]) != want:
                    if wrong == 0:
                        print(f"{name}.png: pixel ({x // 3}, {y}) is {tuple(got[x:x + 3])}, "
                              f"expected {want}", file=sys.stderr)
                    wrong += 1
        print(f"{name}.png: {'ok' if wrong == 0 else f'{wrong} wrong pixels'}")
        failed += wrong != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
