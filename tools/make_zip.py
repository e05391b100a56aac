#!/usr/bin/python3
"""Packs a folder's contents into a zip that is the same bytes wherever and
whenever it is made.

Usage: /usr/bin/python3 tools/make_zip.py OUT.zip FOLDER

The entries (folders too, so that every unzip makes them alike) come in the
order of their names, compressed at the highest level. Each carries the time
given as SOURCE_DATE_EPOCH, the last commit's when a release script runs this,
or else the earliest a zip can hold; the mode is 0755 for folders and for
files anyone may run and 0644 for the rest, with no owner. What the file
system says of a file beyond its contents and whether it runs (its time, its
owner, the builder's umask, the order a folder lists in) never reaches the
zip. The zip is written beside its final name and renamed, so a reader never
sees half of one.
"""

import os
import pathlib
import sys
import time
import zipfile

EARLIEST = 315532800          # 1980-01-01 00:00 UTC: a zip time cannot be earlier
UNIX = 3                      # "made by" system: the modes below are Unix modes
FOLDER_MODE = 0o040755
RUNNABLE_MODE = 0o100755
FILE_MODE = 0o100644
MSDOS_FOLDER = 0x10


def entry_time():
    """The (year, month, day, hour, minute, second) every entry carries, in UTC."""
    given = os.environ.get("SOURCE_DATE_EPOCH", "")
    seconds = int(given) if given else EARLIEST
    return time.gmtime(max(seconds, EARLIEST))[:6]


def entry(name, mode, when):
    info = zipfile.ZipInfo(name, when)
    info.create_system = UNIX
    info.external_attr = mode << 16
    return info


def pack(out, folder):
    when = entry_time()
    paths = sorted(folder.rglob("*"), key=lambda path: path.relative_to(folder).as_posix())
    partial = out.with_name(out.name + ".part")
    with zipfile.ZipFile(partial, "w") as archive:
        for path in paths:
            name = path.relative_to(folder).as_posix()
            if path.is_dir():
                info = entry(name + "/", FOLDER_MODE, when)
                info.external_attr |= MSDOS_FOLDER
                archive.writestr(info, b"")
                continue
            runnable = path.stat().st_mode & 0o111
            info = entry(name, RUNNABLE_MODE if runnable else FILE_MODE, when)
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, path.read_bytes(), compresslevel=9)
    partial.replace(out)


def main(argv):
    if len(argv) != 3 or not pathlib.Path(argv[2]).is_dir():
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    pack(pathlib.Path(argv[1]), pathlib.Path(argv[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
