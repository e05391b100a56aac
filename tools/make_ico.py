#!/usr/bin/python3
"""Packs PNG pictures into one Windows icon file (.ico).

Usage: /usr/bin/python3 tools/make_ico.py OUT.ico IN.png...

Windows reads PNG data stored whole inside an icon, so each picture goes in
unchanged: the file is a six-byte header, one sixteen-byte directory entry a
picture, then the pictures. Each picture's size comes from its PNG header; a
side of 256 is written as 0, as the format asks. The output depends only on
the inputs and their order.
"""

import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
MAX_SIDE = 256
HEADER = struct.Struct("<HHH")            # reserved, type (1: icon), count
ENTRY = struct.Struct("<BBBBHHII")        # width, height, colours, reserved,
                                          # planes, bits per pixel, size, offset


def png_size(data, name):
    """Width and height from a PNG's header chunk, which always comes first."""
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        raise ValueError(f"{name}: not a PNG file")
    width, height = struct.unpack(">II", data[16:24])
    if not (1 <= width <= MAX_SIDE and 1 <= height <= MAX_SIDE):
        raise ValueError(f"{name}: {width}x{height} does not fit an icon (at most {MAX_SIDE} a side)")
    return width, height


def build_ico(pictures):
    """The icon file for a list of (name, PNG bytes) pairs."""
    if not pictures:
        raise ValueError("an icon needs at least one picture")
    header = HEADER.pack(0, 1, len(pictures))
    offset = HEADER.size + ENTRY.size * len(pictures)
    entries = []
    for name, data in pictures:
        width, height = png_size(data, name)
        entries.append(ENTRY.pack(width % MAX_SIDE, height % MAX_SIDE, 0, 0, 1, 32, len(data), offset))
        offset += len(data)
    return header + b"".join(entries) + b"".join(data for _, data in pictures)


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: make_ico.py OUT.ico IN.png...")
    pictures = []
    for path in argv[2:]:
        with open(path, "rb") as f:
            pictures.append((path, f.read()))
    try:
        ico = build_ico(pictures)
    except ValueError as error:
        sys.exit(f"make_ico.py: {error}")
    with open(argv[1], "wb") as f:
        f.write(ico)


if __name__ == "__main__":
    main(sys.argv)
