#!/usr/bin/env python3
"""Draws the options program's pictures: the banner (bitmap 143, 222 x 80, 24 bits) and the
program icon (icon 128: 48, 32 and 16 pixels at 4, 8 and 24 bits each).

Everything is drawn from this file alone (a built-in pixel font, no image library), so running
it again gives the same bytes:  python3 make_pictures.py <output folder>
"""

import struct
import sys
from pathlib import Path

TITLE = "QUORTHAL"

# 5 x 7 capitals, one string of five bits per row.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
}

GOLD = (0xE8, 0xC0, 0x60)
DARK_GOLD = (0x8A, 0x64, 0x1E)
SHADOW = (0x05, 0x08, 0x10)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def text_mask(text, scale):
    """The set of lit (x, y) pixels of the text, and its width and height."""
    lit = set()
    for i, ch in enumerate(text):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            lit.add(((i * 6 + col) * scale + dx, row * scale + dy))
    return lit, (len(text) * 6 - 1) * scale, 7 * scale


def banner(width=222, height=80):
    lit, tw, th = text_mask(TITLE, 4)
    left, top = (width - tw) // 2, (height - th) // 2
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            colour = mix((0x10, 0x1C, 0x3A), (0x02, 0x04, 0x0C), y / (height - 1))
            if x in (2, width - 3) or y in (2, height - 3):
                colour = DARK_GOLD
            if (x - left - 2, y - top - 2) in lit:
                colour = SHADOW
            if (x - left, y - top) in lit:
                colour = mix(GOLD, (0xFF, 0xF0, 0xC0), 1 - (y - top) / th)
            row.append(colour)
        pixels.append(row)
    return pixels


def emblem(size):
    """A gold diamond with a dark Q-shaped hole; None where the icon is transparent."""
    c = (size - 1) / 2
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            d = abs(x - c) + abs(y - c)
            r = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
            if d > c + 0.5:
                row.append(None)
            elif d > c - max(1, size / 16):
                row.append(DARK_GOLD)
            elif size * 0.16 < r < size * 0.26 or (x > c and y > c and abs((x - c) - (y - c)) < size / 20 and r < size * 0.36):
                row.append((0x10, 0x1C, 0x3A))
            else:
                row.append(mix(GOLD, DARK_GOLD, y / size))
        pixels.append(row)
    return pixels


def vga_palette():
    return [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
            (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
            (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def cube_palette():
    levels = [0, 51, 102, 153, 204, 255]
    cube = [(r, g, b) for r in levels for g in levels for b in levels]
    return cube + [(i * 6 + 8, i * 6 + 8, i * 6 + 8) for i in range(40)]


def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: sum((p - q) ** 2 for p, q in zip(palette[i], colour)))


def rows_bytes(pixels, bit_count, palette):
    """The rows bottom-up, each padded to four bytes."""
    out = bytearray()
    for row in reversed(pixels):
        data = bytearray()
        if bit_count == 24:
            for colour in row:
                r, g, b = colour or (0, 0, 0)
                data += bytes((b, g, r))
        else:
            indexes = [nearest(palette, colour) if colour else 0 for colour in row]
            if bit_count == 8:
                data += bytes(indexes)
            else:
                indexes += [0] * (len(indexes) % 2)
                data += bytes(indexes[i] << 4 | indexes[i + 1] for i in range(0, len(indexes), 2))
        data += bytes(-len(data) % 4)
        out += data
    return bytes(out)


def mask_bytes(pixels):
    out = bytearray()
    for row in reversed(pixels):
        bits = [1 if colour is None else 0 for colour in row]
        bits += [0] * (-len(bits) % 32)
        out += bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))
    return bytes(out)


def info_header(width, height, bit_count, colours):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bit_count, 0, 0, 0, 0, colours, 0)


def palette_bytes(palette):
    return b"".join(bytes((b, g, r, 0)) for r, g, b in palette)


def bmp_file(pixels):
    height, width = len(pixels), len(pixels[0])
    dib = info_header(width, height, 24, 0) + rows_bytes(pixels, 24, [])
    return struct.pack("<2sIHHI", b"BM", 14 + len(dib), 0, 0, 54) + dib


def ico_file(images):
    """images: (pixels, bit_count) pairs, in directory order."""
    blobs = []
    for pixels, bit_count in images:
        size = len(pixels)
        palette = {4: vga_palette(), 8: cube_palette()}.get(bit_count, [])
        colours = len(palette)
        blobs.append(info_header(size, size * 2, bit_count, colours) + palette_bytes(palette)
                     + rows_bytes(pixels, bit_count, palette) + mask_bytes(pixels))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (pixels, bit_count), blob in zip(images, blobs):
        size = len(pixels)
        colour_count = 16 if bit_count == 4 else 0
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colour_count, 0, 1, bit_count, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blobs)


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
    (folder / "banner.bmp").write_bytes(bmp_file(banner()))
    images = [(emblem(size), bits) for size in (48, 32, 16) for bits in (4, 8, 24)]
    (folder / "options.ico").write_bytes(ico_file(images))


if __name__ == "__main__":
    main()
