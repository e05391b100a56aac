#!/usr/bin/env python3
"""Writes the game's icon at a larger size for the web app manifest.

The icon is drawn at 64x64 and every desktop size is a whole enlargement of
that drawing, so the manifest's sizes (192 = 3x, 512 = 8x) are made the same
way: each pixel of the 64-pixel PNG becomes a square block.
Usage: scale_icon.py SOURCE.png SIZE OUTPUT.png
"""
import struct
import sys
import zlib

kSignature = b'\x89PNG\r\n\x1a\n'
kRgba = 6
kBytesPerPixel = 4


def chunks(data):
    at = len(kSignature)
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_rgba(path):
    data = open(path, 'rb').read()
    if not data.startswith(kSignature):
        sys.exit(f'{path}: not a PNG')
    header = None
    packed = b''
    for kind, body in chunks(data):
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            packed += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != kRgba or interlace != 0:
        sys.exit(f'{path}: only 8-bit RGBA without interlacing is read')
    raw = zlib.decompress(packed)
    stride = width * kBytesPerPixel
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - kBytesPerPixel] if x >= kBytesPerPixel else 0
            up = previous[x]
            corner = previous[x - kBytesPerPixel] if x >= kBytesPerPixel else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                row[x] = (row[x] + paeth(left, up, corner)) & 0xFF
        rows.append(bytes(row))
        previous = row
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b''.join(b'\x00' + row for row in rows)
    header = struct.pack('>IIBBBBB', width, height, 8, kRgba, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(kSignature + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    source, size, output = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    width, height, rows = read_rgba(source)
    if width != height or size % width != 0:
        sys.exit(f'{source}: {size} is not a whole enlargement of {width}x{height}')
    factor = size // width
    scaled = []
    for row in rows:
        pixels = [row[x:x + kBytesPerPixel] for x in range(0, len(row), kBytesPerPixel)]
        wide = b''.join(pixel * factor for pixel in pixels)
        scaled.extend([wide] * factor)
    write_png(output, size, size, scaled)


if __name__ == '__main__':
    main()
