"""The settings, about and licenses pages in the real program under Xvfb, at 1280 x 800.

A difficulty chosen on the settings page is written when the page is left and shown again after
a restart; a colour confirmed in the picker repaints the window's background at once; a
language chosen in the list is saved at once and the page comes back in that language,
scrolled to the top; the about page's licenses button opens the licences and Escape comes back.
Set MERVATIL_TEST_PNG (or the older MERVATIL_PAGES_PNG) to a folder to keep the screenshots.

Page geometry at 1280 x 800: column {190, 900}, header 60, page top 76 - scroll; difficulty
buttons 143.3 wide at a pitch of 151.3, 40 high at y 100; the content scrolls up to 714.
"""
import os
import shutil
import time
import unittest

import harness

W, H = 1280, 800
ACCENT = (0xF5, 0xA6, 0x23)
BACKGROUND = (0x0E, 0x13, 0x20)
SETTLE = 0.4  # seconds for a few frames after an input


def near(c, want, tol=6):
    return all(abs(a - b) <= tol for a, b in zip(c, want))


def differing(png_a, png_b):
    """The share of channels that differ by more than 8 between two screenshots of one size."""
    _, _, a = harness.read_png(png_a)
    _, _, b = harness.read_png(png_b)
    return sum(1 for x, y in zip(a, b) if abs(x - y) > 8) / len(a)


def difficulty_point(i):
    """A point inside difficulty button i, clear of its label."""
    bw = (900 - 40) / 6
    return 190 + i * (bw + 8) + 6, 120


class Pages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for tool in ("Xvfb", "xdotool", "import", "convert"):
            if not shutil.which(tool):
                raise unittest.SkipTest(tool + " is not installed")

    def setUp(self):
        self.game = harness.Game(self)

    def shot(self, name):
        png = self.game.screenshot()
        keep = os.environ.get("MERVATIL_TEST_PNG") or os.environ.get("MERVATIL_PAGES_PNG")
        if keep:
            shutil.copy(png, os.path.join(keep, "e2e_" + name + ".png"))
        return png

    def start(self, screen, lang="en"):
        self.game.start(env={"MERVATIL_SCREEN": screen, "LANGUAGE": lang})
        time.sleep(SETTLE)

    def act(self, fn, *args):
        fn(*args)
        time.sleep(SETTLE)

    def test_difficulty_is_saved_on_leaving_and_shown_after_a_restart(self):
        g = self.game
        self.start("settings")
        png = self.shot("settings_en")
        self.assertTrue(near(g.pixel(png, *difficulty_point(1)), ACCENT))  # medium, the default
        self.act(g.click, *difficulty_point(3))  # expert
        self.assertIsNone(g.data_file("settings.dat"), "changes alone write nothing")
        self.act(g.key, "Escape")  # the only entry: saved, and the page is built anew
        self.assertIsNotNone(g.data_file("settings.dat"))
        g.terminate()
        self.assertEqual(g.wait(), 0)

        self.start("settings")
        png = self.shot("settings_after_restart")
        self.assertTrue(near(g.pixel(png, *difficulty_point(3)), ACCENT))
        self.assertFalse(near(g.pixel(png, *difficulty_point(1)), ACCENT))
        g.terminate()
        self.assertEqual(g.wait(), 0)

    def test_change_never_followed_by_leaving_is_saved_at_exit(self):
        g = self.game
        self.start("settings")
        self.act(g.click, *difficulty_point(5))  # grandmaster
        self.assertIsNone(g.data_file("settings.dat"))
        g.terminate()
        self.assertEqual(g.wait(), 0)
        self.assertIsNotNone(g.data_file("settings.dat"))
        self.start("settings")
        png = self.shot("settings_after_exit")
        self.assertTrue(near(g.pixel(png, *difficulty_point(5)), ACCENT))
        g.terminate()
        self.assertEqual(g.wait(), 0)

    def test_picker_colour_repaints_the_window_background(self):
        g = self.game
        self.start("settings")
        self.act(g.click, 1090 - 65, 76 + 460 + 9)  # Custom of the background row
        png = self.shot("settings_picker")
        self.assertTrue(near(g.pixel(png, 640, 438), (0x2D, 0x80, 0xD2), 3))  # the result swatch
        self.act(g.click, 737, 518)  # OK
        png = self.shot("settings_blue_background")
        self.assertTrue(near(g.pixel(png, 60, 400), (0x2D, 0x80, 0xD2), 3))
        g.terminate()
        self.assertEqual(g.wait(), 0)

    def test_language_choice_saves_and_rebuilds_the_page(self):
        g = self.game
        self.start("settings")
        english = self.shot("settings_top_en")
        for _ in range(14):
            g.click(640, 400, button=5)  # wheel down to the end of the page
            time.sleep(0.03)
        time.sleep(SETTLE)
        self.shot("settings_bottom_en")
        self.act(g.click, 290, 76 - 714 + 1272 + 23)  # the language button
        self.shot("settings_languages_en")
        self.assertIsNone(g.data_file("settings.dat"))
        self.act(g.click, 640, 172 + 40 + 18)  # row 1: Deutsch
        self.assertIsNotNone(g.data_file("settings.dat"), "a language choice is saved at once")
        german = self.shot("settings_top_de")
        # Rebuilt at the top: the difficulty row is back, under a title in the new language.
        self.assertTrue(near(g.pixel(german, *difficulty_point(1)), ACCENT))
        changed = sum(1 for y in range(12, 50) for x in range(500, 780)
                      if g.pixel(german, x, y) != g.pixel(english, x, y))
        self.assertGreater(changed, 50, "the header title did not change")
        g.terminate()
        self.assertEqual(g.wait(), 0)

    def test_about_leads_to_the_licences_and_back(self):
        g = self.game
        self.start("about")
        about = self.shot("about_en")
        title = sum(1 for y in range(65, 116, 2) for x in range(430, 850, 2) if near(g.pixel(about, x, y), ACCENT, 20))
        self.assertGreater(title, 200, "no product title in the accent colour")
        self.act(g.click, 640 - 120, 590)  # the licenses button
        licences = self.shot("licenses_en")
        self.assertGreater(differing(about, licences), 0.01, "the licences did not open")
        self.act(g.click, 640, 182)  # an address: taken, nothing opens
        self.assertTrue(g.running())
        self.act(g.key, "Escape")
        back = self.shot("about_again")
        self.assertLess(differing(about, back), 0.002, "the about page did not come back")
        g.terminate()
        self.assertEqual(g.wait(), 0)


if __name__ == "__main__":
    unittest.main()
