"""Which colour each word of `zuvodize show --pattern` has on the screen, read from the XWD file
of an Xvfb screen (Xvfb -fbdir; Python's standard library only). Prints "LEFT red, RIGHT cyan",
"LEFT cyan, RIGHT red", or "no pattern" when the screen shows neither. With --png OUT, also
writes the pattern's window (the area of its background colour) as a PNG.
Usage: pattern_words.py XWD [--png OUT]
"""
import struct
import sys
import zlib

BACKGROUND = (40, 40, 40)


def read_xwd(path):
    """(width, height, rows of (r, g, b)) of a 24- or 32-bit TrueColor XWD file."""
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits, pitch = fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    if bits != 32:
        sys.exit(f"pattern_words: {bits}-bit XWD pixels, not 32")
    start = header_size + 12 * colours
    order = "<" if byte_order == 0 else ">"
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    rows = []
    for y in range(height):
        words = struct.unpack_from(f"{order}{width}I", data, start + y * pitch)
        rows.append([tuple((w & m) >> s for m, s in zip(masks, shifts)) for w in words])
    return width, height, rows


def words(rows):
    red, cyan = [], []
    for row in rows:
        for x, (r, g, b) in enumerate(row):
            if r > 200 and g < 100 and b < 100:
                red.append(x)
            elif r < 100 and g > 200 and b > 200:
                cyan.append(x)
    if len(red) < 100 or len(cyan) < 100:
        return "no pattern"
    return "LEFT red, RIGHT cyan" if sum(red) / len(red) < sum(cyan) / len(cyan) else \
        "LEFT cyan, RIGHT red"


def write_png(path, rows):
    box = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if p == BACKGROUND]
    x0, x1 = min(x for x, _ in box), max(x for x, _ in box) + 1
    y0, y1 = min(y for _, y in box), max(y for _, y in box) + 1
    raw = b"".join(b"\0" + bytes(c for p in row[x0:x1] for c in p) for row in rows[y0:y1])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", x1 - x0, y1 - y0, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    args = sys.argv[1:]
    if len(args) not in (1, 3) or (len(args) == 3 and args[1] != "--png"):
        sys.exit("usage: pattern_words.py XWD [--png OUT]")
    _, _, rows = read_xwd(args[0])
    found = words(rows)
    print(found)
    if len(args) == 3 and found != "no pattern":
        write_png(args[2], rows)


main()
