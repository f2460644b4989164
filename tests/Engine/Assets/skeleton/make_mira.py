#!/usr/bin/env python3
"""Writes mira.png and mira2.png, the two atlas pages of the exported test character (mira.atlas).

Each region is a solid colour whose top fifth is darker, so that a region drawn turned or upside down
shows. A region marked turned is packed as the packer does: a quarter turn counter-clockwise, its top
along the packed pixels' left side. Stripped regions keep only their packed pixels. Everything else is
transparent.
"""
import pathlib
import struct
import zlib

# page, name, x, y, width, height (as the atlas gives "size"), turned, colour
REGIONS = [
    ("mira.png", "torso", 0, 0, 24, 40, True, (255, 140, 0)),
    ("mira.png", "head", 0, 24, 32, 32, False, (0, 200, 0)),
    ("mira.png", "arm", 40, 0, 8, 24, True, (0, 0, 255)),
    ("mira.png", "leg", 40, 8, 10, 30, True, (255, 0, 255)),
    ("mira.png", "hand", 72, 0, 8, 8, False, (0, 255, 255)),
    ("mira.png", "foot", 72, 8, 14, 6, False, (128, 128, 128)),
    ("mira.png", "eye", 88, 0, 4, 4, False, (255, 255, 255)),
    ("mira.png", "eye-closed", 96, 0, 4, 2, False, (10, 10, 10)),
    ("mira2.png", "skirt", 0, 0, 32, 16, False, (255, 0, 0)),
    ("mira2.png", "skirt-blue", 32, 0, 32, 16, True, (0, 128, 255)),
    ("mira2.png", "cape", 0, 16, 32, 32, False, (128, 0, 255)),
    ("mira2.png", "hat", 48, 0, 24, 12, True, (255, 255, 0)),
]
PAGES = {"mira.png": (128, 64), "mira2.png": (64, 64)}


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, pixels):
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = pathlib.Path(__file__).parent
    for page, (width, height) in PAGES.items():
        pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
        for owner, _, x, y, w, h, turned, colour in REGIONS:
            if owner != page:
                continue
            dark = tuple(c * 4 // 9 for c in colour) + (255,)
            light = colour + (255,)
            for j in range(h):  # rows of the region as it is seen, from its top
                for i in range(w):
                    value = dark if j < max(1, h // 5) else light
                    if turned:
                        pixels[y + w - 1 - i][x + j] = value
                    else:
                        pixels[y + j][x + i] = value
        (folder / page).write_bytes(png(width, height, pixels))


if __name__ == "__main__":
    main()
