"""The playing screen in the real program under Xvfb: the last piece dragged out of its tray
strip onto its cell solves the puzzle, the solved screen follows and the solve is in the saves
file; a game killed with SIGKILL resumes with every move made until 0.4 s before the kill; and
the screen in its three board layouts at the default and the minimum window size.

Where pieces belong comes from the program's own layout code (the playing_probe helper built
with the tests), and the saves file is read back through the program's own store code."""

import os
import shutil
import signal
import time
import unittest

import harness

# The default window and header: 1280 x 800, two header rows (96), ScrollTray strips of 112
# with cells of 96 at a pitch of 104 from 4 below the strip's top, centred across it.
W, H, HEADER = 1280, 800, 96
FIRST_CELL = (8 + 8 + 48, HEADER + 4 + 48)  # centre of the first cell of the left strip
ROWS, COLS = 6, 7  # the default difficulty, "medium"


probe = harness.probe  # the game's own layout and data files, read by a helper program


class Layout:
    """Board geometry, tray order and home cells of a puzzle, from the program's own code."""

    def __init__(self, game, level="level1", rows=ROWS, cols=COLS, w=W, h=H, layout="scrollTray"):
        self.targets = {}
        for line in probe(game, "layout", level, rows, cols, w, h, layout, 1):
            f = line.split()
            if f[0] == "board":
                self.board = tuple(float(v) for v in f[1:5])
            elif f[0] == "cell":
                self.cell_w, self.cell_h, self.pad = (float(v) for v in f[1:4])
            elif f[0] == "tray":
                self.tray = [int(v) for v in f[1:]]
            elif f[0] == "target":
                self.targets[int(f[1])] = (f[2], float(f[3]), float(f[4]))

    def home_centre(self, index):
        """Window point of the centre of the piece's box when it sits in its cell."""
        _, x, y = self.targets[index]
        return x + self.cell_w / 2 + self.pad, y + self.cell_h / 2 + self.pad

    def cell_centre(self, index):
        return self.home_centre(index)

    def piece_id(self, index):
        return self.targets[index][0]


def saves(game):
    """(slot, pieces, solves) as the store reads the saves file: slot None or its fields,
    pieces {id: (placed, inTray)}, solves [(imageId, rows, cols, elapsedMs)] newest first."""
    slot, pieces, solves = None, {}, []
    for line in probe(game, "saves"):
        f = line.split()
        if f[0] == "slot" and f[1] != "none":
            slot = (f[1], int(f[2]), int(f[3]), int(f[4]))
        elif f[0] == "piece":
            pieces[f[1]] = (f[2] == "1", f[3] == "1")
        elif f[0] == "solve":
            solves.append((f[1], int(f[2]), int(f[3]), int(f[4])))
    return slot, pieces, solves


