"""The built game started headless against bad files and bad environments:
it reports the cause on standard error, runs its frames and quits with status
0 on SIGTERM, or ends at once with status 1 and its one clear line."""

import os
import random
import shutil
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

GAME = os.environ["ZEPHRANE_GAME"]
SOURCE = os.environ["ZEPHRANE_SOURCE"]
DATA_FOLDERS = ("Assets", "Sound", "Fonts")
LAST_TRANSCRIPT_LINE = "Loading: Assets/enemy_power_tick.png..."
WINDOW_TITLE = "Zephrane"

# One file of each kind the game loads.
ASSETS = {
    "png": "Assets/hud.png",
    "wav": "Sound/player_shoot.wav",
    "mp3": "Sound/Main_Theme.mp3",
    "ttf": "Fonts/Thirteen-Pixel-Fonts.ttf",
}


def original(path):
    with open(os.path.join(SOURCE, path), "rb") as source:
        return source.read()


def png_header_only(width, height):
    """A PNG whose header declares a huge image, followed by a token of data:
    what a 40000x40000 picture looks like to the game before decoding."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\x00" * 4096))


def bad_contents(kind, fault):
    """The bytes to put at the asset's path; None removes the file."""
    good = original(ASSETS[kind])
    if fault == "missing":
        return None
    if fault == "zero bytes":
        return b""
    if fault == "truncated":
        return good[:len(good) // 2]
    if fault == "random bytes":
        return random.Random(kind).randbytes(4096)
    if fault == "wrong format":
        # Each kind gets another kind's real file.
        return original(ASSETS["wav"] if kind == "png" else ASSETS["png"])
    raise ValueError(fault)


def place_game(folder):
    """The built game inside `folder`, where it looks for its data first:
    started from there it takes the folder's data, not the source root's
    around the build tree. A hard link, or a copy across file systems; not a
    symbolic link, which the game would see through to the build tree."""
    placed = os.path.join(folder, os.path.basename(GAME))
    try:
        os.link(GAME, placed)
    except OSError:
        shutil.copy2(GAME, placed)
    return placed


class DataFolder:
    """A folder with the game and its data files, which link to the committed
    ones except the files a case replaces."""

    def __init__(self, replacements=None):
        self.path = tempfile.mkdtemp(prefix="zephrane-hostile-")
        self.game = place_game(self.path)
        for folder in DATA_FOLDERS:
            os.mkdir(os.path.join(self.path, folder))
            for name in os.listdir(os.path.join(SOURCE, folder)):
                os.symlink(os.path.join(SOURCE, folder, name), os.path.join(self.path, folder, name))
        for relative, contents in (replacements or {}).items():
            target = os.path.join(self.path, relative)
            os.remove(target)
            if contents is not None:
                with open(target, "wb") as out:
                    out.write(contents)

    def __exit__(self, *_):
        shutil.rmtree(self.path, ignore_errors=True)


def headless(**overrides):
    """The game asks for SDL's dummy drivers explicitly, as the tests must."""
    settings = {"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}
    settings.update(overrides)
    return harness.game_environment(None, **settings)


# Games run side by side: each spends the five seconds of its start screen
# before it can act on the quit request, and those seconds overlap.
BATCH_SIZE = 8


class Case:
    """One start of the game: the files it finds, its environment, and how a
    test checks what it did."""

    def __init__(self, name, replacements=None, env=None, stdout_lines_read=None, status=0,
                 loaded=lambda line: line == LAST_TRANSCRIPT_LINE, loaded_stream="stdout"):
        self.name = name
        self.replacements = replacements or {}
        self.env = env or headless()
        self.stdout_lines_read = stdout_lines_read
        self.status = status
        self.loaded = loaded
        self.loaded_stream = loaded_stream


def run_cases(test, cases, check):
    """Starts each case's game; one that should play is ended with SIGTERM
    once loaded (SDL turns it into a quit request, which only a play frame acts
    on), and must leave with status 0. Then `check(case, game)` in a subtest."""
    for first in range(0, len(cases), BATCH_SIZE):
        batch = cases[first:first + BATCH_SIZE]
        folders = [DataFolder(case.replacements) for case in batch]
        games = [harness.Program([folder.game], cwd=folder.path, env=case.env,
                                 stdout_lines_read=case.stdout_lines_read)
                 for case, folder in zip(batch, folders)]
        try:
            for case, game in zip(batch, games):
                with test.subTest(case=case.name):
                    if case.status == 0:
                        game.wait_for_line(case.loaded, stream=case.loaded_stream)
                        game.send_signal()
                    test.assertEqual(game.wait_for_exit(), case.status, "\n".join(game.lines("stderr")))
                    check(case, game)
        finally:
            for game, folder in zip(games, folders):
                game.kill()
                folder.__exit__()


# The line of a window that has no renderer; SDL's dummy video driver, which
# the headless cases ask for, has none to give.
NO_RENDERER = "Could not create the renderer, so the window stays black: "


def our_lines(game):
    """Standard error without the libraries' own chatter (libpng, mpg123) and
    without the line of the missing renderer."""
    ours = ("Could not", "no display:", "sound is off:")
    return [line for line in game.lines("stderr") if line.startswith(ours) and not line.startswith(NO_RENDERER)]


def renderer_lines(game):
    return [line for line in game.lines("stderr") if line.startswith(NO_RENDERER)]


# Decoders that play what there is of a cut-short file: nothing to report.
PLAYED_AS_FAR_AS_IT_GOES = {("wav", "truncated"), ("mp3", "truncated")}


class BadFiles(unittest.TestCase):
    def test_each_kind_of_file_in_each_bad_shape_is_named_and_play_goes_on(self):
        faults = ("missing", "zero bytes", "truncated", "random bytes", "wrong format")
        cases = [Case((kind, fault), {path: bad_contents(kind, fault)})
                 for kind, path in ASSETS.items() for fault in faults]
        cases.append(Case(("png", "declares 40000x40000"), {ASSETS["png"]: png_header_only(40000, 40000)}))

        def check(case, game):
            kind = case.name[0]
            path = ASSETS[kind]
            self.assertIn("window initialized", game.lines())
            errors = our_lines(game)
            if case.name in PLAYED_AS_FAR_AS_IT_GOES:
                self.assertEqual(errors, [])
                return
            self.assertTrue(errors, "nothing said about %s" % path)
            for line in errors:
                self.assertIn('"%s"' % path, line)
            if kind == "png":
                # The transcript is the usual one: its line, without "Loaded!".
                self.assertIn("Loading: %s..." % path, game.lines())
            if case.name[1].startswith("declares"):
                self.assertEqual(len(errors), 1, errors)
                self.assertIn("40000x40000", errors[0])
        run_cases(self, cases, check)


class BadEnvironments(unittest.TestCase):
    def test_each_environment_fault_is_named_once_and_handled(self):
        no_display = dict(WAYLAND_DISPLAY=None, SDL_VIDEODRIVER=None, SDL_AUDIODRIVER="dummy")
        # The last image is missing, so its line on standard error comes
        # after the game has written to the pipe that was closed.
        last_image = "Assets/enemy_power_tick.png"
        cases = [
            Case("no display", env=harness.game_environment(None, DISPLAY=None, **no_display), status=1),
            Case("a display nobody serves", env=harness.game_environment(None, DISPLAY=":1999", **no_display),
                 status=1),
            Case("no sound device", env=headless(SDL_AUDIODRIVER="no-such-audio")),
            Case("window fails", env=headless(SDL_VIDEODRIVER="no-such-driver"), status=1),
            Case("window without a renderer"),
            Case("console goes away", {last_image: None}, stdout_lines_read=3,
                 loaded=lambda line: last_image in line, loaded_stream="stderr"),
        ]

        def check(case, game):
            errors = our_lines(game)
            if case.status == 1:
                self.assertEqual(len(errors), 1, game.lines("stderr"))
                self.assertNotIn("Loaded!", game.lines())
                self.assertEqual(game.lines()[-1], LAST_TRANSCRIPT_LINE)
            if case.name in ("no display", "a display nobody serves"):
                self.assertTrue(errors[0].startswith("no display: "), errors[0])
                self.assertNotIn("window initialized", game.lines())
            elif case.name == "window fails":
                # Nothing else is to blame, least of all the images.
                self.assertEqual(game.lines("stderr"), errors)
                self.assertIn("window", errors[0])
            elif case.name == "window without a renderer":
                self.assertEqual(errors, [])
                self.assertIn("window initialized", game.lines())
                self.assertNotIn("renderer initialized", game.lines())
                self.assertEqual(len(renderer_lines(game)), 1, game.lines("stderr"))
                # SDL's reason follows.
                self.assertTrue(renderer_lines(game)[0][len(NO_RENDERER):].strip(), renderer_lines(game))
            elif case.name == "no sound device":
                self.assertEqual(len(errors), 1, game.lines("stderr"))
                self.assertTrue(errors[0].startswith("sound is off: "), errors[0])
                self.assertEqual(game.lines()[:2], ["window initialized", "loading main theme:"])
            elif case.name == "console goes away":
                self.assertEqual(len(game.lines()), 3)
                self.assertEqual(errors, ['Could not load "%s": Couldn\'t open %s' % (last_image, last_image)])
        run_cases(self, cases, check)


class WindowWithoutGl(unittest.TestCase):
    def test_a_window_whose_gl_library_is_missing_says_why_it_stays_black_and_plays_on(self):
        """A real window on an X server, but the GL library that the
        renderer needs cannot be loaded: what a machine without a working GL
        driver shows the game."""
        missing_gl = "/nonexistent/zephrane-test/libGL.so.1"
        folder = DataFolder()
        self.addCleanup(folder.__exit__)
        with harness.Xvfb() as xvfb:
            env = harness.game_environment(xvfb, SDL_AUDIODRIVER="dummy", SDL_OPENGL_LIBRARY=missing_gl)
            with harness.Program([folder.game], cwd=folder.path, env=env) as game:
                game.wait_for_line(LAST_TRANSCRIPT_LINE)
                harness.find_window(xvfb, WINDOW_TITLE)
                # The frames run: the quit request is acted on at the first
                # frame of play.
                game.send_signal()
                self.assertEqual(game.wait_for_exit(), 0, "\n".join(game.lines("stderr")))
        self.assertEqual(game.lines()[0], "window initialized")
        self.assertNotIn("renderer initialized", game.lines())
        self.assertEqual(our_lines(game), [])
        lines = renderer_lines(game)
        self.assertEqual(len(lines), 1, game.lines("stderr"))
        # SDL's reason names the library it could not load.
        self.assertIn(missing_gl, lines[0][len(NO_RENDERER):])


if __name__ == "__main__":
    unittest.main(verbosity=2)
