"""The Linux download, unpacked as a player would and played: on this
machine, and in minimal roots of Debian 11 (the oldest glibc it promises)
and Debian 13 (the newest) holding only what a desktop has, no SDL. A
release Debian's archive no longer carries (and of which no root was made
before) is not played in: each test that would says so, as a skipped case
with the reason, and the glibc the program may need is then the next
release's.

Checks what the tarball holds and how (one folder, fixed order, times,
owners and modes), that the program asks the system for no newer glibc than
the oldest release it is played in has (2.31, Debian 11's), that its
README.txt names the glibc the program needs, and for glibc's libraries
alone while SDL keeps loading its back ends at run time, and that
add-to-menu writes a valid menu entry. Then, in each place,
the game is unpacked into a folder named with spaces and Cyrillic letters and
started through a link from another working folder, against an X server of
the test's own (a root reaches it through the server's abstract socket): the
whole loading transcript, the gauge full after the start screen and one tick
less after Space, status 0 after Escape. Without its Assets folder it names
the folders it looked in, and without a display it says so; both end with
status 1.

The roots are made once per machine (tests/lib/desktop_root.sh), which needs
the network; later runs use them as they are.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import played_download  # noqa: E402

TARBALL = pathlib.Path(os.environ["ZEPHRANE_LINUX_TARBALL"])
VERSION = os.environ["ZEPHRANE_VERSION"]
SOURCE = pathlib.Path(os.environ["ZEPHRANE_SOURCE"])
READ_GAUGE = os.environ["ZEPHRANE_READ_GAUGE"]
DESKTOP_ROOT = SOURCE / "tests" / "lib" / "desktop_root.sh"

# The releases whose roots it is played in, beside this machine, with the
# glibc each has.
RELEASES = {"Debian 11": ("bullseye", (2, 31)), "Debian 13": ("trixie", (2, 41))}
HERE_GLIBC = tuple(int(part) for part in os.confstr("CS_GNU_LIBC_VERSION").split()[1].split("."))
GLIBC_LIBRARIES = {"libc.so.6", "libm.so.6", "libdl.so.2", "libpthread.so.0", "librt.so.1", "ld-linux-x86-64.so.2"}
# What SDL opens at run time for X11, Wayland, ALSA, PulseAudio and PipeWire.
LOADED_LIBRARIES = ["libX11.so.6", "libwayland-client.so.0", "libasound.so.2", "libpulse-simple.so.0",
                    "libpipewire-0.3.so.0"]
RUNNABLE = {"zephrane", "add-to-menu"}
UNPACK_FOLDER = pathlib.Path("Дмитрий", "my games")
ROOT_SETUP_LIMIT_S = 1200
START_LIMIT_S = 120
PLAY_LIMIT_S = 120


def run(*arguments, **settings):
    return subprocess.run([str(argument) for argument in arguments], check=True, capture_output=True, text=True,
                          **settings).stdout


class Place:
    """Where the download is unpacked and started: this machine (`root`
    None) or a Debian root, seen from outside at `root`."""

    def __init__(self, name, root=None):
        self.name = name
        self.root = root

    def inside(self, path):
        """A path outside as the game sees it."""
        return path if self.root is None else pathlib.Path("/") / path.relative_to(self.root)

    def unpack(self):
        """Unpacks the tarball into a new folder of this place; returns that
        folder, which holds the game's folder, a link to the game and an
        unrelated folder to start it from."""
        work = pathlib.Path(tempfile.mkdtemp(prefix="zephrane-download-",
                                             dir=None if self.root is None else self.root / "tmp"))
        (work / UNPACK_FOLDER).mkdir(parents=True)
        run("tar", "-xzf", TARBALL, "-C", work / UNPACK_FOLDER)
        (work / "links").mkdir()
        (work / "links" / "zephrane").symlink_to(self.inside(game_folder(work) / "zephrane"))
        # Another program's Assets folder where it is started must not
        # capture the game.
        (work / "elsewhere" / "Assets").mkdir(parents=True)
        return work

    def start(self, work, env):
        """The game started through its link from the unrelated folder."""
        link, elsewhere = self.inside(work / "links" / "zephrane"), self.inside(work / "elsewhere")
        if self.root is None:
            return harness.Program([str(link)], cwd=elsewhere, env=env)
        return harness.Program([str(DESKTOP_ROOT), "run", str(self.root), "--", "/bin/sh", "-c",
                                'cd "$1" && exec "$2"', "sh", str(elsewhere), str(link)], env=env)


def game_folder(work):
    folders = list((work / UNPACK_FOLDER).iterdir())
    assert len(folders) == 1, folders
    return folders[0]


def needed_glibc(program):
    """The newest glibc symbol version the program asks for."""
    return max(tuple(int(part) for part in version.split("."))
               for version in re.findall(r"\bGLIBC_([0-9.]+)\b", run("objdump", "-T", program)))


def desktop_entry_exec(line):
    """The program an Exec value starts: its one quoted argument, with the
    value's escapes undone and then the quoting's."""
    value = re.sub(r"\\(.)", lambda match: match.group(1), line)
    if not (value.startswith('"') and value.endswith('"')):
        raise AssertionError(f"Exec is not one quoted path: {line}")
    return re.sub(r'\\([\\"`$])', r"\1", value[1:-1]).replace("%%", "%")


class LinuxDownloadTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not TARBALL.is_file():
            raise AssertionError(f"no Linux download at {TARBALL}: build it with scripts/linux")
        cls.places = [Place("this machine")]
        cls.newest_glibc = HERE_GLIBC
        # Places no root can be made for, with the reason.
        cls.gone = {}
        for name, (suite, glibc) in RELEASES.items():
            carried = subprocess.run([str(DESKTOP_ROOT), "carried", suite], stderr=subprocess.PIPE, text=True,
                                     timeout=ROOT_SETUP_LIMIT_S)
            if carried.returncode != 0:
                cls.gone[name] = f"not played in {name}: {carried.stderr.strip()}, so no root of it can be made"
                print(f"SKIPPED: {cls.gone[name]}", flush=True)
                continue
            root = subprocess.run([str(DESKTOP_ROOT), "make", suite], check=True, stdout=subprocess.PIPE, text=True,
                                  timeout=ROOT_SETUP_LIMIT_S).stdout.strip()
            cls.places.append(Place(name, pathlib.Path(root)))
            cls.newest_glibc = min(cls.newest_glibc, glibc)
        cls.works = {place.name: place.unpack() for place in cls.places}

    @classmethod
    def tearDownClass(cls):
        for work in getattr(cls, "works", {}).values():
            shutil.rmtree(work, ignore_errors=True)
        # Nothing of a run stays mounted under a root.
        with open("/proc/self/mountinfo") as mounts:
            leftovers = [line for line in mounts if "/zephrane/roots/" in line]
        if leftovers:
            raise AssertionError(f"mounts left under the roots: {leftovers}")

    def here(self):
        return self.works["this machine"]

    def skip_gone_releases(self):
        """Each release played in that no root could be made for, as a
        skipped case naming why."""
        for name, reason in self.gone.items():
            with self.subTest(place=name):
                self.skipTest(reason)

    def test_tarball_is_one_folder_in_a_fixed_order_with_fixed_times_owners_and_modes(self):
        top = f"zephrane-{VERSION}"
        with tarfile.open(TARBALL) as archive:
            members = archive.getmembers()
        names = [member.name for member in members]
        self.assertEqual(names[0], top)
        self.assertTrue(all(name == top or name.startswith(top + "/") for name in names), names)
        self.assertEqual(names, sorted(names, key=lambda name: name.split("/")))
        self.assertEqual({(member.uid, member.gid) for member in members}, {(0, 0)})
        times = {member.mtime for member in members}
        self.assertEqual(len(times), 1, times)
        if (SOURCE / ".git").exists():
            commit_time = int(run("git", "-C", SOURCE, "log", "-1", "--format=%ct"))
            self.assertEqual(times, {commit_time})
        for member in members:
            relative = member.name[len(top) + 1:]
            expected = 0o755 if member.isdir() or relative in RUNNABLE else 0o644
            self.assertEqual(member.mode, expected, member.name)
            self.assertTrue(member.isdir() or member.isfile(), member.name)

    def test_tarball_holds_the_program_its_data_the_readme_the_licence_and_the_icon(self):
        folder = game_folder(self.here())
        found = {path.relative_to(folder).as_posix() for path in folder.rglob("*") if path.is_file()}
        expected = {"zephrane", "README.txt", "LICENSE.txt", "zephrane.png", "add-to-menu"}
        for data in ("Assets", "Sound", "Fonts"):
            for path in (SOURCE / data).rglob("*"):
                if path.is_file():
                    relative = path.relative_to(SOURCE)
                    expected.add(relative.as_posix())
                    self.assertEqual((folder / relative).read_bytes(), path.read_bytes(), relative)
        self.assertEqual(found, expected)
        self.assertEqual((folder / "LICENSE.txt").read_bytes(), (SOURCE / "LICENSE").read_bytes())
        self.assertEqual((folder / "zephrane.png").read_bytes(),
                         (SOURCE / "Assets" / "icons" / "zephrane_256.png").read_bytes())
        readme = (folder / "README.txt").read_text()
        glibc = ".".join(map(str, needed_glibc(folder / "zephrane")))
        for needed in (f"glibc {glibc} or newer", "./zephrane", "./add-to-menu", "Space", "LICENSE.txt"):
            self.assertIn(needed, readme)

    def test_program_asks_the_system_for_the_oldest_played_glibc_and_its_libraries_alone(self):
        program = game_folder(self.here()) / "zephrane"
        glibc = needed_glibc(program)
        needed = set(re.findall(r"\(NEEDED\)\s+Shared library: \[(.+)\]", run("readelf", "-d", program)))
        print(f"the download needs glibc {'.'.join(map(str, glibc))} (its newest GLIBC_ symbol version); "
              f"the oldest release it is played in has {'.'.join(map(str, self.newest_glibc))}; "
              f"NEEDED: {', '.join(sorted(needed))}")
        self.assertLessEqual(glibc, self.newest_glibc)
        self.assertIn("libc.so.6", needed)
        self.assertLessEqual(needed, GLIBC_LIBRARIES, f"not glibc's: {sorted(needed - GLIBC_LIBRARIES)}")

    def test_sdl_loads_every_back_end_of_a_desktop_at_run_time(self):
        program = (game_folder(self.here()) / "zephrane").read_bytes()
        for library in LOADED_LIBRARIES:
            self.assertIn(library.encode() + b"\0", program, library)

    def test_add_to_menu_writes_a_valid_entry_that_starts_the_game_from_where_it_is(self):
        folder = game_folder(self.here())
        data = self.here() / "data"
        env = dict(os.environ, XDG_DATA_HOME=str(data), HOME=str(self.here()))
        run(folder / "add-to-menu", cwd=self.here(), env=env)
        entry = data / "applications" / "zephrane.desktop"
        run("desktop-file-validate", entry)
        fields = dict(line.split("=", 1) for line in entry.read_text().splitlines() if "=" in line)
        self.assertEqual(desktop_entry_exec(fields["Exec"]), str(folder / "zephrane"))
        self.assertEqual(fields["Icon"], str(folder / "zephrane.png"))
        self.assertEqual(fields["Path"], str(folder))

    def test_plays_through_a_link_from_another_folder_here_and_in_each_root(self):
        self.skip_gone_releases()
        for place in self.places:
            with self.subTest(place=place.name), harness.Xvfb() as xvfb:
                work = self.works[place.name]
                game = place.start(work, harness.game_environment(xvfb))
                self.addCleanup(game.kill)
                screen = harness.Screen(xvfb, READ_GAUGE, str(game_folder(work) / "Assets" / "power_tick.png"))
                self.addCleanup(shutil.rmtree, screen.folder, True)
                played_download.play_a_shot_and_quit(self, game, xvfb, screen, START_LIMIT_S, PLAY_LIMIT_S)

    def test_without_its_assets_it_names_the_folders_it_looked_in_and_ends_with_status_one(self):
        self.skip_gone_releases()
        for place in self.places:
            with self.subTest(place=place.name):
                work = self.works[place.name]
                folder = game_folder(work)
                (folder / "Assets").rename(folder / "Assets.away")
                try:
                    game = place.start(work, harness.game_environment(None, SDL_VIDEODRIVER="dummy"))
                    status = game.wait_for_exit(START_LIMIT_S)
                finally:
                    (folder / "Assets.away").rename(folder / "Assets")
                self.assertEqual(status, 1)
                errors = game.lines("stderr")
                self.assertEqual(len(errors), 1, errors)
                self.assertTrue(errors[0].startswith("Could not find the game's data"), errors[0])
                for looked_in in (place.inside(folder), place.inside(work / "elsewhere")):
                    self.assertIn(str(looked_in), errors[0])

    def test_without_a_display_it_says_so_and_ends_with_status_one(self):
        self.skip_gone_releases()
        for place in self.places:
            with self.subTest(place=place.name):
                env = harness.game_environment(None, DISPLAY=None, WAYLAND_DISPLAY=None, SDL_VIDEODRIVER=None)
                game = place.start(self.works[place.name], env)
                self.assertEqual(game.wait_for_exit(START_LIMIT_S), 1)
                self.assertTrue(any(line.startswith("no display: ") for line in game.lines("stderr")),
                                game.lines("stderr"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
