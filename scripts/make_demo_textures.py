#!/usr/bin/env python3
"""Writes the demo game's small textures into demo/Quorthal/Data.

The pictures are drawn here from simple patterns, so that the demo folder holds no image made
elsewhere: two uncompressed DDS files with their whole mip chain, one DXT1 DDS file and two PNG
files with alpha. Run it again after changing a pattern; the output is the same on every run.
"""

import pathlib
import struct
import zlib

DATA = pathlib.Path(__file__).resolve().parent.parent / "demo" / "Quorthal" / "Data"

# DDS header fields and flags.
DDSD_CAPS, DDSD_HEIGHT, DDSD_WIDTH, DDSD_PITCH = 0x1, 0x2, 0x4, 0x8
DDSD_PIXELFORMAT, DDSD_MIPMAPCOUNT, DDSD_LINEARSIZE = 0x1000, 0x20000, 0x80000
DDPF_ALPHAPIXELS, DDPF_FOURCC, DDPF_RGB = 0x1, 0x4, 0x40
DDSCAPS_COMPLEX, DDSCAPS_TEXTURE, DDSCAPS_MIPMAP = 0x8, 0x1000, 0x400000


def dds_header(width, height, levels, pitch_or_size, compressed, pixel_format):
    flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_MIPMAPCOUNT
    flags |= DDSD_LINEARSIZE if compressed else DDSD_PITCH
    caps = DDSCAPS_TEXTURE | (DDSCAPS_COMPLEX | DDSCAPS_MIPMAP if levels > 1 else 0)
    header = struct.pack("<7I44x", 124, flags, height, width, pitch_or_size, 0, levels)
    header += struct.pack("<8I", 32, *pixel_format)
    header += struct.pack("<4I4x", caps, 0, 0, 0)
    return b"DDS " + header


def argb_dds(width, height, pixel):
    """A8R8G8B8 with every level down to 1 x 1; pixel(level, x, y) gives (a, r, g, b)."""
    levels = max(width, height).bit_length()
    body = b""
    for level in range(levels):
        w, h = max(1, width >> level), max(1, height >> level)
        for y in range(h):
            for x in range(w):
                a, r, g, b = pixel(level, x, y)
                body += bytes((b, g, r, a))
    pixel_format = (DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    return dds_header(width, height, levels, width * 4, False, pixel_format) + body


def rgb565(r, g, b):
    return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3


def dxt1_dds(width, height, colour):
    """DXT1 of one colour per level (colour(level) gives (r, g, b)), every level down to 1 x 1."""
    levels = max(width, height).bit_length()
    body = b""
    for level in range(levels):
        blocks = max(1, ((width >> level) + 3) // 4) * max(1, ((height >> level) + 3) // 4)
        c = rgb565(*colour(level))
        # colour 0 above colour 1 selects the four-colour mode; every texel takes colour 0.
        body += struct.pack("<HHI", c, 0, 0) * blocks
    top = max(1, (width + 3) // 4) * max(1, (height + 3) // 4) * 8
    return dds_header(width, height, levels, top, True, (DDPF_FOURCC, 0x31545844, 0, 0, 0, 0, 0)) + body


def png(width, height, pixel):
    """RGBA, 8 bits per channel; pixel(x, y) gives (r, g, b, a)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def stone(level, x, y):
    light = 150 if ((x >> 2) + (y >> 2)) % 2 == 0 else 110
    return 255, light - level * 4, light - level * 6, light - level * 8


def metal(level, x, y):
    band = 40 + ((x + y) * 12 + level * 16) % 160
    return 255, band, band + 10, band + 30


def leaves(x, y):
    inside = (x - 7.5) ** 2 + (y - 7.5) ** 2 < 50
    return 40 + x * 4, 120 + y * 6, 30, 255 if inside else 0


def grass(x, y):
    blade = x % 4 != 3 and y >= (x * 5) % 8
    return 70, 140 + y * 12, 40, 255 if blade else 0


TEXTURES = {
    "stone.dds": argb_dds(16, 16, stone),
    "metal.dds": argb_dds(16, 8, metal),
    "flat_normal.dds": dxt1_dds(8, 8, lambda level: (128, 128, 255)),
    "leaves.png": png(16, 16, leaves),
    "grass.png": png(16, 8, grass),
}

if __name__ == "__main__":
    for name, data in TEXTURES.items():
        (DATA / name).write_bytes(data)
