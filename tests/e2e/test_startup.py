"""Start-up and shut-down of the real program: informational options, start-up failures, the
start screen variable, "--size", the window geometry kept across starts, and termination by
signals."""

import os
import signal
import time
import unittest

import harness

USAGE = "MERVATIL_SCREEN: menu levels playing gallery settings about licenses"
HELP = ("Quorvel's Puzzle 1.1.0\n  --version    Version ausgeben\n  --fullscreen im Vollbild starten\n"
        "  --windowed   im Fenster starten\n  --size BxH   mit dieser Fenstergroesse starten\n")


class InfoOptions(unittest.TestCase):
    def test_first_informational_option_decides_before_anything_is_set_up(self):
        folders = harness.Folders()
        self.addCleanup(folders.remove)
        # No display and an impossible video driver: nothing may be started for these.
        env = dict(folders.env(), SDL_VIDEODRIVER="no-such-driver", DISPLAY="")
        cases = [
            (["--version"], "Quorvel's Puzzle 1.1.0 (Build 1000)\n"),
            (["--help"], HELP),
            (["--version", "--help"], "Quorvel's Puzzle 1.1.0 (Build 1000)\n"),
            (["--help", "--version"], HELP),
            (["--bogus", "--size", "--version"], "Quorvel's Puzzle 1.1.0 (Build 1000)\n"),
        ]
        for args, want in cases:
            with self.subTest(args=args):
                code, out, err = harness.run_plain(args, env)
                self.assertEqual(code, 0)
                self.assertEqual(out, want)
                self.assertEqual(err, "")
        # Not even the crash handler or the store ran: no data folder was made.
        self.assertEqual(os.listdir(folders.data), [])


class StartFailures(unittest.TestCase):
    def test_bad_video_driver_exits_1_with_the_sdl_message(self):
        folders = harness.Folders()
        self.addCleanup(folders.remove)
        env = dict(folders.env(), SDL_VIDEODRIVER="no-such-driver", SDL_AUDIODRIVER="dummy")
        code, out, err = harness.run_plain([], env)
        self.assertEqual(code, 1)
        self.assertRegex(err, r"(?m)^SDL_Init: .+$")
        self.assertNotIn("[video]", out)
        # Nothing is saved on a failed start.
        self.assertFalse(os.path.exists(os.path.join(folders.data_dir, "settings.dat")))


class StartScreen(unittest.TestCase):
    def test_unknown_screen_prints_the_usage_line_and_starts_normally(self):
        for value in ("bogus", "", "splash"):
            with self.subTest(value=value):
                game = harness.Game(self)
                game.start(env={"MERVATIL_SCREEN": value})
                self.assertIn(USAGE, game.stderr().splitlines())
                self.assertTrue(game.running())
                game.terminate()
                self.assertEqual(game.wait(), 0)
                game.close()

    def test_known_screen_prints_nothing(self):
        game = harness.Game(self)
        game.start(env={"MERVATIL_SCREEN": "about"})
        game.terminate()
        self.assertEqual(game.wait(), 0)
        self.assertNotIn(USAGE, game.stderr())


