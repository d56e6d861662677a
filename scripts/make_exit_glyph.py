#!/usr/bin/env python3
"""Draws the glyph of the demo's Exit button and prints it as the form stores it.

The glyph is a 21 x 21 bitmap with 4 bits per pixel and the standard
16-colour palette: a dark cyan arrow pointing down and to the left, outlined
in black, with light cyan and dark blue edge shading, on silver (the colour of
the bottom-left pixel, which the button leaves transparent).

Output: the `Glyph.Data = { ... }` lines of demo/mainform.form (a 4-byte
little-endian length, then the BMP file). Paste them over the old ones.

  scripts/make_exit_glyph.py                     # prints the Glyph.Data block
  scripts/make_exit_glyph.py --preview big.png   # also writes a 12x enlarged PNG
"""
import struct
import sys
import zlib

W = H = 21
# The standard 16-colour palette, (R, G, B) by index.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, NAVY, TEAL, SILVER, AQUA = 0, 4, 6, 7, 14

# The arrow's outline, x to the right and y downwards: a right-angled head with
# its corner at the bottom left, and a shaft towards the top right.
ARROW = [(1, 20), (1, 6), (6, 11), (16, 1), (20, 5), (10, 15), (15, 20)]


def inside(px, py):
    """Even-odd test of the point (px, py) against ARROW."""
    result = False
    for i, (x1, y1) in enumerate(ARROW):
        x2, y2 = ARROW[(i + 1) % len(ARROW)]
        if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def draw():
    """The pixels as palette indices, row 0 at the top."""
    shape = [[inside(x + 0.5, y + 0.5) for x in range(W)] for y in range(H)]

    def filled(x, y):
        return 0 <= x < W and 0 <= y < H and shape[y][x]

    img = [[SILVER] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            if shape[y][x]:
                edge = not all(filled(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                img[y][x] = BLACK if edge else TEAL
    # Light from the top left: dark blue inside the lower and right outline,
    # light cyan inside the upper and left one.
    for y in range(H):
        for x in range(W):
            if img[y][x] != TEAL:
                continue
            if img[y + 1][x] == BLACK or img[y][x + 1] == BLACK:
                img[y][x] = NAVY
            elif img[y - 1][x] == BLACK or img[y][x - 1] == BLACK:
                img[y][x] = AQUA
    return img


def bmp_file(img):
    """A 4-bit BMP file: rows bottom-up, each padded to 4 bytes."""
    stride = (W * 4 + 31) // 32 * 4
    pixels = b""
    for row in reversed(img):
        nibbles = row + [0] * (stride * 2 - W)
        pixels += bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, stride * 2, 2))
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def png_preview(img, scale):
    raw = b""
    for y in range(H * scale):
        raw += b"\0" + b"".join(bytes(PALETTE[img[y // scale][x // scale]]) for x in range(W * scale))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", W * scale, H * scale, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


def main():
    img = draw()
    bmp = bmp_file(img)
    data = (struct.pack("<I", len(bmp)) + bmp).hex().upper()
    lines = [data[i:i + 64] for i in range(0, len(data), 64)]
    print("    Glyph.Data = {")
    for i, line in enumerate(lines):
        print("      " + line + ("}" if i == len(lines) - 1 else ""))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        with open(sys.argv[2], "wb") as f:
            f.write(png_preview(img, 12))


if __name__ == "__main__":
    main()
