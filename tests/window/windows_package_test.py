"""The Windows zip, unpacked into a temporary folder and played under Wine.

Checks what the zip holds, that the .exe is a GUI program needing no DLL
beyond Windows' own and that it carries the game's icon, then plays it: a
Wine prefix kept in the build folder (set up on the first run, which is
slow, and reused after), an X server of its own, the game started from a folder
that is not its own, the zip unpacked into a folder named in Cyrillic and
Japanese as a player's folders may be. Standard output must carry the whole
loading transcript and standard error no load failure; after the start screen
the gauge in a screenshot shows 10 ticks, a Space press takes it to 9, and
Escape ends the game with status 0, as Windows reports it. A start that fails (no data, no window,
no renderer) shows its standard error line in a message box too, since a
Windows player has no console; the box is read from Wine's trace of the
windows it creates and dismissed with Return, and the game ends with status 1,
or, with a window but no renderer, plays on.

Each start goes through cmd, which waits for the game and prints the status
Windows gives it: Wine's server gives a process that Windows counts as ended
about a second to leave Linux too and then kills it, and on a busy machine a
program that drew through OpenGL can take longer than that to unload its
Linux libraries, so the Linux status of the process says SIGKILL where
Windows says 0.

The first start in a new prefix sets Wine up, slowly: every wait polls for
what it expects, with limits generous enough for that on a busy machine.
"""

import contextlib
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import played_download  # noqa: E402

ZIP = pathlib.Path(os.environ["ZEPHRANE_WINDOWS_ZIP"])
SOURCE = pathlib.Path(os.environ["ZEPHRANE_SOURCE"])
READ_GAUGE = os.environ["ZEPHRANE_READ_GAUGE"]
# Nothing the game does changes the prefix, so one set up before serves.
CACHED_PREFIX = os.environ.get("ZEPHRANE_WINE_PREFIX")

FAILURE_BOX_TITLE = "Zephrane cannot start"
# Where players unpack the zip: their folders need not be named in Latin
# letters, nor in the ANSI code page of their Windows.
UNPACK_FOLDER = pathlib.Path("Дмитрий", "ゲーム", "zephrane")
PREFIX_SETUP_LIMIT_S = 600
START_LIMIT_S = 300
PLAY_LIMIT_S = 120
# A screen larger than the picture by more than a Windows title bar and borders.
WINE_SCREEN_WIDTH = 1440
WINE_SCREEN_HEIGHT = 900

# What a self-contained .exe may import: Windows' own libraries.
WINDOWS_DLLS = {
    "advapi32.dll", "cfgmgr32.dll", "gdi32.dll", "hid.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
    "ole32.dll", "oleaut32.dll", "setupapi.dll", "shell32.dll", "user32.dll", "version.dll", "winmm.dll",
}


# What cmd prints after the game, from the batch file below.
STATUS_LINE = re.compile(r"^zephrane\.exe ended with status (-?\d+)$")
# A batch file: cmd runs it line by line, waiting for a windowed program
# before the next line, and expands %errorlevel% only then.
PLAY_BATCH = '@"%~1"\r\n@echo zephrane.exe ended with status %errorlevel%\r\n'

RT_ICON = 3
RT_GROUP_ICON = 14


def pe_headers(exe):
    return subprocess.run(["x86_64-w64-mingw32-objdump", "-p", str(exe)], check=True, capture_output=True,
                          text=True).stdout


