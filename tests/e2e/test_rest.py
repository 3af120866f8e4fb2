"""The real program at rest under Xvfb: with nothing moving it draws (almost) nothing, so its
CPU use over a couple of seconds stays near zero on the playing screen, the level list and the
settings page; a termination signal that arrives while it rests still ends it at once, with
its moves saved; and a window move that waits for its turn to be saved is saved while it rests.

The CPU bound is loose on purpose (a tenth of a core, where drawing every frame costs between a
quarter of a core and more than one): the exact figures belong to the benchmark."""

import os
import signal
import time
import unittest

import acceptance_common as ac
import harness


def process_cpu_s(pid):
    """User plus system CPU seconds of all threads of a process, from /proc."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cores_over(game, seconds):
    """The process's CPU use over the next `seconds`, in cores."""
    c0, t0 = process_cpu_s(game.proc.pid), time.monotonic()
    time.sleep(seconds)
    c1, t1 = process_cpu_s(game.proc.pid), time.monotonic()
    return (c1 - c0) / (t1 - t0)


MAX_CORES_AT_REST = 0.1


class Rest(unittest.TestCase):
    def test_nothing_moving_costs_almost_no_cpu(self):
        game = harness.Game(self)
        for screen in ("playing", "levels", "settings"):
            with self.subTest(screen=screen):
                game.start(env={"MERVATIL_SCREEN": screen})
                game.move(ac.W - 10, ac.H - 10)  # the pointer parked on nothing that reacts
                time.sleep(1.5)  # the level list paints its thumbnails, one a frame
                cores = cores_over(game, 2.0)
                print("%s at rest: %.3f cores" % (screen, cores))
                game.terminate()
                self.assertEqual(game.wait(), 0)
                self.assertLess(cores, MAX_CORES_AT_REST)

    # The confirmation holds the play time, so nothing on the screen has a moment of its own:
    # the loop rests until input, and only its slices of at most 0.1 s notice the signal.
    def test_a_signal_during_rest_ends_the_game_at_once_with_its_moves_saved(self):
        game = harness.Game(self)
        game.start(env={"MERVATIL_SCREEN": "playing"})
        layout = ac.Layout(game, rows=6, cols=7)
        placed = []
        for k in range(2):
            index = layout.tray[k]  # the first cell of the left strip holds the next in tray order
            ac.drag_out_of_strip(game, layout.home_centre(index))
            placed.append(layout.piece_id(index))
        self.assertTrue(ac.poll(lambda: set(placed) <= ac.Saves(game).placed(), timeout=3),
                        "both moves saved while the game rests")
        reshuffle = ((ac.W - 132) / 2 + 46 + 20, 56 + 17)
        game.click(*reshuffle)
        time.sleep(0.5)
        self.assertTrue(ac.dialog_shown(ac.Shot(game)), "the reshuffle confirmation is open")
        self.assertLess(cores_over(game, 1.5), MAX_CORES_AT_REST)

        game.terminate()
        asked = time.monotonic()
        code = ac.wait_exit(game, timeout=10)
        took = time.monotonic() - asked
        self.assertEqual(code, 0)
        self.assertLess(took, 0.5, "ended %.2f s after the signal" % took)
        saves = ac.Saves(game)
        self.assertEqual(saves.slot[:3], ("level1", 6, 7))
        self.assertLessEqual(set(placed), saves.placed())

    # Window moves are saved at most every 2 s: a move within 2 s of the last save waits for
    # its turn, and a page at rest must wake for it. SIGKILL leaves out the save at exit, so the
    # next start can only find the second place if it was saved while the game rested.
    def test_a_window_move_waiting_for_its_turn_is_saved_while_the_game_rests(self):
        game = harness.Game(self)
        game.start(["--size", "1000x700"], env={"MERVATIL_SCREEN": "settings"})
        time.sleep(2.2)  # past the first 2 s of the loop, in which nothing is saved this way
        game.move_window(150, 120)
        self.assertTrue(ac.poll(lambda: game.data_mtime("settings.dat") is not None, timeout=2),
                        "the first move is saved at once")
        first = time.monotonic()
        time.sleep(0.3)
        game.move_window(260, 170)
        saved = game.data_mtime("settings.dat")
        self.assertTrue(ac.poll(lambda: game.data_mtime("settings.dat") != saved, timeout=4),
                        "the second move is saved without any input")
        self.assertGreater(time.monotonic() - first, 1.5, "not before its turn")
        game.signal(signal.SIGKILL)
        game.wait()
        game.start([])
        self.assertEqual(game.geometry(), (260, 170, 1000, 700))
        game.terminate()
        self.assertEqual(game.wait(), 0)


if __name__ == "__main__":
    unittest.main()
