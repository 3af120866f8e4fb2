"""The crash report of the real program under Xvfb: a SIGSEGV sent to the running game leaves
"Mervatil_crash.txt", which names the signal and the screen last built, and the process still
dies of SIGSEGV, as it would without the handler. The report goes to XDG_RUNTIME_DIR, or to the
data folder when that variable is unset or empty; it ends by naming the installed README, in the
install prefix's documentation folder. Core dumps are switched off for the game.
"""
import os
import resource
import shutil
import signal
import time
import unittest

import harness

REPORT = "Mervatil_crash.txt"
HEADER = ("Quorvel's Puzzle 1.1.0 (Build 1000)\n"
          "portiert aus 1.1 Build 1299\n"
          + "-" * 41 + "\n")
SEGV_LINE = "Signal: SIGSEGV (Zugriff auf fremden Speicher)\n"
FOOTER_START = "\nDiese Datei wird NICHT verschickt. Wenn du magst, schick sie an\n"
FOOTER_END = " \u2014 daraus laesst sich der Fehler finden.\n"


def installed_readme():
    """Where `cmake --install` puts the README: $MERVATIL_DOC_DIR (set by CTest) + README.md."""
    doc_dir = os.environ.get("MERVATIL_DOC_DIR")
    if not doc_dir:
        raise RuntimeError("MERVATIL_DOC_DIR does not name the documentation folder")
    return os.path.join(doc_dir, "README.md")


class WithoutRuntimeDir(harness.Game):
    """The game started with XDG_RUNTIME_DIR removed from its environment."""

    def env(self, extra=None):
        full = super().env(extra)
        full.pop("XDG_RUNTIME_DIR", None)
        return full


class CrashReport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for tool in ("Xvfb", "xdotool"):
            if not shutil.which(tool):
                raise unittest.SkipTest(tool + " is not installed")
        # No core files from the crashes asked for here (the children inherit the limit).
        _, hard = resource.getrlimit(resource.RLIMIT_CORE)
        resource.setrlimit(resource.RLIMIT_CORE, (0, hard))

    def crash(self, game, env):
        game.start(env=env)
        time.sleep(0.5)  # the start screen is built in the first frame
        self.assertTrue(game.running())
        game.signal(signal.SIGSEGV)
        self.assertEqual(game.wait(15), -signal.SIGSEGV, "the process must die of the signal itself")

    def read(self, folder):
        path = os.path.join(folder, REPORT)
        self.assertTrue(os.path.isfile(path), "no report in " + folder)
        with open(path, "rb") as f:
            return f.read().decode("utf-8")

    def check_report(self, text, context):
        self.assertTrue(text.startswith(HEADER), text)
        body = text[len(HEADER):]
        self.assertTrue(body.startswith(SEGV_LINE), text)
        body = body[len(SEGV_LINE):]
        line = "Zuletzt: " + context + "\n"
        self.assertTrue(body.startswith(line), text)
        footer = body[len(line):]
        self.assertTrue(footer.startswith(FOOTER_START), text)
        # The last line starts with the README's full path, ready to be copied.
        self.assertTrue(footer.endswith("\n" + installed_readme() + ")" + FOOTER_END), text)
        self.assertEqual(footer.count("\n"), 4, text)

    def test_report_in_the_runtime_folder_names_the_settings_screen(self):
        game = harness.Game(self)
        self.crash(game, {"MERVATIL_SCREEN": "settings"})
        self.check_report(self.read(game.folders.runtime), "Bildschirm 6, Bild -, Raster 0x0")
        self.assertNotIn(REPORT, game.data_files())

    def test_report_follows_the_screen_last_built(self):
        game = harness.Game(self)
        game.start(env={"MERVATIL_SCREEN": "about"})
        time.sleep(0.3)
        game.click(640 - 120, 590)  # the about page's licenses button
        time.sleep(0.5)
        game.signal(signal.SIGSEGV)
        self.assertEqual(game.wait(15), -signal.SIGSEGV)
        self.check_report(self.read(game.folders.runtime), "Bildschirm 8, Bild -, Raster 0x0")

    def test_report_goes_to_the_data_folder_without_a_runtime_folder(self):
        for name, make, env in (
                ("unset", WithoutRuntimeDir, {}),
                ("empty", harness.Game, {"XDG_RUNTIME_DIR": ""})):
            with self.subTest(name):
                game = make(self)
                env = dict(env, MERVATIL_SCREEN="settings")
                self.crash(game, env)
                self.check_report(self.read(game.folders.data_dir), "Bildschirm 6, Bild -, Raster 0x0")
                self.assertEqual(game.runtime_files(), [])
                game.close()

    def test_a_second_crash_rewrites_the_report(self):
        game = harness.Game(self)
        self.crash(game, {"MERVATIL_SCREEN": "licenses"})
        self.check_report(self.read(game.folders.runtime), "Bildschirm 8, Bild -, Raster 0x0")
        self.crash(game, {"MERVATIL_SCREEN": "settings"})
        self.check_report(self.read(game.folders.runtime), "Bildschirm 6, Bild -, Raster 0x0")


if __name__ == "__main__":
    unittest.main()