def resources(exe):
    """The .exe's resources as {type: [data, ...]}, read from its PE headers
    and its three-level resource tree (type, name, language)."""
    data = exe.read_bytes()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    section_count = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    # The resource table is the third data directory of a 64-bit optional header.
    table_rva = struct.unpack_from("<I", data, optional + 112 + 2 * 8)[0]
    if table_rva == 0:
        return {}
    sections = [struct.unpack_from("<IIII", data, optional + optional_size + 40 * i + 8) for i in range(section_count)]

    def offset(rva):
        for virtual_size, address, raw_size, raw_offset in sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return rva - address + raw_offset
        raise ValueError(f"address {rva:#x} is in no section")

    base = offset(table_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", data, base + directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            yield name, target

    def leaves(target):
        if target & 0x80000000:
            for _, child in entries(target & 0x7FFFFFFF):
                yield from leaves(child)
        else:
            rva, size = struct.unpack_from("<II", data, base + target)
            yield data[offset(rva):offset(rva) + size]

    return {kind: list(leaves(target)) for kind, target in entries(0)}


def set_up_prefix(env, work):
    """Sets the Wine prefix up (or checks it is), once more after the
    previous Wine server has ended when the first try fails: a new prefix's
    first set-up has been seen to fail once while a server of an earlier
    start was still going. Wine's messages go to a file, not a pipe, since
    the server it leaves running would hold a pipe open."""
    log = work / "wineboot.log"
    for attempt in (1, 2):
        with open(log, "w") as messages:
            status = subprocess.run(["wineboot", "-i"], env=env, timeout=PREFIX_SETUP_LIMIT_S,
                                    stdout=subprocess.DEVNULL, stderr=messages).returncode
        if status == 0:
            return
        if attempt == 1:
            print(f"setting up the Wine prefix with wineboot -i ended with status {status}; "
                  "trying once more after the Wine server ends", flush=True)
            subprocess.run(["wineserver", "-w"], env=env, timeout=PREFIX_SETUP_LIMIT_S)
    tail = log.read_text(errors="replace").splitlines()[-20:]
    raise AssertionError(f"setting up the Wine prefix ({env['WINEPREFIX']}) with wineboot -i failed twice, "
                         f"the second time with status {status}:\n" + "\n".join(tail))


class WindowsPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not ZIP.is_file():
            raise AssertionError(f"no Windows build at {ZIP}: build it with scripts/windows")
        cls.work = pathlib.Path(tempfile.mkdtemp(prefix="zephrane-wine-"))
        cls.unpacked = cls.work / UNPACK_FOLDER
        with zipfile.ZipFile(ZIP) as archive:
            archive.extractall(cls.unpacked)
        cls.batch = cls.work / "play.cmd"
        cls.batch.write_bytes(PLAY_BATCH.encode("ascii"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_zip_holds_the_exe_the_readme_the_licence_and_every_data_file(self):
        with zipfile.ZipFile(ZIP) as archive:
            names = {name for name in archive.namelist() if not name.endswith("/")}
        expected = {"zephrane.exe", "README.txt", "LICENSE.txt"}
        for folder in ("Assets", "Sound", "Fonts"):
            for path in (SOURCE / folder).rglob("*"):
                if path.is_file():
                    relative = path.relative_to(SOURCE)
                    expected.add(relative.as_posix())
                    self.assertEqual((self.unpacked / relative).read_bytes(), path.read_bytes(), relative)
        self.assertEqual(names, expected)
        self.assertIn("Space", (self.unpacked / "README.txt").read_text())
        self.assertIn("LICENSE.txt", (self.unpacked / "README.txt").read_text())
        self.assertEqual((self.unpacked / "LICENSE.txt").read_bytes(), (SOURCE / "LICENSE").read_bytes())

    def test_exe_is_a_gui_program_that_needs_only_windows_own_dlls(self):
        headers = pe_headers(self.unpacked / "zephrane.exe")
        # No console window opens when a player starts it.
        subsystem = re.search(r"^Subsystem\s+\S+\s+\((.*)\)$", headers, re.MULTILINE)
        self.assertEqual(subsystem and subsystem.group(1), "Windows GUI")
        dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
        self.assertIn("kernel32.dll", dlls)
        self.assertLessEqual(dlls, WINDOWS_DLLS, f"DLLs not part of Windows: {sorted(dlls - WINDOWS_DLLS)}")

    def test_exe_carries_the_game_icon_for_explorer(self):
        found = resources(self.unpacked / "zephrane.exe")
        pictures = sorted(path.read_bytes() for path in (SOURCE / "Assets/icons").glob("zephrane_*.png"))
        self.assertTrue(pictures)
        self.assertEqual(len(found.get(RT_GROUP_ICON, [])), 1)
        self.assertEqual(sorted(found.get(RT_ICON, [])), pictures)

    def start_wine(self, cleanups, **settings):
        """An X server and the Wine prefix, set up on first use; returns the
        X server and the environment to start Windows programs in. Both are
        ended by `cleanups`, an ExitStack."""
        # Wine draws a Windows title bar and borders, without a window
        # manager too; the screen has room for them beside the picture.
        xvfb = cleanups.enter_context(harness.Xvfb(WINE_SCREEN_WIDTH, WINE_SCREEN_HEIGHT))
        env = harness.game_environment(
            xvfb, WINEPREFIX=CACHED_PREFIX or str(self.work / "prefix"), WINEDEBUG="-all",
            # Wine reads the folder names it is given in the locale's
            # character set: UTF-8, as the tests write them.
            LC_ALL="C.UTF-8",
            # No Mono or Gecko installer prompts in a new prefix.
            WINEDLLOVERRIDES="mscoree,mshtml=",
            # Wine has no sound device here: SDL mixes into a file instead, so
            # the music loads and plays as it would for a player.
            SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=str(self.work / "audio.raw"), **settings)
        set_up_prefix(env, self.work)
        # Wine's own server and services outlive the game; this ends them,
        # and waits until they are gone, so that the next start in the same
        # prefix gets a server of its own.
        cleanups.callback(subprocess.run, ["wineserver", "-w"], env=env, timeout=PREFIX_SETUP_LIMIT_S)
        cleanups.callback(subprocess.run, ["wineserver", "-k"], env=env, timeout=PREFIX_SETUP_LIMIT_S)
        return xvfb, env

    def start_game(self, exe, env):
        """`exe` started through cmd from a folder that is not its own, as a
        shortcut or a command line might start it."""
        return harness.Program(["wine", "cmd", "/c", windows_path(self.batch), windows_path(exe)],
                               cwd=self.elsewhere(), env=env)

    def elsewhere(self):
        """A folder that is not the game's, to start it from as a shortcut or
        a command line might."""
        folder = self.work / "elsewhere"
        folder.mkdir(exist_ok=True)
        return folder

    def test_plays_under_wine_from_another_folder(self):
        cleanups = contextlib.ExitStack()
        self.addCleanup(cleanups.close)
        xvfb, env = self.start_wine(cleanups)
        # The game finds its data beside itself.
        game = self.start_game(self.unpacked / "zephrane.exe", env)
        self.addCleanup(game.kill)
        screen = harness.Screen(xvfb, READ_GAUGE, str(self.unpacked / "Assets/power_tick.png"))
        self.addCleanup(shutil.rmtree, screen.folder, True)
        played_download.play_a_shot_and_quit(self, game, xvfb, screen, START_LIMIT_S, PLAY_LIMIT_S,
                                             exit_status=windows_status)
        self.assertGreater(os.path.getsize(self.work / "audio.raw"), 0, "nothing reached the audio output")

    def test_a_failed_start_shows_its_line_in_a_message_box_and_ends_with_status_one(self):
        # The .exe alone, in a folder beside the unpacked game's.
        alone = self.unpacked.parent / "alone"
        alone.mkdir(exist_ok=True)
        shutil.copy2(self.unpacked / "zephrane.exe", alone / "zephrane.exe")
        # SDL's dummy video driver opens a window without a picture, which
        # no renderer can draw into: the game plays on in it after the box.
        cases = [
            ("no data folder", alone, {}, "Could not find the game's data", 1),
            ("no window", self.unpacked, {"SDL_VIDEODRIVER": "no-such-driver"}, "Could not create the window: ", 1),
            ("no renderer", self.unpacked, {"SDL_VIDEODRIVER": "dummy"},
             "Could not create the renderer, so the window stays black: ", None),
        ]
        for name, folder, settings, start, status in cases:
            with self.subTest(case=name), contextlib.ExitStack() as cleanups:
                # Wine traces the windows it creates, the box's text among them.
                xvfb, env = self.start_wine(cleanups, **settings)
                env["WINEDEBUG"] = "-all,+win"
                game = cleanups.enter_context(self.start_game(folder / "zephrane.exe", env))
                line = game.wait_for_line(lambda text: text.startswith(start), "stderr", START_LIMIT_S)

                box = harness.find_window(xvfb, FAILURE_BOX_TITLE, limit_s=START_LIMIT_S)
                _, _, width, height = harness.window_geometry(xvfb, box)
                self.assertTrue(0 < width <= harness.SCREEN_WIDTH and 0 < height <= harness.SCREEN_HEIGHT,
                                (width, height))
                texts = harness.wait_until(lambda: box_texts(game.lines("stderr")), START_LIMIT_S,
                                           "the trace of the box's text")
                shown = [body for body, cut in texts if (line.startswith(body) if cut else body == line)]
                self.assertTrue(shown, f"the box shows {texts}, not {line!r}")
                if name == "no data folder":
                    # The folder is named as Windows names it, every letter
                    # kept, on the console and in the box.
                    self.assertIn(windows_path(alone), line)
                    self.assertIn(windows_path(alone), shown[0])

                harness.focus(xvfb, box)
                harness.press_key(xvfb, "Return")
                if status is None:
                    harness.wait_until(lambda: not box_open(xvfb), PLAY_LIMIT_S, "the box dismissed")
                    self.assertIsNone(game.process.poll(), "the game did not play on after the box")
                else:
                    self.assertEqual(windows_status(game, PLAY_LIMIT_S), status)


def windows_status(game, limit_s):
    """The status the game ended with as Windows reports it, once cmd, which
    started it, has ended: whatever Wine did to either Linux process after."""
    game.wait_for_exit(limit_s)
    statuses = [int(found.group(1)) for found in map(STATUS_LINE.match, game.lines()) if found]
    if len(statuses) != 1:
        raise AssertionError(f"cmd printed {len(statuses)} status lines for the game:\n" + "\n".join(game.lines()))
    return statuses[0]


def box_open(xvfb):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % FAILURE_BOX_TITLE],
                           env=xvfb.environment(), capture_output=True, timeout=harness.DEFAULT_LIMIT_S)
    return bool(found.stdout.split())


def windows_path(path):
    """A Linux path as a Windows program under Wine sees it: on drive Z:."""
    return "Z:" + str(path).replace("/", "\\")


# Wine's trace of a control created with its text: the text as Wine prints
# wide strings, with a backslash before a quote, a backslash, n, r, t or the
# four hex digits of any other character outside printable ASCII, and cut
# short (with "..." after it) past about 300 characters of that.
CONTROL_CREATED = re.compile(r'trace:win:WIN_CreateWindowEx L"((?:[^"\\]|\\.)*)"(\.\.\.)? L"Static"')
TRACE_ESCAPE = re.compile(r'\\([0-9a-f]{4}|.)')
TRACE_ESCAPED = {"n": "\n", "r": "\r", "t": "\t"}


def box_texts(trace_lines):
    """The texts of the message boxes' text controls, each with a flag
    telling whether Wine cut it short."""
    def unescape(match):
        escaped = match.group(1)
        if len(escaped) == 4:
            return chr(int(escaped, 16))
        return TRACE_ESCAPED.get(escaped, escaped)
    return [(TRACE_ESCAPE.sub(unescape, found.group(1)), bool(found.group(2)))
            for found in map(CONTROL_CREATED.search, trace_lines) if found]



if __name__ == "__main__":
    unittest.main(verbosity=2)
