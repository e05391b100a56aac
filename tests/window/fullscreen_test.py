"""The built game in a real window under an X server of its own with a
window manager: it wears the game's icon; F11 on the start screen makes it fill a screen of another
shape with its picture letterboxed, and Alt+Enter in play gives back the
1280x720 window; the power gauge reads the same at either size. Resized to
1000x700, Alt+Enter twice gives back that size and place."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

GAME = os.environ["ZEPHRANE_GAME"]
SOURCE = os.environ["ZEPHRANE_SOURCE"]
READ_GAUGE = os.environ["ZEPHRANE_READ_GAUGE"]
TICK = os.path.join(SOURCE, "Assets", "power_tick.png")

# A 4:3 screen: the 16:9 picture scaled to 1600x900 leaves 150-pixel bars
# above and below.
SCREEN = (1600, 1200)
PICTURE_TOP = 150
PICTURE_BOTTOM = 1050
WINDOW_SIZE = (1280, 720)
RESIZED = (1000, 700)
START_POWER = 10


def rows_are_black(rows, first, last):
    return all(not any(row) for row in rows[first:last])


def gauge_in(screen, area):
    """The gauge's reading in one area (x, y, width, height) of a screenshot:
    the picture alone, as the reader expects it."""
    path, _, _, rows = screen.shot()
    x, y, width, height = area
    harness.write_png(path, width, height, [row[3 * x:3 * (x + width)] for row in rows[y:y + height]])
    return harness.read_gauge(READ_GAUGE, path, TICK)


def wait_for_full_gauge(screen, area, what):
    readings = []

    def reading():
        readings.append(gauge_in(screen, area))
        return readings[-1] == START_POWER
    try:
        harness.wait_until(reading, what=what)
    except harness.WaitFailed as failure:
        raise harness.WaitFailed("%s; readings seen: %s" % (failure, readings[-10:]))


class Fullscreen(unittest.TestCase):
    def test_f11_fills_the_screen_letterboxed_and_alt_enter_gives_the_window_back(self):
        with harness.Xvfb(*SCREEN) as xvfb:
            manager = harness.WindowManager(xvfb)
            game = harness.Program([GAME], cwd=SOURCE, env=harness.game_environment(xvfb))
            try:
                window = harness.game_window(xvfb, game)
                self.assertEqual(harness.window_geometry(xvfb, window)[2:], WINDOW_SIZE)
                # The window wears the game's 64-pixel icon.
                icon = xvfb.run_tool("xprop", "-id", window, "_NET_WM_ICON").decode()
                self.assertIn("Icon (64 x 64):", icon[:200])
                harness.focus(xvfb, window)
                screen = harness.Screen(xvfb, READ_GAUGE, TICK)

                # Window management works on the start screen too.
                harness.press_key(xvfb, "F11")
                harness.wait_until(lambda: harness.window_geometry(xvfb, window) == (0, 0) + SCREEN,
                                   what="the window to fill the screen")
                harness.wait_until(lambda: rows_are_black(screen.shot()[3], 0, PICTURE_TOP) and
                                   rows_are_black(screen.shot()[3], PICTURE_BOTTOM, SCREEN[1]),
                                   what="black bars above and below the picture")
                _, _, _, rows = screen.shot()
                self.assertGreater(len(set(rows[PICTURE_TOP + 2])), 1, "the picture starts right below the bar")
                self.assertGreater(len(set(rows[PICTURE_BOTTOM - 3])), 1, "the picture ends right above the bar")
                # The whole layout, scaled: the gauge shows the start power.
                wait_for_full_gauge(screen, (0, PICTURE_TOP, SCREEN[0], PICTURE_BOTTOM - PICTURE_TOP),
                                    "the full gauge in play, fullscreen")

                harness.press_key(xvfb, "alt+Return")
                harness.wait_until(lambda: harness.window_geometry(xvfb, window)[2:] == WINDOW_SIZE,
                                   what="the 1280x720 window back")
                wait_for_full_gauge(screen, harness.window_geometry(xvfb, window), "the full gauge, windowed")

                # The player's own size and place come back from fullscreen.
                xvfb.run_tool("xdotool", "windowsize", window, str(RESIZED[0]), str(RESIZED[1]))
                harness.wait_until(lambda: harness.window_geometry(xvfb, window)[2:] == RESIZED,
                                   what="the window resized")
                resized = harness.window_geometry(xvfb, window)
                harness.press_key(xvfb, "alt+Return")
                harness.wait_until(lambda: harness.window_geometry(xvfb, window) == (0, 0) + SCREEN,
                                   what="the window to fill the screen again")
                harness.press_key(xvfb, "alt+Return")
                harness.wait_until(lambda: harness.window_geometry(xvfb, window) == resized,
                                   what="the resized window back at %s" % (resized,))

                game.send_signal()
                self.assertEqual(game.wait_for_exit(), 0, "\n".join(game.lines("stderr")))
                self.assertEqual(game.lines("stderr"), [])
            finally:
                game.kill()
                manager.stop()


if __name__ == "__main__":
    unittest.main(verbosity=2)