def keep(path, name):
    """Keeps a screenshot for a human look when MERVATIL_E2E_SHOTS names a folder."""
    folder = os.environ.get("MERVATIL_E2E_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        shutil.copy(path, os.path.join(folder, name))


def drag_out_of_strip(game, to, steps=8, pause=0.02):
    """Presses the first cell of the left strip, pulls the piece out sideways and drags it to
    `to`; returns the time of the release."""
    x0, y0 = FIRST_CELL
    game.move(x0, y0)
    time.sleep(0.05)
    game.x("xdotool", "mousedown", "1")
    # Held still for a few frames, so the press is not merged with the first move into one
    # frame on a loaded machine (the piece would then not be taken).
    time.sleep(0.2)
    game.move(x0 + 30, y0)  # across the strip: the piece leaves it
    for i in range(1, steps + 1):
        time.sleep(pause)
        game.move(x0 + 30 + (to[0] - x0 - 30) * i / steps, y0 + (to[1] - y0) * i / steps)
    time.sleep(0.15)
    game.x("xdotool", "mouseup", "1")
    return time.monotonic()


def patch_mean(png, x, y, r=3):
    """Mean colour of the (2r + 1)-pixel square around (x, y)."""
    w, _, data = harness.read_png(png)
    total, n = [0, 0, 0], 0
    for yy in range(int(y) - r, int(y) + r + 1):
        for xx in range(int(x) - r, int(x) + r + 1):
            i = (yy * w + xx) * 3
            for c in range(3):
                total[c] += data[i + c]
            n += 1
    return tuple(t / n for t in total)


def distance(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


class Playing(unittest.TestCase):
    def test_last_piece_onto_its_cell_solves_and_records(self):
        game = harness.Game(self)
        game.start(env={"MERVATIL_SCREEN": "playing", "MERVATIL_DEMO": "99"})
        layout = Layout(game)
        n = ROWS * COLS
        last = n - 1  # 42 * 99 / 100 = 41 pieces placed in row-major order: the last is left
        before = game.screenshot()
        keep(before, "playing_last_piece.png")

        drag_out_of_strip(game, layout.home_centre(last))
        # The solve is recorded one frame after the snap; a busy machine may draw slowly.
        deadline = time.monotonic() + 10
        while True:
            slot, _, solves = saves(game)
            if solves or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        solved_seen = time.monotonic()
        self.assertEqual(len(solves), 1, "one solve recorded: %r" % solves)
        self.assertEqual(solves[0][:3], ("level1", ROWS, COLS))
        self.assertGreater(solves[0][3], 0, "with its play time")
        self.assertIsNone(slot, "the puzzle in progress is cleared")

        # The hand-over comes 2.5 s after the solve: the playing screen's tray strip and its
        # handle are gone from the left edge, and most of the window has changed.
        handle = (8 + 112 - 10, HEADER + (H - HEADER - 16) / 2)
        time.sleep(max(0.0, solved_seen + 2.7 - time.monotonic()))
        deadline = time.monotonic() + 10
        while True:
            after = game.screenshot()
            gone = distance(patch_mean(before, *handle), patch_mean(after, *handle)) > 8
            if gone or time.monotonic() > deadline:
                break
            time.sleep(0.3)
        keep(after, "solved_after_playing.png")
        self.assertTrue(gone, "the tray handle is gone")
        _, share, _ = harness.difference(before, after)
        self.assertGreater(share, 0.2, "the window shows another screen")
        game.terminate()
        self.assertEqual(game.wait(), 0)
        _, _, solves = saves(game)
        self.assertEqual(len(solves), 1)

    def test_sigkill_loses_at_most_the_last_four_tenths_of_a_second(self):
        game = harness.Game(self)
        game.start(env={"MERVATIL_SCREEN": "playing"})
        layout = Layout(game)
        empty = game.screenshot()
        moves = []  # (tray index, release time)
        for k in range(4):
            piece = layout.tray[k]  # the first cell of the left strip holds the next in tray order
            moves.append((piece, drag_out_of_strip(game, layout.home_centre(piece), steps=4, pause=0.01)))
            if k == 1:
                time.sleep(0.7)
        time.sleep(0.05)
        game.signal(signal.SIGKILL)
        killed = time.monotonic()
        game.wait()

        slot, pieces, _ = saves(game)
        self.assertIsNotNone(slot, "a puzzle in progress was saved")
        self.assertEqual(slot[:3], ("level1", ROWS, COLS))
        for piece, t in moves:
            if killed - t >= 0.4:
                self.assertTrue(pieces[layout.piece_id(piece)][0], "move of %s, %.2f s before the kill" %
                                (layout.piece_id(piece), killed - t))

        # The game resumes with those pieces in their cells, the others still in the tray.
        game.start(env={"MERVATIL_SCREEN": "playing"})
        resumed = game.screenshot()
        keep(resumed, "playing_resumed.png")
        for piece in range(ROWS * COLS):
            placed = pieces[layout.piece_id(piece)][0]
            centre = layout.cell_centre(piece)
            changed = distance(patch_mean(empty, *centre), patch_mean(resumed, *centre))
            if placed:
                self.assertGreater(changed, 6, "piece %s shows in its cell" % layout.piece_id(piece))
            else:
                self.assertLess(changed, 6, "cell of %s stays empty" % layout.piece_id(piece))
        game.terminate()
        self.assertEqual(game.wait(), 0)

    def test_layouts_at_default_and_minimum_size(self):
        game = harness.Game(self)
        for layout in ("scrollTray", "tray", "scatter"):
            probe(game, "settings", "boardLayout=" + layout, "rotationMode=90")
            for size in ((1280, 800), (800, 560)):
                game.start(["--size", "%dx%d" % size], env={"MERVATIL_SCREEN": "playing"})
                self.assertEqual(game.geometry()[2:], size)
                shot = game.screenshot()
                keep(shot, "playing_%s_%dx%d.png" % (layout, size[0], size[1]))
                w, h, data = game.pixels(shot)
                self.assertEqual((w, h), size)
                self.assertGreater(len(set(data[i:i + 3] for i in range(0, len(data), 3 * 97))), 20)
                game.terminate()
                self.assertEqual(game.wait(), 0)


if __name__ == "__main__":
    unittest.main()
