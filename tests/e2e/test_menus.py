"""The menu side of the game in the real program under Xvfb, driven with xdotool: splash, menu,
level list with its lock dialog, a first game of level 1 (solved at once with MERVATIL_DEMO=100),
the solved screen, level 2 open afterwards, the gallery card that shows the picture again, and a
held Escape that closes one page without quitting.

Positions are worked out here from the layout rules (header, menu column, card grid, dialog),
not read from the program. Set MERVATIL_E2E_SHOTS to a folder to keep every screenshot.
"""
import math
import os
import shutil
import time
import unittest

import harness

ACCENT = (0xF5, 0xA6, 0x23)
PANEL = (0x18, 0x20, 0x33)
BACKGROUND = (0x0E, 0x13, 0x20)
GREEN = (0x4C, 0xAF, 0x50)
VEILED = tuple(round(0.3 * c) for c in BACKGROUND)  # black at alpha 0.7 over the background
# A Solved chip: green at alpha 0.18 over the caption band.
SOLVED_CHIP = tuple(round(0.82 * p + 0.18 * g) for p, g in zip(PANEL, GREEN))

SOLVE_HANDOVER_S = 2.5  # the playing screen shows the solved screen this long after the last piece


def keep(path, name):
    folder = os.environ.get("MERVATIL_E2E_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        shutil.copy(path, os.path.join(folder, name))


def near(c, want, tol):
    return all(abs(a - b) <= tol for a, b in zip(c, want))


def compact(w, h):
    return w < 900 or h < 620


def header_height(w, h):
    return 52 if compact(w, h) else 60


def menu_button(w, h, i, with_continue):
    """Rectangle (x, y, w, h) of the i-th menu button."""
    c = compact(w, h)
    size = min((w - 48) / 12.24, 36 if c else 56)
    title_y = min(90 if c else 150, 0.2 * h) + size / 2
    bw, bh = min(w / 2, 320), (44 if c else 52)
    placed = 6 * bh + 60 if with_continue else 5 * bh + 48
    y = min(h - placed - 60, max((h - placed) / 2 + 30, title_y + size + 40))
    return ((w - bw) / 2, y + i * (bh + 12), bw, bh)


def card_grid(w, h, band):
    cols = 4 if w >= 1500 else 3 if w >= 1100 else 2 if w >= 760 else 1
    cell_w = (w - 40 - (cols - 1) * 14) / cols
    thumb_h = math.floor(min(0.42 * h, cell_w / 1.5) + 0.5)
    return cols, cell_w, thumb_h, thumb_h + band


def card(w, h, i, band):
    cols, cell_w, thumb_h, cell_h = card_grid(w, h, band)
    y0 = header_height(w, h)
    return (20 + (i % cols) * (cell_w + 14), y0 + 14 + (i // cols) * (cell_h + 14), cell_w, cell_h, thumb_h)


def chip_centre(w, h, level_index, d):
    x, y, cell_w, _, thumb_h = card(w, h, level_index, 76)
    chip_w = (cell_w - 28) / 3
    return (x + 8 + (d % 3) * (chip_w + 6) + chip_w / 2, y + thumb_h + 8 + (d // 3) * 36 + 15)


def dialog_ok(w, h):
    pw = min(w - 64, 360)
    px, py = (w - pw) / 2, (h - 220) / 2
    bw = (pw - 60) / 2
    return (px + 40 + bw + bw / 2, py + 154 + 23)


def centre(r):
    return (r[0] + r[2] / 2, r[1] + r[3] / 2)


class Shot:
    def __init__(self, game, path):
        self.w, self.h, self.data = game.pixels(path)

    def px(self, x, y):
        i = 3 * (int(y) * self.w + int(x))
        return tuple(self.data[i:i + 3])

    def mean(self, x0, y0, x1, y1, step=3):
        vals = [sum(self.px(x, y)) / 3 for y in range(int(y0), int(y1), step) for x in range(int(x0), int(x1), step)]
        return sum(vals) / len(vals)

    def share(self, x0, y0, x1, y1, want, tol, step=2):
        pts = [(x, y) for y in range(int(y0), int(y1), step) for x in range(int(x0), int(x1), step)]
        return sum(1 for x, y in pts if near(self.px(x, y), want, tol)) / len(pts)


class Screens(unittest.TestCase):
    """Screenshots and the checks that tell the screens apart."""

    def shot(self, game, name):
        path = game.screenshot()
        keep(path, name)
        return Shot(game, path)

    def wait_for(self, game, name, check, timeout=8.0):
        """Screenshots until check(shot) holds; the last shot."""
        deadline = time.monotonic() + timeout
        while True:
            s = self.shot(game, name)
            if check(s) or time.monotonic() > deadline:
                return s
            time.sleep(0.3)

    def menu_shown(self, s, w, h, with_continue=False):
        # The primary button of the column: accent across its face.
        x, y, bw, bh = menu_button(w, h, 0, with_continue)
        return s.share(x + 30, y + 6, x + bw - 30, y + bh - 6, ACCENT, 40) > 0.6

    def level_list_shown(self, s, w, h):
        # Level 1's caption band where the grid puts it, just above its chips.
        x, y, cw, _, th = card(w, h, 0, 76)
        return s.share(x + 4, y + th + 1, x + cw - 4, y + th + 7, PANEL, 4, 1) > 0.8

    def veiled(self, s, w):
        # The right end of the header has no text: the window background, or that under the veil.
        return s.share(w - 200, 2, w - 20, 40, VEILED, 4) > 0.9

    def solved_shown(self, s, w, h):
        bw = min(240, w - 64)
        x, y = w / 2 - bw / 2, h - 84 + 16
        return s.share(x + 20, y + 8, x + bw - 20, y + 44, ACCENT, 40) > 0.5


class MenusPath(Screens):
    def run_path(self, w, h, tag):
        game = harness.Game(self)
        game.start(["--size", "%dx%d" % (w, h)], env={"MERVATIL_DEMO": "100"})
        self.assertEqual(game.geometry()[2:], (w, h))

        # Splash: the title in accent around the middle; then a key leads to the menu (a click
        # would do as well, but might land on a menu button once the three seconds are over).
        # Polled: on a loaded machine the first screenshot may come before the first frame.
        def title(s):
            return s.share(w / 2 - 200, h / 2 - 60, w / 2 + 200, h / 2 + 20, ACCENT, 40, 1)
        s = self.wait_for(game, "%s_splash.png" % tag, lambda s: title(s) > 0.05, timeout=3.0)
        self.assertGreater(title(s), 0.05)
        game.key("space")
        s = self.wait_for(game, "%s_menu.png" % tag, lambda s: self.menu_shown(s, w, h))
        self.assertTrue(self.menu_shown(s, w, h), "a key on the splash shows the menu")

        # Menu -> level list.
        game.click(*centre(menu_button(w, h, 0, False)))
        s = self.wait_for(game, "%s_levels.png" % tag, lambda s: self.level_list_shown(s, w, h))
        self.assertTrue(self.level_list_shown(s, w, h))
        x2, y2, cw2, _, th2 = card(w, h, 1, 76)
        locked_brightness = s.mean(x2 + 10, y2 + 40, x2 + cw2 - 10, y2 + th2 - 10)

        # A chip of locked level 2 opens the dialog: the page is veiled, the header too.
        game.click(*chip_centre(w, h, 1, 0))
        s = self.wait_for(game, "%s_locked_dialog.png" % tag, lambda s: self.veiled(s, w))
        self.assertTrue(self.veiled(s, w), "the veil darkens the whole page")
        pw = min(w - 64, 360)
        self.assertGreater(s.share((w - pw) / 2 + 10, (h - 220) / 2 + 60, (w + pw) / 2 - 10,
                                   (h - 220) / 2 + 140, PANEL, 6), 0.5, "the dialog's panel")
        # OK closes it and starts nothing: the list is back, unveiled.
        game.click(*dialog_ok(w, h))
        s = self.wait_for(game, "%s_levels_again.png" % tag, lambda s: self.level_list_shown(s, w, h))
        self.assertTrue(self.level_list_shown(s, w, h))
        self.assertFalse(self.veiled(s, w))

        # Level 1 at 5 x 6; MERVATIL_DEMO=100 places every piece, so it is solved at once and
        # the solved screen follows.
        game.click(*chip_centre(w, h, 0, 0))
        time.sleep(SOLVE_HANDOVER_S)
        s = self.wait_for(game, "%s_solved.png" % tag, lambda s: self.solved_shown(s, w, h), timeout=10)
        self.assertTrue(self.solved_shown(s, w, h), "the solved screen with its Continue button")
        hh = header_height(w, h)
        view_h = h - hh - 84
        self.assertGreater(s.mean(w / 2 - 60, hh + view_h / 2 - 40, w / 2 + 60, hh + view_h / 2 + 40), 25,
                           "the finished picture fills the middle")

        # Continue returns to the rebuilt level list: level 2 is open now (no veil, no lock).
        game.click(w / 2, h - 84 + 16 + 26)
        s = self.wait_for(game, "%s_levels_after.png" % tag, lambda s: self.level_list_shown(s, w, h))
        self.assertTrue(self.level_list_shown(s, w, h))
        open_brightness = s.mean(x2 + 10, y2 + 40, x2 + cw2 - 10, y2 + th2 - 10)
        self.assertGreater(open_brightness, 1.6 * locked_brightness, "level 2's card is no longer veiled")
        # Level 1's 5x6 chip shows the solve.
        cx, cy = chip_centre(w, h, 0, 0)
        self.assertGreater(s.share(cx - 40, cy - 10, cx - 25, cy + 10, SOLVED_CHIP, 8, 1), 0.6)

        # Escape -> menu -> gallery: one card, which opens the picture again.
        game.key("Escape")
        s = self.wait_for(game, "%s_menu_after.png" % tag, lambda s: self.menu_shown(s, w, h))
        self.assertTrue(self.menu_shown(s, w, h), "no puzzle in progress after the solve: six buttons")
        game.click(*centre(menu_button(w, h, 2, False)))
        gx, gy, gw, gh, gth = card(w, h, 0, 52)
        band = lambda s: s.share(gx + 4, gy + gth + 44, gx + gw - 4, gy + gth + 50, PANEL, 4, 1)
        s = self.wait_for(game, "%s_gallery.png" % tag, lambda s: band(s) > 0.8)
        self.assertGreater(band(s), 0.8, "the gallery card's caption band")
        second = card(w, h, 1, 52)
        self.assertLess(s.share(second[0] + 4, second[1] + second[4] + 44, second[0] + second[2] - 4,
                                second[1] + second[4] + 50, PANEL, 4, 1), 0.2, "only one solve, one card")
        game.click(gx + gw / 2, gy + gth / 2)
        s = self.wait_for(game, "%s_gallery_solved.png" % tag, lambda s: self.solved_shown(s, w, h))
        self.assertTrue(self.solved_shown(s, w, h), "the card opens the solved screen")
        game.key("Escape")
        s = self.wait_for(game, "%s_gallery_again.png" % tag, lambda s: band(s) > 0.8)
        self.assertGreater(band(s), 0.8, "back in the gallery")
        game.terminate()
        self.assertEqual(game.wait(), 0)

    def test_path_at_1280x800(self):
        self.run_path(1280, 800, "1280x800")

    def test_path_at_minimum_size(self):
        self.run_path(800, 560, "800x560")


class DirectStart(Screens):
    def test_solved_after_direct_start_leads_to_the_menu(self):
        # Started straight into a game, the solved screen is the only entry of the stack; its
        # way back must still lead somewhere.
        w, h = 1280, 800
        game = harness.Game(self)
        game.start(env={"MERVATIL_SCREEN": "playing", "MERVATIL_DEMO": "100"})
        time.sleep(SOLVE_HANDOVER_S + 0.5)
        path = game.screenshot()
        keep(path, "direct_solved.png")
        bw = min(240, w - 64)
        s = Shot(game, path)
        self.assertGreater(s.share(w / 2 - bw / 2 + 20, h - 60, w / 2 + bw / 2 - 20, h - 40, ACCENT, 40), 0.5)
        game.key("Escape")
        s = self.wait_for(game, "direct_menu.png", lambda s: self.menu_shown(s, w, h))
        self.assertTrue(self.menu_shown(s, w, h), "Escape on the solved screen shows the menu")
        game.terminate()
        self.assertEqual(game.wait(), 0)

    def test_gallery_started_directly_stays_on_escape(self):
        w, h = 1280, 800
        game = harness.Game(self)
        game.start(env={"MERVATIL_SCREEN": "gallery"})
        game.key("Escape")
        time.sleep(0.5)
        path = game.screenshot()
        keep(path, "direct_gallery_empty.png")
        s = Shot(game, path)
        # The empty state: muted text in the middle, nothing else below the header.
        self.assertGreater(s.share(w / 2 - 150, h / 2 - 10, w / 2 + 150, h / 2 + 10, (0x88, 0x92, 0xA6), 40, 1), 0.02)
        self.assertTrue(game.running())
        game.terminate()
        self.assertEqual(game.wait(), 0)

    def test_held_escape_closes_one_page_and_does_not_quit(self):
        # The key's auto-repeat: a held Escape closed the settings page, and its repeats then
        # reached the menu, whose Escape quits the game.
        w, h = 1280, 800
        game = harness.Game(self)
        game.start(env={"MERVATIL_SCREEN": "menu"})
        # The settings page shows its back button in the top left corner, where the menu has nothing.
        back = lambda s: s.share(16, 16, 146, 50, ACCENT, 60, 1) > 0.01
        game.click(*centre(menu_button(w, h, 3, False)))
        s = self.wait_for(game, "held_escape_settings.png", back)
        self.assertTrue(back(s), "the settings page is open")
        game.key_down("Escape")
        time.sleep(1.2)  # well past the X server's auto-repeat delay
        game.key_up("Escape")
        time.sleep(0.5)
        self.assertTrue(game.running(), "a held Escape ended the game")
        s = self.wait_for(game, "held_escape_menu.png", lambda s: self.menu_shown(s, w, h))
        self.assertTrue(self.menu_shown(s, w, h) and not back(s), "the held Escape leads back to the menu")
        game.terminate()
        self.assertEqual(game.wait(), 0)


if __name__ == "__main__":
    unittest.main()
