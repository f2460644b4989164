#!/usr/bin/env python3
"""Writes boy.png, the atlas page of the test skeleton: solid regions at the places boy.atlas gives.

    body       16 x 32 at 0, 0    red, its top 8 rows dark red (so that a turned body shows)
    head       16 x 16 at 16, 0   green
    head-blue  16 x 16 at 32, 0   blue
    cape       16 x 16 at 16, 16  yellow
Everything else is transparent.
"""
import pathlib
import struct
import zlib

SIZE = 64
REGIONS = [
    (0, 0, 16, 8, (128, 0, 0, 255)),
    (0, 8, 16, 24, (255, 0, 0, 255)),
    (16, 0, 16, 16, (0, 255, 0, 255)),
    (32, 0, 16, 16, (0, 0, 255, 255)),
    (16, 16, 16, 16, (255, 255, 0, 255)),
]


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for x, y, w, h, colour in REGIONS:
        for row in range(y, y + h):
            for column in range(x, x + w):
                pixels[row][column] = colour
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in pixels)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    (pathlib.Path(__file__).parent / "boy.png").write_bytes(png)


if __name__ == "__main__":
    main()
