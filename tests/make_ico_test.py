#!/usr/bin/python3
"""Tests of the icon packer: PNG pictures in, a Windows icon file out.

Usage: make_ico_test.py TOOLS_DIR
"""

import struct
import sys
import unittest
import zlib


def png(width, height):
    """A small, valid RGBA PNG of the given size, all transparent."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + bytes(width * 4) for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def read_ico(data):
    """The directory entries of an icon file and the bytes each one points at."""
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    entries = []
    for i in range(count):
        width, height, colours, zero, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        entries.append(((width, height, colours, zero, planes, bits), data[offset:offset + size]))
    return (reserved, kind), entries


class MakeIcoTest(unittest.TestCase):
    def test_every_picture_is_stored_whole_with_its_size(self):
        cases = [(16, 16), (32, 48), (255, 1), (256, 256)]
        pictures = [(f"{w}x{h}.png", png(w, h)) for w, h in cases]
        header, entries = read_ico(make_ico.build_ico(pictures))
        self.assertEqual(header, (0, 1))
        self.assertEqual(len(entries), len(cases))
        for (width, height), (_, data), (fields, stored) in zip(cases, pictures, entries):
            with self.subTest(size=(width, height)):
                # A side of 256 is written as 0.
                self.assertEqual(fields, (width % 256, height % 256, 0, 0, 1, 32))
                self.assertEqual(stored, data)

    def test_refuses_what_an_icon_cannot_hold(self):
        cases = {
            "no picture": [],
            "not a PNG": [("a.bmp", b"BM" + bytes(60))],
            "too wide": [("wide.png", png(257, 16))],
            "too tall": [("tall.png", png(16, 257))],
        }
        for name, pictures in cases.items():
            with self.subTest(name), self.assertRaises(ValueError):
                make_ico.build_ico(pictures)


if __name__ == "__main__":
    sys.path.insert(0, sys.argv.pop(1))
    import make_ico
    unittest.main(verbosity=2)
