"""The built game opening beside a desktop's panel: under the Openbox window
manager, with a dock that reserves the screen's bottom 40 rows, the whole
window, title bar and borders included, lies inside the usable area and is
centred in it, at the game's own 1280x720 where that fits and otherwise at
the largest size of its shape that does. On a 1366x768 laptop screen and on a
1280x720 one."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

GAME = os.environ["ZEPHRANE_GAME"]
SOURCE = os.environ["ZEPHRANE_SOURCE"]

PANEL_ROWS = 40
SCREENS = [(1366, 768), (1280, 720)]
GAME_SIZE = (1280, 720)


def largest_fitting(room_width, room_height):
    """The game's size where the room holds it; otherwise the largest 16:9
    size within the room, whole pixels, rounded down."""
    if room_width >= GAME_SIZE[0] and room_height >= GAME_SIZE[1]:
        return GAME_SIZE
    if room_width * GAME_SIZE[1] > room_height * GAME_SIZE[0]:
        return room_height * GAME_SIZE[0] // GAME_SIZE[1], room_height
    return room_width, room_width * GAME_SIZE[1] // GAME_SIZE[0]


def outer(inside, extents):
    x, y, width, height = inside
    left, right, top, bottom = extents
    return x - left, y - top, width + left + right, height + top + bottom


class Panel(unittest.TestCase):
    def test_the_whole_window_fits_beside_the_panel_centred(self):
        for screen in SCREENS:
            with self.subTest(screen="%dx%d" % screen), harness.Xvfb(*screen) as xvfb:
                manager = harness.WindowManager(xvfb)
                panel = harness.Panel(xvfb, PANEL_ROWS)
                game = harness.Program([GAME], cwd=SOURCE, env=harness.game_environment(xvfb))
                try:
                    usable = harness.work_area(xvfb)
                    self.assertEqual(usable, (0, 0, screen[0], screen[1] - PANEL_ROWS))
                    window = harness.game_window(xvfb, game)
                    extents = harness.wait_until(lambda: harness.frame_extents(xvfb, window),
                                                 what="the title bar and borders")
                    self.assertGreater(extents[2], 0, "Openbox gives the window a title bar")
                    left, right, top, bottom = extents
                    size = largest_fitting(usable[2] - left - right, usable[3] - top - bottom)
                    ux, uy, uw, uh = usable
                    outer_width = size[0] + left + right
                    outer_height = size[1] + top + bottom
                    expected = (ux + (uw - outer_width) // 2 + left, uy + (uh - outer_height) // 2 + top) + size
                    seen = []

                    def placed():
                        seen.append(harness.window_geometry(xvfb, window))
                        return seen[-1] == expected
                    try:
                        harness.wait_until(placed, what="the window at %s" % (expected,))
                    except harness.WaitFailed as failure:
                        raise harness.WaitFailed("%s; it stands at %s with borders %s" % (failure, seen[-1], extents))

                    x, y, width, height = outer(harness.window_geometry(xvfb, window), extents)
                    self.assertGreaterEqual(x, ux)
                    self.assertGreaterEqual(y, uy)
                    self.assertLessEqual(x + width, ux + uw, "the window's right edge past the usable area")
                    self.assertLessEqual(y + height, uy + uh, "the window's lower edge under the panel")
                    self.assertLessEqual(abs((x - ux) - (ux + uw - x - width)), 1, "centred across")
                    self.assertLessEqual(abs((y - uy) - (uy + uh - y - height)), 1, "centred down")

                    game.send_signal()
                    self.assertEqual(game.wait_for_exit(), 0, "\n".join(game.lines("stderr")))
                    self.assertEqual(game.lines("stderr"), [])
                finally:
                    game.kill()
                    panel.close()
                    manager.stop()


if __name__ == "__main__":
    unittest.main(verbosity=2)
