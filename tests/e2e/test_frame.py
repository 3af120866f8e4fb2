"""The frame loop of the real program under Xvfb: the window and renderer line, what reaches
the screen, the overlay's colours on the software renderer, resizing, fullscreen by F11, the
statistics line and the pacing of a renderer that does not wait for the display."""

import os
import re
import shutil
import time
import unittest

import harness

STATS = re.compile(r"^\[stats\] +(\d+) fps   CPU +([\d.]+) ms   GPU +([\d.]+) ms   (\d+) Kopien  (\d+)x(\d+)$")
# A screen that draws no animation, so two screenshots of it can be compared.
STILL_SCREEN = "licenses"


def keep(path, name):
    """Keeps a screenshot for a human look when MERVATIL_E2E_SHOTS names a folder."""
    folder = os.environ.get("MERVATIL_E2E_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        shutil.copy(path, os.path.join(folder, name))


def children(pid):
    """Process ids whose parent is pid."""
    out = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                    out.append(int(name))
        except (OSError, ValueError, IndexError):
            pass
    return out


class Window(unittest.TestCase):
    def test_window_title_size_and_renderer_line(self):
        game = harness.Game(self)
        line = game.start()
        self.assertRegex(line, r"^\[video\] Treiber x11, Renderer \S+ \((beschleunigt|Software!)\), VSync (an|AUS)$")
        self.assertEqual(game.geometry()[2:], (1280, 800))
        shot = game.screenshot()
        keep(shot, "window_1280x800.png")
        w, h, data = game.pixels(shot)
        self.assertEqual((w, h), (1280, 800))
        # Something was presented: the window is neither left black nor one flat colour.
        self.assertGreater(len(set(data[i:i + 3] for i in range(0, len(data), 3 * 97))), 2)
        game.terminate()
        self.assertEqual(game.wait(), 0)

    # Where OpenGL is drawn by a software rasteriser (a machine without a GPU), the game takes
    # SDL's software renderer, which draws the same pixels for a fraction of the CPU time and
    # memory; a player's SDL_RENDER_DRIVER still wins. Mesa's OpenGL is made a software
    # rasteriser on any machine by LIBGL_ALWAYS_SOFTWARE (and picked by the GL vendor name).
    def test_software_rasteriser_gives_the_software_renderer_unless_the_player_chose(self):
        game = harness.Game(self)
        mesa_software = {"LIBGL_ALWAYS_SOFTWARE": "1", "__GLX_VENDOR_LIBRARY_NAME": "mesa",
                         "MERVATIL_SCREEN": STILL_SCREEN}
        for extra, want in (({}, "software (Software!)"), ({"SDL_RENDER_DRIVER": "opengl"}, "opengl (beschleunigt)")):
            line = game.start(env=dict(mesa_software, **extra))
            self.assertIn("Renderer " + want, line, extra)
            # The child that asked OpenGL is gone once the renderer exists.
            self.assertEqual(children(game.proc.pid), [], extra)
            game.terminate()
            self.assertEqual(game.wait(), 0)

    def test_minimum_size_window_is_drawn_whole(self):
        game = harness.Game(self)
        game.start(["--size", "800x560"])
        self.assertEqual(game.geometry()[2:], (800, 560))
        shot = game.screenshot()
        keep(shot, "window_800x560.png")
        self.assertEqual(game.pixels(shot)[:2], (800, 560))
        game.terminate()
        self.assertEqual(game.wait(), 0)

    def test_resized_window_draws_like_a_fresh_one(self):
        game = harness.Game(self)
        game.start(env={"MERVATIL_SCREEN": STILL_SCREEN})
        game.resize_window(1000, 700)
        time.sleep(0.6)
        self.assertEqual(game.geometry()[2:], (1000, 700))
        resized = game.screenshot()
        game.terminate()
        self.assertEqual(game.wait(), 0)
        game.start(["--size", "1000x700"], env={"MERVATIL_SCREEN": STILL_SCREEN})
        fresh = game.screenshot()
        game.terminate()
        self.assertEqual(game.wait(), 0)
        mean, share, _ = harness.difference(resized, fresh)
        self.assertLess(mean, 1.0)
        self.assertLess(share, 0.002)


class Colours(unittest.TestCase):
    # The fault this guards: on the software renderer (no premultiplied blending) the overlay's
    # colour was multiplied by alpha twice, so text edges, panels and veils came out too dark.
    def test_software_renderer_shows_the_same_colours_as_opengl(self):
        game = harness.Game(self)
        shots = {}
        for driver in ("opengl", "software"):
            line = game.start(env={"MERVATIL_SCREEN": STILL_SCREEN, "SDL_RENDER_DRIVER": driver})
            self.assertIn("Renderer " + driver, line)
            shots[driver] = game.screenshot()
            keep(shots[driver], "colours_%s.png" % driver)
            game.terminate()
            self.assertEqual(game.wait(), 0)
        self.assertIn("[gpu] kein vormultipliziertes Mischen", game.stderr())
        # The overlay is the same cairo picture on both; only the blending differs, and that
        # by rounding at most. A text edge blended twice is off by dozens.
        mean, share, largest = harness.difference(shots["opengl"], shots["software"])
        self.assertLess(mean, 0.5)
        self.assertLessEqual(largest, 8)

    def test_overlay_lies_over_the_background(self):
        game = harness.Game(self)
        game.start(env={"MERVATIL_SCREEN": STILL_SCREEN})
        shot = game.screenshot()
        game.terminate()
        self.assertEqual(game.wait(), 0)
        w, h, data = game.pixels(shot)
        # Every corner is opaque screen content: the background clear or the page over it,
        # never the black of an undrawn window.
        for x, y in ((2, 2), (w - 3, 2), (2, h - 3), (w - 3, h - 3)):
            r, g, b = game.pixel(shot, x, y)
            self.assertGreater(r + g + b, 0, (x, y))


class Fullscreen(unittest.TestCase):
    # Without a window manager (bare Xvfb) the X server does not resize a window for
    # fullscreen, so these watch the settings file, which every toggle rewrites at once.

    def test_f11_saves_the_settings_at_once_on_every_press(self):
        game = harness.Game(self)
        game.start()
        self.assertNotIn("settings.dat", game.data_files())
        watch = game.watch_data_file("settings.dat")
        game.key("F11")
        time.sleep(0.4)
        game.key("F11")
        time.sleep(0.4)
        self.assertEqual(watch.stop(), 2)
        game.terminate()
        self.assertEqual(game.wait(), 0)

    # The fault this guards: holding F11 toggled fullscreen and rewrote the settings file on
    # every key repeat.
    def test_f11_held_down_toggles_once(self):
        game = harness.Game(self)
        game.start()
        watch = game.watch_data_file("settings.dat")
        game.key_down("F11")
        time.sleep(1.5)  # the X server repeats a held key after 0.66 s, 25 times a second
        game.key_up("F11")
        time.sleep(0.4)
        self.assertEqual(watch.stop(), 1)
        game.terminate()
        self.assertEqual(game.wait(), 0)

    def test_other_keys_save_nothing(self):
        game = harness.Game(self)
        game.start()
        watch = game.watch_data_file("settings.dat")
        game.key("F10", "a", "q")
        time.sleep(0.4)
        self.assertEqual(watch.stop(), 0)
        self.assertTrue(game.running())
        game.terminate()
        self.assertEqual(game.wait(), 0)


class Statistics(unittest.TestCase):
    def test_stats_line_once_a_second(self):
        game = harness.Game(self)
        game.start(env={"MERVATIL_STATS": ""})
        line = game.wait_line("[stats]", timeout=5, stream="stderr", count=2)
        self.assertIsNotNone(line, game.stderr())
        m = STATS.match(line)
        self.assertIsNotNone(m, line)
        self.assertEqual((m.group(5), m.group(6)), ("1280", "800"))
        self.assertGreater(int(m.group(1)), 0)
        game.terminate()
        self.assertEqual(game.wait(), 0)

    def test_no_stats_without_the_variable(self):
        game = harness.Game(self)
        game.start()
        time.sleep(1.5)
        game.terminate()
        self.assertEqual(game.wait(), 0)
        self.assertNotIn("[stats]", game.stderr())

    # The fault this guards: with a present that does not wait for the display (the dummy
    # driver's software renderer runs some 18,000 empty frames a second) the loop burned a core.
    def test_unpaced_renderer_is_held_near_the_display_rate(self):
        game = harness.Game(self)
        game.launch(env={"MERVATIL_STATS": "1", "SDL_VIDEODRIVER": "dummy"})
        lines = [game.wait_line("[stats]", timeout=6, stream="stderr", count=n) for n in (2, 3)]
        game.terminate()
        self.assertEqual(game.wait(), 0)
        for line in lines:
            self.assertIsNotNone(line, game.stderr())
            fps = int(STATS.match(line).group(1))
            self.assertGreater(fps, 20, line)
            # A frame is held to about one display frame (at most 4/3 of the rate), instead of
            # running as fast as the renderer goes.
            self.assertLess(fps, 100, line)


if __name__ == "__main__":
    unittest.main()
