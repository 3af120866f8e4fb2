"""Bad input on disk, met by the real program under Xvfb: a saves file cut in half, a settings
file with one byte changed by hand, a level picture that is no picture, a missing sound effect,
an asset folder without its fonts and a data folder that cannot be made. In every case the game
starts and keeps running, says what it met in one clear line on standard error, loses nothing
it had (a damaged file is set aside whole, not deleted), draws a real window, and ends with 0
on SIGTERM.

The data files are made by the program itself (a game played or a setting written through the
store's own code), and read back through the store's own code (the playing_probe helper).
"""
import os
import time
import unittest

import acceptance_common as ac
import harness

ALIVE_S = 3.0  # how long the game must keep running after it met the bad input
W, H = ac.W, ac.H


def lines(game, tag):
    return [l for l in game.stderr().splitlines() if l.startswith(tag)]


class BadInput(unittest.TestCase):
    def setUp(self):
        self.game = harness.Game(self)

    def shot(self, name):
        return ac.Shot(self.game, "bad_input_" + name + ".png")

    def assert_runs_and_draws(self, name):
        """Still running a few seconds on, a window that shows more than the background, and
        an orderly end on SIGTERM."""
        g = self.game
        time.sleep(ALIVE_S)
        self.assertTrue(g.running(), "the game ended; stderr:\n" + g.stderr())
        s = self.shot(name)
        self.assertLess(s.share(0, 0, s.w, s.h, ac.BACKGROUND, 3, 5), 0.97, "the window shows only its background")
        self.assertGreater(s.colours(), 20)
        g.terminate()
        self.assertEqual(ac.wait_exit(g), 0, "SIGTERM ends with 0; stderr:\n" + g.stderr())
        self.assertEqual(g.runtime_files(), [], "no crash report")
        self.assertNotRegex(g.stderr(), r"(?i)sanitizer|runtime error|Speicherzugriffsfehler")
        return s

    def make_solve(self):
        """A real saves file: a game of level 1 solved at once (MERVATIL_DEMO=100) records a
        solve; SIGTERM ends the run."""
        g = self.game
        g.start(env={"MERVATIL_SCREEN": "playing", "MERVATIL_DEMO": "100"})
        self.assertTrue(ac.poll(lambda: g.data_file("saves.dat"), timeout=10), "no saves file written")
        g.terminate()
        self.assertEqual(ac.wait_exit(g), 0)
        self.assertEqual(len(ac.Saves(g).solves), 1)

    # ---- damaged data files ------------------------------------------------------------------

    def test_saves_file_cut_in_half_is_set_aside_and_the_game_starts_fresh(self):
        g = self.game
        ac.probe(g, "settings", "difficulty=3")  # a setting that must survive
        self.make_solve()
        whole = g.data_file("saves.dat")
        cut = whole[:len(whole) // 2]
        with open(os.path.join(g.folders.data_dir, "saves.dat"), "wb") as f:
            f.write(cut)

        g.start(env={"MERVATIL_SCREEN": "menu"})
        path = os.path.join(g.folders.data_dir, "saves.dat")
        self.assertEqual(lines(g, "[storage]"), ["[storage] %s war nicht lesbar — beiseitegelegt" % path])
        self.assertEqual(g.data_file("saves.dat.manipuliert"), cut, "the damaged file is kept, byte for byte")
        # A fresh history: no Continue, Level select is the primary button.
        ok, _ = ac.wait_for(g, ac.menu_shown, name="bad_input_saves_menu.png")
        self.assertTrue(ok, "the menu of a player without a puzzle in progress")
        self.assert_runs_and_draws("saves_cut")
        self.assertEqual(g.data_file("saves.dat.manipuliert"), cut)

        # The settings were not touched; the next start finds nothing to complain about.
        g.start(env={"MERVATIL_SCREEN": "settings"})
        ok, _ = ac.wait_for(g, lambda s: ac.option_selected(s, ac.SET_DIFFICULTY, 3, count=6),
                            name="bad_input_saves_settings.png")
        self.assertTrue(ok, "the difficulty chosen before (expert) is still selected")
        self.assertEqual(lines(g, "[storage]"), [])
        g.terminate()
        self.assertEqual(ac.wait_exit(g), 0)
        self.assertEqual(ac.Saves(g).solves, [])
        self.assertEqual(g.data_file("saves.dat.manipuliert"), cut)

    def test_settings_file_edited_by_hand_is_set_aside_and_defaults_apply(self):
        def flipped(sealed):
            b = bytearray(sealed)
            b[len(b) // 2] ^= 0x01  # one bit of the ciphertext
            return bytes(b)

        def plain(_):  # the settings written out as the plain JSON a user might type
            return b'{"difficulty": "expert", "boardLayout": "scatter"}\n'

        g = self.game
        self.make_solve()
        path = os.path.join(g.folders.data_dir, "settings.dat")
        # The second damaged file is set aside beside the first, which is kept.
        kept = {}
        for name, edit, aside in (("one byte changed", flipped, "settings.dat.manipuliert"),
                                  ("plain JSON", plain, "settings.dat.manipuliert.2")):
            with self.subTest(name):
                ac.probe(g, "settings", "difficulty=3", "boardLayout=scatter")
                edited = edit(g.data_file("settings.dat"))
                with open(path, "wb") as f:
                    f.write(edited)

                g.start(env={"MERVATIL_SCREEN": "settings"})
                self.assertEqual(lines(g, "[storage]"), ["[storage] %s war nicht lesbar — beiseitegelegt" % path])
                self.assertEqual(g.data_file(aside), edited)
                for earlier, content in kept.items():
                    self.assertEqual(g.data_file(earlier), content, "an earlier copy set aside is kept")
                kept[aside] = edited
                # The defaults: medium and the scrolling tray strips are selected again.
                ok, s = ac.wait_for(g, lambda s: ac.option_selected(s, ac.SET_DIFFICULTY, 1, count=6),
                                    name="bad_input_settings_defaults.png")
                self.assertTrue(ok, "the default difficulty (medium) is selected")
                self.assertFalse(ac.option_selected(s, ac.SET_DIFFICULTY, 3, count=6))
                self.assertTrue(ac.option_selected(s, ac.SET_LAYOUT, 2))
                self.assert_runs_and_draws("settings_edited")
                # The saves file is another file: its solve is still there. The set-aside copy
                # stays as it was after the exit wrote a fresh settings file.
                self.assertEqual(len(ac.Saves(g).solves), 1)
                self.assertEqual(g.data_file(aside), edited)
                self.assertNotIn(g.data_file("settings.dat"), (None, edited))

    def test_empty_data_files_count_as_new_and_are_not_set_aside(self):
        # What a full disk can leave behind: both files there, but empty.
        g = self.game
        os.makedirs(g.folders.data_dir)
        for name in ("settings.dat", "saves.dat"):
            open(os.path.join(g.folders.data_dir, name), "wb").close()
        g.start(env={"MERVATIL_SCREEN": "menu"})
        ok, _ = ac.wait_for(g, ac.menu_shown)
        self.assertTrue(ok, "a new player's menu")
        self.assertEqual(lines(g, "[storage]"), [], "nothing to report")
        self.assertEqual(sorted(n for n in g.data_files() if n.endswith(".manipuliert")), [])
        self.assert_runs_and_draws("empty_files")
        self.assertGreater(len(g.data_file("settings.dat")), 0, "the exit wrote the settings")
        self.assertEqual(ac.Saves(g).solves, [])

    # ---- damaged or missing assets -----------------------------------------------------------

    def test_level_picture_that_is_no_picture_is_reported_once_and_the_game_plays(self):
        g = self.game
        root = ac.asset_copy(g.folders.root, garbage=("assets/levels/level1.jpg",))
        ac.probe(g, "settings", "difficulty=0")
        g.start(env={"MERVATIL_SCREEN": "playing", "MERVATIL_ASSET_DIR": root})
        layout = ac.Layout(g)
        # Pieces without a picture still come out of the tray and snap into their cells.
        first = layout.tray[0]
        self.assertGreater(ac.place_piece(g, layout, first), 0, "the first piece snapped into its cell")
        s = self.assert_runs_and_draws("garbage_picture")
        bad = os.path.join(root, "assets/levels/level1.jpg")
        image = lines(g, "[image]")
        self.assertEqual(len(image), 1, "one line for the picture, not one per frame or size: %r" % image[:5])
        self.assertTrue(image[0].startswith("[image] %s nicht lesbar: " % bad), image[0])
        self.assertGreater(len(image[0]), len("[image] %s nicht lesbar: " % bad), "with the reason")
        # The placed piece shows its plain fill in its cell: not the empty board.
        cx, cy = layout.home_centre(first)
        self.assertGreater(ac.distance(s.mean(cx - 10, cy - 10, cx + 10, cy + 10), ac.BACKGROUND), 12)

    def test_solve_of_a_level_without_its_picture_still_reaches_the_solved_screen(self):
        g = self.game
        root = ac.asset_copy(g.folders.root, garbage=("assets/levels/level1.jpg",))
        ac.probe(g, "settings", "difficulty=0")
        g.start(env={"MERVATIL_SCREEN": "playing", "MERVATIL_ASSET_DIR": root, "MERVATIL_DEMO": "100"})
        ok, s = ac.wait_for(g, ac.solved_shown, timeout=10, name="bad_input_garbage_solved.png")
        self.assertTrue(ok, "the solved screen follows the solve")
        self.assertEqual(len(ac.Saves(g).solves), 1, "the solve is recorded")
        # The picture area stays empty instead of showing the picture.
        self.assertGreater(s.share(200, 100, W - 200, H - 120, ac.BACKGROUND, 3, 7), 0.98)
        self.assertGreaterEqual(len(lines(g, "[image]")), 1)
        g.click(*ac.solved_continue())  # the only entry: Continue leads on to the menu
        ok, _ = ac.wait_for(g, ac.menu_shown, name="bad_input_garbage_menu.png")
        self.assertTrue(ok, "Continue still works")
        time.sleep(0.5)
        # Each user of the picture (board, solved view, menu backdrop) says so once, not in
        # every frame.
        reported = len(lines(g, "[image]"))
        self.assertLessEqual(reported, 3)
        self.assert_runs_and_draws("garbage_solved")
        self.assertEqual(len(lines(g, "[image]")), reported, "the picture is not tried again and again")

    def test_missing_sound_effect_is_reported_and_stays_silent(self):
        g = self.game
        root = ac.asset_copy(g.folders.root, skip=("assets/audio/sfx_snap.ogg",))
        ac.probe(g, "settings", "difficulty=0")
        g.start(env={"MERVATIL_SCREEN": "playing", "MERVATIL_ASSET_DIR": root})
        missing = os.path.join(root, "assets/audio/sfx_snap.ogg")
        audio = lines(g, "[audio]")
        self.assertEqual(len(audio), 1, audio)
        self.assertTrue(audio[0].startswith("[audio] Effekt fehlt: %s (" % missing), audio[0])
        self.assertTrue(audio[0].endswith(")"))
        # The move that would play the missing sound: a piece snapping into its cell.
        layout = ac.Layout(g)
        self.assertGreater(ac.place_piece(g, layout, layout.tray[0]), 0)
        self.assert_runs_and_draws("missing_sound")
        self.assertEqual(len(lines(g, "[audio]")), 1, "nothing more is said when the sound would play")

    def test_asset_folder_without_fonts_names_each_font_and_still_shows_text(self):
        g = self.game
        root = ac.asset_copy(g.folders.root, empty_dirs=("assets/fonts",))
        g.start(env={"MERVATIL_SCREEN": "menu", "MERVATIL_ASSET_DIR": root})
        fonts = lines(g, "[fonts]")
        want = ["[fonts] konnte %s nicht anmelden" % os.path.join(root, "assets/fonts", f)
                for f in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "QuorvelPuzzleCJK.ttf")]
        self.assertEqual(fonts, want)
        ok, s = ac.wait_for(g, ac.menu_shown, name="bad_input_no_fonts_menu.png")
        self.assertTrue(ok, "the menu is drawn")
        # The system's fonts stand in: the primary button carries a label.
        x, y, bw, bh = ac.menu_button(0, False)
        ink = sum(1 for px, py in s.points(x + 10, y + 6, x + bw - 10, y + bh - 6, 1)
                  if ac.distance(s.px(px, py), ac.ACCENT) > 80)
        self.assertGreater(ink, 60, "the button's label is drawn")
        self.assert_runs_and_draws("no_fonts")

    def test_asset_folder_without_a_fonts_folder_is_passed_over(self):
        # A candidate root needs both "assets/fonts" and "assets/levels"; without its fonts
        # folder the one named by MERVATIL_ASSET_DIR is not taken and the build's own tree is.
        g = self.game
        root = ac.asset_copy(g.folders.root, garbage=("assets/levels/level1.jpg",), empty_dirs=("assets/fonts",))
        os.rmdir(os.path.join(root, "assets", "fonts"))
        ac.probe(g, "settings", "difficulty=0")
        g.start(env={"MERVATIL_SCREEN": "playing", "MERVATIL_ASSET_DIR": root})
        time.sleep(1.0)
        self.assertEqual(lines(g, "[fonts]"), [])
        self.assertEqual(lines(g, "[image]"), [], "the good picture of the build's tree is used")
        self.assert_runs_and_draws("no_fonts_folder")

    # ---- a data folder that cannot be made ---------------------------------------------------

    def test_data_folder_that_cannot_be_made_loses_no_game_and_crashes_nothing(self):
        # Tests run as root, so permissions do not stop a write: the data folder is put below
        # a regular file instead, where no folder can ever be made.
        g = self.game
        blocker = os.path.join(g.folders.root, "not-a-folder")
        with open(blocker, "w") as f:
            f.write("a file where the data folder's parent should be\n")
        env = {"XDG_DATA_HOME": os.path.join(blocker, "data"), "MERVATIL_SCREEN": "playing"}
        g.start(env=env)
        layout = ac.Layout(g, rows=6, cols=7)  # the default grid
        empty = ac.Shot(g)
        for k in range(2):  # moves that the autosave tries to write
            index = layout.tray[k]
            for _ in range(2):  # once more if the game missed the drag (it knows no saves file to ask)
                ac.drag_out_of_strip(g, layout.home_centre(index))
                ok, s = ac.wait_for(g, lambda s: ac.shows_piece(s, empty, layout, index), timeout=2,
                                    name="bad_input_unwritable_playing.png")
                if ok:
                    break
            self.assertTrue(ok, "the game goes on: piece %s lies in its cell" % layout.piece_id(index))
        self.assert_runs_and_draws("unwritable")  # the exit writes the settings once more
        self.assertTrue(os.path.isfile(blocker), "the file in the way is left alone")
        self.assertFalse(os.path.exists(blocker + ".neu"))
        self.assertNotRegex(g.stderr(), r"(?i)terminate called|abort")


if __name__ == "__main__":
    unittest.main()
