"""The built game on a screen too small for its 1280x720 window, as on a
laptop with a panel: the window opens at the largest size of the game's shape
that fits, centred, and shows the whole picture; resized to another shape it
keeps the picture whole between black bars."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

GAME = os.environ["ZEPHRANE_GAME"]
SOURCE = os.environ["ZEPHRANE_SOURCE"]
READ_GAUGE = os.environ["ZEPHRANE_READ_GAUGE"]
TICK = os.path.join(SOURCE, "Assets", "power_tick.png")

SCREEN = (1366, 700)
# 700 rows leave room for 1244 columns of the game's 16:9, and a picture of
# 1244x699 within them.
OPENING_SIZE = (1244, 700)
OPENING_PICTURE_HEIGHT = 699
RESIZED = (1000, 700)
# Within 1000x700 the picture is 1000x562, centred: 69 black rows above.
RESIZED_PICTURE_TOP = 69
RESIZED_PICTURE_HEIGHT = 562
START_POWER = 10
EDGE_ROWS = 12


def crop(rows, area):
    x, y, width, height = area
    return [row[3 * x:3 * (x + width)] for row in rows[y:y + height]]


def shows_detail(rows):
    """Whether any row of the area holds more than one colour."""
    return any(len(set(zip(row[0::3], row[1::3], row[2::3]))) > 1 for row in rows)


def is_black(rows):
    return all(not any(row) for row in rows)


class SmallScreen(unittest.TestCase):
    def gauge_in(self, screen, area):
        path, _, _, rows = screen.shot()
        harness.write_png(path, area[2], area[3], crop(rows, area))
        return harness.read_gauge(READ_GAUGE, path, TICK)

    def wait_for_full_gauge(self, screen, area, what):
        readings = []

        def reading():
            readings.append(self.gauge_in(screen, area))
            return readings[-1] == START_POWER
        try:
            harness.wait_until(reading, what=what)
        except harness.WaitFailed as failure:
            raise harness.WaitFailed("%s; readings seen: %s" % (failure, readings[-10:]))

    def test_the_window_fits_the_screen_and_any_size_keeps_the_picture_whole(self):
        with harness.Xvfb(*SCREEN) as xvfb:
            game = harness.Program([GAME], cwd=SOURCE, env=harness.game_environment(xvfb))
            try:
                window = harness.game_window(xvfb, game)
                # The game places its window once more as it learns what the
                # window manager (none here) adds around it.
                centred = ((SCREEN[0] - OPENING_SIZE[0]) // 2, (SCREEN[1] - OPENING_SIZE[1]) // 2) + OPENING_SIZE
                harness.wait_until(lambda: harness.window_geometry(xvfb, window) == centred,
                                   what="the window at %s" % (centred,))
                x, y, width, height = harness.window_geometry(xvfb, window)
                screen = harness.Screen(xvfb, READ_GAUGE, TICK)
                self.wait_for_full_gauge(screen, (x, y, width, height), "the full gauge in the fitted window")
                # The HUD's corner brackets lie within a few rows of the
                # picture's top and bottom edges: both show.
                _, _, _, rows = screen.shot()
                self.assertTrue(shows_detail(crop(rows, (x, y, width, EDGE_ROWS))), "the picture's top shows")
                self.assertTrue(shows_detail(crop(rows, (x, y + OPENING_PICTURE_HEIGHT - EDGE_ROWS, width, EDGE_ROWS))),
                                "the picture's bottom shows")

                xvfb.run_tool("xdotool", "windowsize", window, str(RESIZED[0]), str(RESIZED[1]))
                harness.wait_until(lambda: harness.window_geometry(xvfb, window)[2:] == RESIZED,
                                   what="the window resized")
                x, y, _, _ = harness.window_geometry(xvfb, window)
                top = y + RESIZED_PICTURE_TOP
                bottom = top + RESIZED_PICTURE_HEIGHT
                harness.wait_until(
                    lambda: is_black(crop(screen.shot()[3], (x, y, RESIZED[0], RESIZED_PICTURE_TOP))) and
                    is_black(crop(screen.shot()[3], (x, bottom, RESIZED[0], y + RESIZED[1] - bottom))),
                    what="black bars above and below the picture")
                _, _, _, rows = screen.shot()
                self.assertTrue(shows_detail(crop(rows, (x, top, RESIZED[0], EDGE_ROWS))))
                self.assertTrue(shows_detail(crop(rows, (x, bottom - EDGE_ROWS, RESIZED[0], EDGE_ROWS))))
                self.wait_for_full_gauge(screen, (x, top, RESIZED[0], RESIZED_PICTURE_HEIGHT),
                                         "the full gauge in the resized window")

                game.send_signal()
                self.assertEqual(game.wait_for_exit(), 0, "\n".join(game.lines("stderr")))
                self.assertEqual(game.lines("stderr"), [])
            finally:
                game.kill()


if __name__ == "__main__":
    unittest.main(verbosity=2)
