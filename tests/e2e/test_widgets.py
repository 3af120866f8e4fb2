"""The widgets and the backdrop in the real program: the menu at 1280 x 800 under Xvfb.

The menu shows the drifting pieces, the wavy title, the button column and the footer; the title
moves; hovering a menu button draws its accent ring. Set MERVATIL_TEST_PNG (or the older
MERVATIL_WIDGETS_PNG) to a folder to keep the screenshots.
"""
import os
import shutil
import time
import unittest

import harness

W, H = 1280, 800
ACCENT = (0xF5, 0xA6, 0x23)
MUTED = (0x88, 0x92, 0xA6)
PANEL = (0x18, 0x20, 0x33)
BORDER = (0x2A, 0x33, 0x50)
# Menu at 1280 x 800 without a puzzle in progress: a column of 320 x 52 buttons from y = 276,
# 64 apart; "New puzzle" is the second.
NEW_PUZZLE = (480, 340, 320, 52)


def near(c, want, tol):
    return all(abs(a - b) <= tol for a, b in zip(c, want))


def blend(bg, fg, a):
    return tuple(round(b * (1 - a) + f * a) for b, f in zip(bg, fg))


class Shot:
    def __init__(self, game, path):
        self.w, self.h, self.data = game.pixels(path)

    def px(self, x, y):
        i = 3 * (int(y) * self.w + int(x))
        return tuple(self.data[i:i + 3])

    def colours(self, x0, y0, x1, y1):
        return {self.px(x, y) for y in range(y0, y1) for x in range(x0, x1)}

    def points(self, x0, y0, x1, y1, pred):
        return [(x, y) for y in range(y0, y1) for x in range(x0, x1) if pred(self.px(x, y))]


class MenuWidgets(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for tool in ("Xvfb", "xdotool", "import", "convert"):
            if not shutil.which(tool):
                raise unittest.SkipTest(tool + " is not installed")
        cls.game = harness.Game()
        cls.game.start(env={"MERVATIL_SCREEN": "menu"})
        cls.game.move(5, 5)
        time.sleep(4.0)  # the backdrop's pieces drift in from outside the window

    @classmethod
    def tearDownClass(cls):
        cls.game.close()

    def shot(self, name):
        path = self.game.screenshot()
        keep = os.environ.get("MERVATIL_TEST_PNG") or os.environ.get("MERVATIL_WIDGETS_PNG")
        if keep:
            shutil.copy(path, os.path.join(keep, name + ".png"))
        s = Shot(self.game, path)
        self.assertEqual((s.w, s.h), (W, H))
        return s

    def test_backdrop_title_and_footer(self):
        self.game.move(5, 5)
        time.sleep(0.3)
        s = self.shot("menu")
        # Pieces cut from the pictures in the free space beside the button column.
        beside = s.colours(0, 250, 470, 760) | s.colours(810, 250, W, 760)
        self.assertGreater(len(beside), 500, "the backdrop shows pieces cut from the pictures")
        # The title: accent glyphs around y = 178, centred on the window.
        title = s.points(200, 120, 1080, 240, lambda c: near(c, ACCENT, 30))
        self.assertGreater(len(title), 1500)
        xs = [x for x, _ in title]
        self.assertLess(abs((min(xs) + max(xs)) / 2 - W / 2), 30)
        # The footer: two muted lines centred on y 774 and 790, centred on the window.
        foot = s.points(400, 762, 880, 798, lambda c: near(c, MUTED, 24))
        self.assertGreater(len(foot), 100)
        xs = [x for x, _ in foot]
        self.assertLess(abs((min(xs) + max(xs)) / 2 - W / 2), 20)
        self.assertTrue(any(y < 782 for _, y in foot) and any(y > 783 for _, y in foot), "two lines")

    def test_title_moves(self):
        a = self.shot("title_a")
        time.sleep(0.5)
        b = self.shot("title_b")
        changed = sum(1 for y in range(130, 230) for x in range(300, 980, 2) if a.px(x, y) != b.px(x, y))
        self.assertGreater(changed, 200, "the title bobs and sways")

    def test_hover_ring_on_a_menu_button(self):
        x, y, w, h = NEW_PUZZLE
        self.game.move(5, 5)
        time.sleep(0.3)
        idle = self.shot("idle").px(x, y + h // 2)
        # The left edge column: the body and half of the 1 px border.
        self.assertTrue(near(idle, blend(PANEL, BORDER, 0.5), 12), idle)
        self.game.move(x + w / 2, y + h / 2)
        time.sleep(0.3)
        ring = self.shot("hover").px(x, y + h // 2)
        # The 2 px ring at 0.55 covers the whole column.
        self.assertTrue(near(ring, blend(idle, ACCENT, 0.55), 14), ring)


if __name__ == "__main__":
    unittest.main()
