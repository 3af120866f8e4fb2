"""The window under a small stacking window manager (jwm), which gives it a frame with a title
bar as on a desktop: the position kept across starts, and fullscreen by F11 and back. The same
behaviour without a window manager is tested in test_startup.py and test_frame.py."""

import time
import unittest

import harness

TOLERANCE = 2  # pixels


def near(a, b):
    return all(abs(p - q) <= TOLERANCE for p, q in zip(a, b))


class UnderAWindowManager(unittest.TestCase):
    def settled(self, game, want=None, left=None, timeout=5):
        """The window's client area once it lies at want (within the tolerance), or, with
        want None, once it has left the place left and then stopped changing; the last one
        seen after timeout."""
        deadline = time.monotonic() + timeout
        last = game.geometry()
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = game.geometry()
            if want is not None and near(now, want):
                return now
            if want is None and now == last and now != left:
                return now
            last = now
        return last

    def stored(self, game):
        """The stored window state: (w, h, x, y, maximized, fullscreen)."""
        fields = harness.probe(game, "window")[0].split()
        return tuple(int(v) for v in fields[1:])

    def placed_window(self, game):
        """Starts the program at 1000 x 700, moves its frame to (150, 120) and returns where
        the client area came to rest."""
        game.start(["--size", "1000x700"])
        centred = game.geometry()
        game.move_window(150, 120)
        placed = self.settled(game, left=centred)
        self.assertNotEqual(placed[:2], (150, 120), "no frame: is the window manager running?")
        return placed

    # The fault this guards: the frame's corner was put where the client area had been, so
    # every start moved the window by the frame (4 px right and 27 px down under jwm).
    def test_ten_starts_leave_the_window_where_it_was(self):
        game = harness.Game(self, window_manager=True)
        placed = self.placed_window(game)
        game.terminate()
        self.assertEqual(game.wait(), 0)
        for start in range(10):
            game.start([])
            got = self.settled(game, placed)
            self.assertTrue(near(got, placed), "start %d: %s, first %s" % (start + 1, got, placed))
            game.terminate()
            self.assertEqual(game.wait(), 0)
        w, h, x, y, _, _ = self.stored(game)
        self.assertTrue(near((x, y, w, h), placed), (x, y, w, h))

    def test_f11_goes_fullscreen_and_back_to_the_same_plain_window(self):
        game = harness.Game(self, window_manager=True)
        placed = self.placed_window(game)
        screen = (0, 0) + harness.SCREEN_SIZE
        for toggle in range(2):
            game.key("F11")
            got = self.settled(game, screen)
            self.assertEqual(got, screen, "fullscreen %d" % (toggle + 1))
            game.key("F11")
            got = self.settled(game, placed)
            self.assertTrue(near(got, placed), "back %d: %s, before %s" % (toggle + 1, got, placed))
        # Nothing of the fullscreen window was kept as the plain one.
        time.sleep(0.5)  # let late events of the window manager arrive
        game.terminate()
        self.assertEqual(game.wait(), 0)
        w, h, x, y, maximized, fullscreen = self.stored(game)
        self.assertTrue(near((x, y, w, h), placed), (x, y, w, h))
        self.assertEqual((maximized, fullscreen), (0, 0))
        game.start([])
        self.assertTrue(near(self.settled(game, placed), placed))

    # Ended in fullscreen, the program starts in fullscreen and F11 brings back the plain
    # window it had before.
    def test_a_start_in_fullscreen_comes_back_to_the_plain_window(self):
        game = harness.Game(self, window_manager=True)
        placed = self.placed_window(game)
        screen = (0, 0) + harness.SCREEN_SIZE
        game.key("F11")
        self.assertEqual(self.settled(game, screen), screen)
        game.terminate()
        self.assertEqual(game.wait(), 0)
        w, h, x, y, _, fullscreen = self.stored(game)
        self.assertTrue(near((x, y, w, h), placed), (x, y, w, h))
        self.assertEqual(fullscreen, 1)
        game.start([])
        self.assertEqual(self.settled(game, screen), screen)
        game.key("F11")
        got = self.settled(game, placed)
        self.assertTrue(near(got, placed), "%s, before %s" % (got, placed))
        game.terminate()
        self.assertEqual(game.wait(), 0)
        w, h, x, y, _, fullscreen = self.stored(game)
        self.assertTrue(near((x, y, w, h), placed), (x, y, w, h))
        self.assertEqual(fullscreen, 0)


if __name__ == "__main__":
    unittest.main()
