"""The data folder under pressure, with the real program: a second copy started on the same data
folder while the first one runs, and a file-size limit that every save of the game exceeds.

A second copy must not touch the first one's files: it says so on standard error and in a
message box and ends with 1 at once, with or without a display. Under a file-size limit a save
fails like any other write (the game neither dies of SIGXFSZ nor goes quiet about it).
"""
import errno
import os
import resource
import subprocess
import time
import unittest

import acceptance_common as ac
import harness

SECOND_COPY = "[storage] %s läuft schon mit dem Datenordner %s — dieser zweite Start endet" % (
    harness.PRODUCT_TITLE, "%s")
LOCK_FILE = "Mervatil.lock"


def snapshot(folder):
    """Every entry of the folder with its inode, size, modification time and bytes."""
    out = {}
    for name in sorted(os.listdir(folder)):
        p = os.path.join(folder, name)
        st = os.stat(p)
        with open(p, "rb") as f:
            out[name] = (st.st_ino, st.st_size, st.st_mtime_ns, f.read())
    return out


def windows_named(game, title):
    """Ids (as numbers) of the top-level windows with this title, from xwininfo's tree."""
    ids = []
    for line in game.x("xwininfo", "-root", "-children").splitlines():
        parts = line.split(None, 1)
        if len(parts) == 2 and parts[0].startswith("0x") and parts[1].startswith('"%s"' % title):
            ids.append(int(parts[0], 16))
    return ids


class SecondCopy(unittest.TestCase):
    def setUp(self):
        self.game = harness.Game(self)
        g = self.game
        # The first copy: a solve on disk (saves.dat) and its settings (settings.dat).
        ac.probe(g, "settings", "difficulty=3")
        g.start(env={"MERVATIL_SCREEN": "playing", "MERVATIL_DEMO": "100"})
        self.assertTrue(ac.poll(lambda: g.data_file("saves.dat"), timeout=10), "no saves file written")
        # Past the first geometry save (2 s after the loop starts), so the first copy is quiet.
        time.sleep(2.5)
        self.before = snapshot(g.folders.data_dir)
        self.line = SECOND_COPY % g.folders.data_dir

    def finish(self):
        """The first copy's files are as they were, it still runs, and it ends normally."""
        g = self.game
        self.assertEqual(snapshot(g.folders.data_dir), self.before, "the second copy touched the data folder")
        self.assertIn(LOCK_FILE, self.before)
        self.assertTrue(g.running(), "the first copy still runs")
        self.assertEqual(g.stderr().count("läuft schon"), 0)
        g.terminate()
        self.assertEqual(ac.wait_exit(g), 0)
        # The lock goes with the process; the lock file left behind does not stop the next start.
        g.start(env={"MERVATIL_SCREEN": "menu"})
        g.terminate()
        self.assertEqual(ac.wait_exit(g), 0)
        self.assertEqual(len(ac.Saves(g).solves), 1)

    def test_with_a_display_the_second_copy_shows_a_box_and_exits_1(self):
        g = self.game
        second = subprocess.Popen([harness.exe()] + harness.DEFAULT_ARGS, env=g.env({"MERVATIL_SCREEN": "menu"}),
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=g.folders.root)
        try:
            first = int(g.window)
            boxes = ac.poll(lambda: [w for w in windows_named(g, harness.PRODUCT_TITLE) if w != first]
                            or second.poll() is not None, timeout=10)
            self.assertIsInstance(boxes, list, "no message box appeared; the second copy ended with %r"
                                  % second.returncode)
            ac.keep(g.screenshot(whole_screen=True), "second_copy_box.png")
            g.x("xdotool", "key", "--window", str(boxes[0]), "Return")
            out, err = second.communicate(timeout=10)
        finally:
            if second.poll() is None:
                second.kill()
                second.wait(5)
        self.assertEqual(second.returncode, 1)
        self.assertEqual(err.decode("utf-8").splitlines(), [self.line])
        self.assertEqual(out, b"", "no [video] line: no window of its own")
        self.finish()

    def test_without_a_display_the_second_copy_exits_1_at_once(self):
        g = self.game
        env = g.env({"MERVATIL_SCREEN": "menu"})
        env.pop("DISPLAY")
        started = time.monotonic()
        code, out, err = harness.run_plain(harness.DEFAULT_ARGS, env, timeout=10)
        self.assertEqual(code, 1)
        self.assertEqual(err.splitlines(), [self.line])
        self.assertEqual(out, "")
        self.assertLess(time.monotonic() - started, 10)
        self.finish()


class FileSizeLimit(unittest.TestCase):
    def test_saves_beyond_the_limit_fail_with_one_line_each_and_the_game_lives_on(self):
        g = harness.Game(self)
        # Below the smallest sealed file of the game (an empty saves document is 63 bytes).
        limit = 32
        soft, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, hard))
        try:
            # The program inherits the limit; the test itself gets its own back at once.
            g.launch(env={"MERVATIL_SCREEN": "playing", "MERVATIL_DEMO": "100"})
        finally:
            resource.setrlimit(resource.RLIMIT_FSIZE, (soft, hard))
        saves = os.path.join(g.folders.data_dir, "saves.dat")
        settings = os.path.join(g.folders.data_dir, "settings.dat")
        # The solve at once records it and clears the slot: two saves, one report.
        line = g.wait_line("[storage] %s kann nicht gespeichert werden: " % saves, timeout=20, stream="stderr")
        self.assertIsNotNone(line, "no report of the failed save; exit %r, stderr:\n%s" % (g.proc.poll(), g.stderr()))
        self.assertEqual(line, "[storage] %s kann nicht gespeichert werden: %s" % (saves, os.strerror(errno.EFBIG)))
        time.sleep(1.0)
        self.assertTrue(g.running(), "the game ended; exit %r" % g.proc.poll())
        g.terminate()
        self.assertEqual(ac.wait_exit(g), 0, "stderr:\n" + g.stderr())
        storage = [l for l in g.stderr().splitlines() if l.startswith("[storage]")]
        self.assertEqual(storage, [line, "[storage] %s kann nicht gespeichert werden: %s" % (settings, os.strerror(errno.EFBIG))])
        self.assertFalse(os.path.exists(saves))
        self.assertFalse(os.path.exists(settings))
        self.assertEqual(g.runtime_files(), [], "no crash report")


if __name__ == "__main__":
    unittest.main()
