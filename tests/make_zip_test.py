#!/usr/bin/python3
"""Tests of the zip packer: a folder in, a zip whose bytes depend only on the
folder's names, contents and which files run.

Usage: make_zip_test.py TOOLS_DIR
"""

import os
import pathlib
import shutil
import sys
import tempfile
import unittest
import zipfile

FILES = {"zephrane.exe": b"MZ program", "README.txt": b"read me\n", "Assets/ship.png": b"\x89PNG ship",
         "Assets/icons/zephrane_16.png": b"\x89PNG icon", "Sound/shot.wav": b"RIFF shot"}
RUNNABLE = {"zephrane.exe"}


def fill(folder, names, mode_bits, mtime):
    """Writes FILES into folder in the given order, with extra mode bits set
    (as another umask would) and every time set to mtime."""
    for name in names:
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(FILES[name])
        path.chmod((0o755 if name in RUNNABLE else 0o644) | mode_bits)
    for path in [folder, *folder.rglob("*")]:
        os.utime(path, (mtime, mtime))


class MakeZipTest(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="zephrane-make-zip-"))
        self.addCleanup(shutil.rmtree, self.work)
        self.saved_epoch = os.environ.pop("SOURCE_DATE_EPOCH", None)
        self.addCleanup(self.restore_epoch)

    def restore_epoch(self):
        os.environ.pop("SOURCE_DATE_EPOCH", None)
        if self.saved_epoch is not None:
            os.environ["SOURCE_DATE_EPOCH"] = self.saved_epoch

    def pack(self, name, names, mode_bits=0, mtime=1_700_000_000):
        folder = self.work / name
        folder.mkdir()
        fill(folder, names, mode_bits, mtime)
        out = self.work / f"{name}.zip"
        make_zip.pack(out, folder)
        return out

    def test_same_bytes_whatever_the_file_system_says(self):
        os.environ["SOURCE_DATE_EPOCH"] = "1797357876"
        first = self.pack("first", list(FILES))
        # Written in the other order, group-writable, a year later.
        second = self.pack("second", list(reversed(FILES)), mode_bits=0o020, mtime=1_731_000_000)
        self.assertEqual(first.read_bytes(), second.read_bytes())
        self.assertFalse(first.with_name(first.name + ".part").exists())

    def test_entries_sorted_with_fixed_times_and_modes(self):
        os.environ["SOURCE_DATE_EPOCH"] = "1797357876"      # 2026-12-15 18:04:36 UTC
        with zipfile.ZipFile(self.pack("folder", list(FILES))) as archive:
            infos = archive.infolist()
            self.assertEqual([info.filename for info in infos],
                             ["Assets/", "Assets/icons/", "Assets/icons/zephrane_16.png", "Assets/ship.png",
                              "README.txt", "Sound/", "Sound/shot.wav", "zephrane.exe"])
            for info in infos:
                with self.subTest(info.filename):
                    self.assertEqual(info.date_time, (2026, 12, 15, 18, 4, 36))
                    expected = (0o040755 if info.is_dir() else
                                0o100755 if info.filename in RUNNABLE else 0o100644)
                    self.assertEqual(info.external_attr >> 16, expected)
                    if not info.is_dir():
                        self.assertEqual(archive.read(info), FILES[info.filename])

    def test_time_without_or_before_the_zip_epoch(self):
        cases = [("unset", None), ("empty", ""), ("before 1980", "86400")]
        for name, given in cases:
            with self.subTest(name):
                os.environ.pop("SOURCE_DATE_EPOCH", None)
                if given is not None:
                    os.environ["SOURCE_DATE_EPOCH"] = given
                with zipfile.ZipFile(self.pack(name.replace(" ", "_"), ["README.txt"])) as archive:
                    self.assertEqual(archive.getinfo("README.txt").date_time, (1980, 1, 1, 0, 0, 0))


if __name__ == "__main__":
    sys.path.insert(0, sys.argv.pop(1))
    import make_zip
    unittest.main(verbosity=2)