class WindowSize(unittest.TestCase):
    def test_size_forms(self):
        game = harness.Game(self)
        sw, sh = harness.SCREEN_SIZE
        cases = [
            # arguments, expected window size, the size it was centred for
            (["--size", "1024x768"], (1024, 768), (1024, 768)),
            (["--size", "1024X768"], (1280, 800), (1280, 800)),  # not read: the stored default
            (["--size", "600x800"], (1280, 800), (1280, 800)),   # below 640 x 480: not taken
            # Taken and centred, then the minimum size enlarges the window.
            (["--size", "700x500"], (800, 560), (700, 500)),
            (["--size"], (1280, 800), (1280, 800)),
        ]
        for args, (w, h), (cw, ch) in cases:
            with self.subTest(args=args):
                for name in game.data_files():  # every case from the defaults
                    os.remove(os.path.join(game.folders.data_dir, name))
                try:
                    game.start(args)
                    x, y, gw, gh = game.geometry()
                    self.assertEqual((gw, gh), (w, h))
                    self.assertLessEqual(abs(x - (sw - cw) // 2), 1)
                    self.assertLessEqual(abs(y - (sh - ch) // 2), 1)
                    game.terminate()
                    self.assertEqual(game.wait(), 0)
                finally:
                    game.kill()

    # The fault this guards: "--size 16000x12000" opened a window of 2.3 GB and was remembered,
    # and above 16384 the program ended with exit code 1.
    def test_size_beyond_the_display_is_cut_to_it_and_only_that_is_kept(self):
        game = harness.Game(self)
        sw, sh = harness.SCREEN_SIZE  # bare Xvfb: the usable area is the whole screen
        cases = [
            # argument, window and stored size, whether it was cut
            ("16000x12000", (sw, sh), True),
            ("20000x20000", (sw, sh), True),
            ("3000x900", (sw, 900), True),
            ("1920x1200", (sw, sh), False),
            ("1024x768", (1024, 768), False),
        ]
        for arg, (w, h), cut in cases:
            with self.subTest(arg=arg):
                try:
                    game.start(["--size", arg])
                    self.assertEqual(game.geometry()[2:], (w, h))
                    game.terminate()
                    self.assertEqual(game.wait(), 0)
                    said = [l for l in game.stderr().splitlines() if "--size" in l]
                    want = ["[video] --size %s ist groesser als der Bildschirm, nehme %dx%d" % (arg, w, h)]
                    self.assertEqual(said, want if cut else [])
                    stored = harness.probe(game, "window")[0].split()
                    self.assertEqual((int(stored[1]), int(stored[2])), (w, h))
                finally:
                    game.kill()

    def test_size_argument_is_consumed_even_when_unusable(self):
        game = harness.Game(self)
        game.start(["--size", "--fullscreen"])  # "--fullscreen" is the size here, not an option
        self.assertEqual(game.geometry()[2:], (1280, 800))
        game.terminate()
        self.assertEqual(game.wait(), 0)

    def test_geometry_is_restored_on_the_next_start(self):
        game = harness.Game(self)
        game.start(["--size", "1000x700"])
        game.move_window(150, 120)
        game.resize_window(1100, 720)
        time.sleep(0.5)
        game.terminate()
        self.assertEqual(game.wait(), 0)
        game.start([])
        self.assertEqual(game.geometry(), (150, 120, 1100, 720))
        game.terminate()
        self.assertEqual(game.wait(), 0)

    def test_size_option_persists(self):
        game = harness.Game(self)
        game.start(["--size", "900x650"])
        game.terminate()
        self.assertEqual(game.wait(), 0)
        game.start([])
        self.assertEqual(game.geometry()[2:], (900, 650))
        game.terminate()
        self.assertEqual(game.wait(), 0)


class Termination(unittest.TestCase):
    def test_one_sigterm_saves_and_exits_0(self):
        game = harness.Game(self)
        game.start()
        self.assertNotIn("settings.dat", game.data_files())  # a fresh start writes nothing
        game.terminate()
        self.assertEqual(game.wait(), 0)
        self.assertIn("settings.dat", game.data_files())
        self.assertEqual(game.runtime_files(), [])  # no crash report

    def test_sigint_and_sighup_end_like_sigterm(self):
        for sig in (signal.SIGINT, signal.SIGHUP):
            with self.subTest(sig=sig):
                game = harness.Game(self)
                game.start()
                game.signal(sig)
                self.assertEqual(game.wait(), 0)
                self.assertIn("settings.dat", game.data_files())
                game.close()

    def test_two_sigterms_exit_143_at_once(self):
        game = harness.Game(self)
        game.start()
        game.terminate()
        # Signals of one kind do not queue: give the first a moment to be taken, but send
        # the second long before the normal shut-down could have ended.
        time.sleep(0.01)
        t0 = time.monotonic()
        game.terminate()
        code = game.wait()
        self.assertLess(time.monotonic() - t0, 1.0)
        self.assertEqual(code, 143)

    def test_ctrl_q_ends_normally(self):
        game = harness.Game(self)
        game.start()
        game.key("ctrl+q")
        self.assertEqual(game.wait(), 0)
        self.assertIn("settings.dat", game.data_files())

    def test_last_move_is_saved_and_the_end_is_orderly(self):
        # The live screen is deleted while everything it may use still exists: a playing
        # screen writes its last move on the way out, and nothing is used after it is gone
        # (exit 0, no crash report), also when the start screen was set up before the
        # window and the GPU layer.
        game = harness.Game(self)
        game.start(env={"MERVATIL_SCREEN": "playing"})
        time.sleep(0.5)
        # Two quick moves from the left tray strip onto the board; the second one lands
        # inside the autosave interval of the first, so the exit has to write it.
        game.drag(64, 150, 400, 300, steps=4, pause=0.01)
        game.drag(64, 250, 600, 500, steps=4, pause=0.01, release=False)
        last_move = time.time_ns()
        game.mouse_up()
        # A few frames to take the release (more on a loaded machine), still inside the
        # autosave interval of 0.4 s.
        time.sleep(0.3)
        game.terminate()
        self.assertEqual(game.wait(), 0)
        self.assertIn("saves.dat", game.data_files())
        self.assertGreater(game.data_mtime("saves.dat"), last_move)
        self.assertEqual(game.runtime_files(), [])
        self.assertNotRegex(game.stderr(), r"(?i)sanitizer|runtime error")


if __name__ == "__main__":
    unittest.main()
