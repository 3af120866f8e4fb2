"""The whole game as a new player meets it, in the real program under Xvfb at 1280 x 800, driven
with xdotool: the first start in the system's language; the easiest grid chosen on the settings
page and a new puzzle solved by dragging every piece out of the tray strips into its cell, the
solved screen, the gallery; settings changed by clicks that survive a restart and show on the
board (scattered pieces moved on the board itself); a game resumed from the menu after SIGTERM
and after SIGKILL; and the reset of all progress.

Where each piece belongs comes from the program's own layout code and what the data files hold
from its own store code (the playing_probe helper); screen positions are worked out from the
layout rules of the screens. Set MERVATIL_E2E_SHOTS to a folder to keep every screenshot.
"""
import shutil
import signal
import time
import unittest

import acceptance_common as ac
import harness

W, H = ac.W, ac.H
SPLASH_S = 3.0
HANDOVER_S = 2.5  # the solved screen follows this long after the last piece
BLUE = (0x4A, 0x9E, 0xFF)  # the first board colour swatch


def start_to_menu(test, game, env=None, with_continue=False, name="menu"):
    """A normal start: the splash, then (without input, after its three seconds) the menu."""
    full = {"LANG": "en_US.UTF-8"}
    full.update(env or {})
    game.start(env=full)
    ok, s = ac.wait_for(game, lambda s: ac.menu_shown(s, with_continue), timeout=SPLASH_S + 8,
                        name="acceptance_%s.png" % name)
    test.assertTrue(ok, "the menu follows the splash (Continue offered: %s)" % with_continue)
    return s


def label_ink(s, rect, fill):
    """Pixels inside a button that are far from its fill: its label."""
    x, y, bw, bh = rect
    return sum(1 for px, py in s.points(x + 12, y + 8, x + bw - 12, y + bh - 8, 1)
               if ac.distance(s.px(px, py), fill) > 60)


def cell_mean(s, layout, index, r=10):
    cx, cy = layout.home_centre(index)
    return s.mean(cx - r, cy - r, cx + r, cy + r)


class FirstStart(unittest.TestCase):
    LANGS = ("en_US.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", "ar_EG.UTF-8")

    def test_menu_speaks_the_system_language(self):
        game = harness.Game(self)
        rows = {}
        for lang in self.LANGS:
            shutil.rmtree(game.folders.data_dir, ignore_errors=True)  # a first start each time
            launched = time.monotonic()
            game.start(env={"LANG": lang})
            # The splash comes first: some frame shows the title without the menu's buttons.
            # (Polled, since on a loaded machine the first screenshot may come late: so late,
            # even, that the splash's three seconds are over.)
            shot_at = []

            def splash(s):
                shot_at.append(time.monotonic())
                return not ac.menu_shown(s) and s.colours() > 2

            seen, _ = ac.wait_for(game, splash, timeout=SPLASH_S, name="acceptance_splash_%s.png" % lang[:2],
                                  pause=0.05)
            self.assertTrue(seen or shot_at[0] - launched > SPLASH_S, "the splash comes first (%s)" % lang)
            ok, s = ac.wait_for(game, ac.menu_shown, timeout=SPLASH_S + 8,
                                name="acceptance_first_menu_%s.png" % lang[:2])
            self.assertTrue(ok, "the menu follows the splash by itself (%s)" % lang)
            for i in range(6):
                rect = ac.menu_button(i, False)
                fill = ac.ACCENT if i == 0 else ac.PANEL
                self.assertGreater(label_ink(s, rect, fill), 40, "button %d has a label in %s" % (i, lang))
            x, y, bw, bh = ac.menu_button(0, False)
            y_end = ac.menu_button(5, False)[1] + bh
            rows[lang] = s.crop(x + 8, y + 8, x + bw - 8, y_end - 8)
            self.assertEqual([l for l in game.stderr().splitlines() if l.startswith("[fonts]")], [],
                             "the bundled fonts (which cover every catalogue) were registered")
            game.terminate()
            self.assertEqual(ac.wait_exit(game), 0)
        for i, a in enumerate(self.LANGS):
            for b in self.LANGS[i + 1:]:
                self.assertGreater(ac.crop_difference(rows[a], rows[b]), 0.01,
                                   "the menus in %s and %s look alike" % (a, b))

        # The Japanese labels are drawn with real glyphs: without the bundled CJK font (this
        # system has no other) the same menu shows missing-glyph boxes, which look different.
        root = ac.asset_copy(game.folders.root, skip=("assets/fonts/QuorvelPuzzleCJK.ttf",))
        game.start(env={"LANG": "ja_JP.UTF-8", "MERVATIL_SCREEN": "menu", "MERVATIL_ASSET_DIR": root})
        ok, s = ac.wait_for(game, ac.menu_shown, name="acceptance_menu_ja_without_cjk_font.png")
        self.assertTrue(ok)
        self.assertEqual(len([l for l in game.stderr().splitlines() if l.startswith("[fonts]")]), 1)
        x, y, bw, bh = ac.menu_button(0, False)
        y_end = ac.menu_button(5, False)[1] + bh
        self.assertGreater(ac.crop_difference(rows["ja_JP.UTF-8"], s.crop(x + 8, y + 8, x + bw - 8, y_end - 8)), 0.01)
        game.terminate()
        self.assertEqual(ac.wait_exit(game), 0)

        # The language was not frozen into the settings: the same data folder started under
        # another system language speaks that one.
        self.assertIsNotNone(game.data_file("settings.dat"))
        game.start(env={"LANG": "en_US.UTF-8", "MERVATIL_SCREEN": "menu"})
        ok, s = ac.wait_for(game, ac.menu_shown, name="acceptance_menu_en_again.png")
        self.assertTrue(ok)
        x, y, bw, bh = ac.menu_button(0, False)
        y_end = ac.menu_button(5, False)[1] + bh
        self.assertLess(ac.crop_difference(rows["en_US.UTF-8"], s.crop(x + 8, y + 8, x + bw - 8, y_end - 8)), 0.005)
        game.terminate()
        self.assertEqual(ac.wait_exit(game), 0)


class NewPlayer(unittest.TestCase):
    def test_easiest_grid_solved_piece_by_piece(self):
        game = harness.Game(self)
        start_to_menu(self, game, name="journey_menu")

        # Settings: the easiest grid, then back to the menu (which saves the settings).
        game.click(*ac.menu_point(ac.MENU_SETTINGS))
        ok, _ = ac.wait_for(game, ac.settings_shown, name="acceptance_journey_settings.png")
        self.assertTrue(ok, "the settings page")
        game.click(*ac.settings_option(ac.SET_DIFFICULTY, 0, count=6))
        ok, _ = ac.wait_for(game, lambda s: ac.option_selected(s, ac.SET_DIFFICULTY, 0, count=6), timeout=3)
        self.assertTrue(ok, "Easy is selected")
        game.key("Escape")
        ok, _ = ac.wait_for(game, ac.menu_shown)
        self.assertTrue(ok, "Escape returns to the menu")
        self.assertIsNotNone(game.data_file("settings.dat"), "leaving the page saved the settings")

        # New puzzle: level 1 (nothing solved yet) at 5 x 6, the pieces in the tray strips.
        clicked = time.monotonic()  # play time can only count from here on
        game.click(*ac.menu_point(ac.MENU_NEW))
        layout = ac.Layout(game, "level1", 5, 6)
        ok, empty = ac.wait_for(game, lambda s: ac.playing_shown(s, layout) and
                                not ac.near(s.px(*ac.strip_first_cell()), ac.BACKGROUND, 30),
                                name="acceptance_journey_new_puzzle.png")
        self.assertTrue(ok, "the playing screen with a piece in the first tray cell")
        started = time.monotonic()
        tries = []
        for k, index in enumerate(layout.tray):
            tries.append(ac.place_piece(game, layout, index, last=k == len(layout.tray) - 1))
            self.assertGreater(tries[-1], 0, "piece %s reached its cell" % layout.piece_id(index))
            if k == 14:
                half = ac.Shot(game, "acceptance_journey_half.png")
        played = time.monotonic() - started
        self.assertLessEqual(sum(tries), len(tries) + 5, "drags that missed: %r" % tries)

        # Half way, the placed pieces show in their cells and the others are still empty.
        placed_then = set(layout.tray[:15])
        for index in range(30):
            changed = ac.distance(cell_mean(half, layout, index), cell_mean(empty, layout, index))
            if index in placed_then:
                self.assertGreater(changed, 6, "piece %s shows in its cell" % layout.piece_id(index))
            else:
                self.assertLess(changed, 6, "cell of %s is still empty" % layout.piece_id(index))

        # The solve is recorded once, with the time played, and nothing is left in progress.
        saves = ac.Saves(game)
        self.assertIsNone(saves.slot)
        self.assertEqual(len(saves.solves), 1)
        self.assertEqual(saves.solves[0][:3], ("level1", 5, 6))
        self.assertGreater(saves.solves[0][3], 0.7 * played * 1000)
        self.assertLess(saves.solves[0][3], (time.monotonic() - clicked) * 1000)

        # The solved screen follows by itself and shows the picture.
        ok, s = ac.wait_for(game, ac.solved_shown, timeout=HANDOVER_S + 6, name="acceptance_journey_solved.png")
        self.assertTrue(ok, "the solved screen")
        hh = ac.header_height(W, H)
        mid = hh + (H - hh - 84) / 2
        self.assertGreater(ac.distance(s.mean(W / 2 - 80, mid - 60, W / 2 + 80, mid + 60), ac.BACKGROUND), 25,
                           "the finished picture fills the middle")

        # Continue leads back to the menu: no puzzle in progress, so no Continue there.
        game.click(*ac.solved_continue())
        ok, _ = ac.wait_for(game, ac.menu_shown, name="acceptance_journey_menu_after.png")
        self.assertTrue(ok, "the menu without Continue")

        # The gallery holds this one solve; its card shows the picture again.
        game.click(*ac.menu_point(ac.MENU_GALLERY))
        gx, gy, gw, gh, gth = ac.card(0, 52)
        band = lambda s: s.share(gx + 4, gy + gth + 44, gx + gw - 4, gy + gth + 50, ac.PANEL, 4, 1) > 0.8
        ok, s = ac.wait_for(game, band, name="acceptance_journey_gallery.png")
        self.assertTrue(ok, "the gallery card")
        self.assertGreater(sum(1 for px, py in s.points(gx + 20, gy + gth + 8, gx + gw - 20, gy + gth + 28, 1)
                               if ac.near(s.px(px, py), ac.ACCENT, 50)), 30, "its info line in accent")
        sx, sy, sw, _, sth = ac.card(1, 52)
        self.assertLess(s.share(sx + 4, sy + sth + 44, sx + sw - 4, sy + sth + 50, ac.PANEL, 4, 1), 0.2,
                        "one card only")
        game.click(gx + gw / 2, gy + gth / 2)
        ok, _ = ac.wait_for(game, ac.solved_shown, name="acceptance_journey_gallery_solved.png")
        self.assertTrue(ok, "the card opens the solved screen")
        game.key("Escape")
        ok, _ = ac.wait_for(game, band)
        self.assertTrue(ok, "Escape returns to the gallery")
        game.key("Escape")
        ok, _ = ac.wait_for(game, ac.menu_shown)
        self.assertTrue(ok, "and to the menu")
        game.click(*ac.menu_point(ac.MENU_QUIT))
        self.assertEqual(ac.wait_exit(game), 0, "Quit ends the game normally")
        self.assertEqual(len(ac.Saves(game).solves), 1)


class SettingsSurvive(unittest.TestCase):
    def test_layout_colour_and_header_row_survive_a_restart_and_show_on_the_board(self):
        game = harness.Game(self)
        start_to_menu(self, game, name="settings_menu")
        game.click(*ac.menu_point(ac.MENU_SETTINGS))
        ok, _ = ac.wait_for(game, ac.settings_shown)
        self.assertTrue(ok)
        layout_scatter = ac.settings_option(ac.SET_LAYOUT, 0)
        swatch = ac.settings_swatch(1, 1)  # board colour 0x4A9EFF
        toggle_x = ac.SET_COL_X + ac.SET_COL_W - 58 + 8
        toggle_y = ac.settings_toggle(ac.SET_SECOND_ROW)[1]
        before = ac.Shot(game, "acceptance_settings_before.png")
        self.assertTrue(ac.option_selected(before, ac.SET_LAYOUT, 2), "Scroll tray is the default")
        self.assertTrue(ac.near(before.px(toggle_x, toggle_y), ac.ACCENT, 40), "the second row is on")
        for point in (ac.settings_option(ac.SET_DIFFICULTY, 0, count=6), layout_scatter, swatch,
                      ac.settings_toggle(ac.SET_SECOND_ROW)):
            game.click(*point)
            time.sleep(0.15)

        def changed(s):
            return (ac.option_selected(s, ac.SET_LAYOUT, 0) and not ac.option_selected(s, ac.SET_LAYOUT, 2)
                    and not ac.near(s.px(toggle_x, toggle_y), ac.ACCENT, 40) and swatch_selected(s))

        def swatch_selected(s):
            x, y = swatch
            # The selected swatch's orange ring runs along its top edge, 17 above its centre.
            ring = max(s.share(x - 16, yy, x + 16, yy + 1, ac.ACCENT, 50, 1) for yy in range(int(y) - 20, int(y) - 13))
            return ac.near(s.px(x, y), BLUE, 8) and ring > 0.8

        ok, _ = ac.wait_for(game, changed, timeout=3, name="acceptance_settings_changed.png")
        self.assertTrue(ok, "the page shows the new choices")
        game.key("Escape")
        ok, _ = ac.wait_for(game, ac.menu_shown)
        self.assertTrue(ok)
        game.terminate()
        self.assertEqual(ac.wait_exit(game), 0)

        # After a restart the page shows them again.
        game.start(env={"LANG": "en_US.UTF-8", "MERVATIL_SCREEN": "settings"})
        ok, _ = ac.wait_for(game, changed, name="acceptance_settings_restarted.png")
        self.assertTrue(ok, "the choices survived the restart")
        game.terminate()
        self.assertEqual(ac.wait_exit(game), 0)

        # And the board shows them: one header row, the frame in blue, the pieces scattered
        # beside the board. Half of them are placed by MERVATIL_DEMO, so that the first move can
        # be made with a piece whose place is known.
        game.start(env={"LANG": "en_US.UTF-8", "MERVATIL_SCREEN": "playing", "MERVATIL_DEMO": "50"})
        layout = ac.Layout(game, "level1", 5, 6, layout="scatter", second_row=False)
        bx, by, bw, bh = layout.board
        ok, s = ac.wait_for(game, lambda s: ac.playing_shown(s, layout, BLUE), name="acceptance_scatter_board.png")
        self.assertTrue(ok, "the board's corner brackets in the chosen colour")
        self.assertLess(s.share(W / 2 - 80, 58, W / 2 + 80, 90, ac.ACCENT, 50, 1), 0.005,
                        "no undo, shuffle and restart buttons under the header")

        # A placed piece is taken off the board into the free zone left of it ...
        first = 0
        aside = (bx / 2, by + bh / 2)
        ac.drag_on_board(game, layout.home_centre(first), aside)
        lifted = ac.poll(lambda: (lambda p: p and not p["placed"] and not p["inTray"] and p)(
            ac.Saves(game).pieces.get(layout.piece_id(first))), timeout=3)
        self.assertTrue(lifted, "the piece left its cell")
        self.assertLess(lifted["x"] + layout.box()[0], bx + 1, "it lies beside the board")
        # ... and put back; then the scattered pieces that nothing covers go to their cells.
        self.assertGreater(ac.place_piece(game, layout, first, second_row=False), 0)
        saves = ac.Saves(game)
        bw_, bh_ = layout.box()
        loose = {pid: p for pid, p in saves.pieces.items() if not p["placed"]}
        self.assertEqual(len(loose), 15)
        self.assertFalse(any(p["inTray"] for p in loose.values()), "no tray in this layout")

        def covered(pid):
            cx, cy = ac.board_centre_of(layout, loose[pid])
            return any(o != pid and o_p["x"] <= cx <= o_p["x"] + bw_ and o_p["y"] <= cy <= o_p["y"] + bh_
                       for o, o_p in loose.items())

        free = [pid for pid in sorted(loose) if not covered(pid)]
        self.assertGreater(len(free), 0, "some scattered piece lies on top")
        for pid in free[:3]:
            self.assertGreater(ac.place_piece(game, layout, layout.index[pid], second_row=False), 0,
                             "piece %s dragged from the board's side into its cell" % pid)
        ac.Shot(game, "acceptance_scatter_moved.png")
        self.assertEqual(len(ac.Saves(game).placed()), 15 + min(3, len(free)))
        game.terminate()
        self.assertEqual(ac.wait_exit(game), 0)


class Rotation(unittest.TestCase):
    def test_turned_piece_snaps_only_once_turned_upright(self):
        game = harness.Game(self)
        start_to_menu(self, game, name="rotation_menu")
        game.click(*ac.menu_point(ac.MENU_SETTINGS))
        ok, _ = ac.wait_for(game, ac.settings_shown)
        self.assertTrue(ok)
        game.click(*ac.settings_option(ac.SET_DIFFICULTY, 0, count=6))
        time.sleep(0.15)
        game.click(*ac.settings_option(ac.SET_ROTATION, 2))  # four directions
        ok, _ = ac.wait_for(game, lambda s: ac.option_selected(s, ac.SET_ROTATION, 2),
                            timeout=3, name="acceptance_rotation_settings.png")
        self.assertTrue(ok, "four directions selected")
        game.key("Escape")
        ok, _ = ac.wait_for(game, ac.menu_shown)
        self.assertTrue(ok)
        game.click(*ac.menu_point(ac.MENU_NEW))
        layout = ac.Layout(game, "level1", 5, 6)
        ok, _ = ac.wait_for(game, lambda s: ac.playing_shown(s, layout), name="acceptance_rotation_game.png")
        self.assertTrue(ok)

        index = layout.tray[0]
        pid = layout.piece_id(index)

        def rotation():
            p = ac.Saves(game).pieces.get(pid)
            return p["rotation"] if p else None

        def turn(at):
            """One right click on the piece; waits until the saves file shows the new turn."""
            before = rotation()
            game.click(*at, button=3)
            after = ac.poll(lambda: (lambda r: r if r is not None and r != before else None)(rotation()), timeout=3)
            self.assertIsNotNone(after, "the right click turned the piece")
            self.assertEqual((after - (before or 0)) % 90, 0)
            return after

        # A right click on its thumbnail turns it in the strip (and the move is saved).
        r = turn(ac.strip_first_cell())
        if r == 0:
            r = turn(ac.strip_first_cell())
        # Dropped on its cell while turned, it does not snap ...
        lying = ac.take_out(game, layout, index, layout.home_centre(index))
        self.assertTrue(lying, "the piece left the tray")
        self.assertFalse(lying["placed"], "a turned piece does not snap")
        ac.Shot(game, "acceptance_rotation_turned_on_cell.png")
        # ... until it is turned upright on the board and dropped there again.
        while r != 0:
            r = turn(ac.board_centre_of(layout, ac.Saves(game).pieces[pid]))
        self.assertGreater(ac.place_piece(game, layout, index), 0, "upright, it snaps")
        ac.Shot(game, "acceptance_rotation_placed.png")
        game.terminate()
        self.assertEqual(ac.wait_exit(game), 0)


class Resume(unittest.TestCase):
    def test_game_resumes_from_the_menu_after_sigterm_and_after_sigkill(self):
        game = harness.Game(self)
        ac.probe(game, "settings", "difficulty=0")
        game.start(env={"LANG": "en_US.UTF-8", "MERVATIL_SCREEN": "playing"})
        layout = ac.Layout(game, "level1", 5, 6)
        empty = ac.Shot(game, "acceptance_resume_empty.png")
        # Three moves, SIGTERM as soon as the last one shows on the screen.
        for k in range(2):
            self.assertGreater(ac.place_piece(game, layout, layout.tray[k]), 0)
        ac.drag_out_of_strip(game, layout.home_centre(layout.tray[2]))
        ok, _ = ac.wait_for(game, lambda s: ac.shows_piece(s, empty, layout, layout.tray[2]), timeout=2, pause=0.02)
        if not ok:  # the game missed the drag: once more, waited for
            self.assertGreater(ac.place_piece(game, layout, layout.tray[2]), 0)
        game.terminate()
        self.assertEqual(ac.wait_exit(game), 0)
        saves = ac.Saves(game)
        self.assertEqual(saves.slot[:3], ("level1", 5, 6))
        self.assertEqual(saves.placed(), {layout.piece_id(i) for i in layout.tray[:3]},
                         "every move is kept by a SIGTERM")
        elapsed_then = saves.slot[3]
        self.assertGreater(elapsed_then, 0)

        # A normal start offers Continue, which brings those pieces back in their cells.
        start_to_menu(self, game, with_continue=True, name="resume_menu")
        time.sleep(1.0)  # a while on the menu, which is no play time
        game.click(*ac.menu_continue())
        continued = time.monotonic()
        ok, s = ac.wait_for(game, lambda s: ac.playing_shown(s, layout) and
                            all(ac.distance(cell_mean(s, layout, i), cell_mean(empty, layout, i)) > 6
                                for i in layout.tray[:3]), name="acceptance_resumed.png")
        self.assertTrue(ok, "the resumed game shows the three pieces")
        for i in layout.tray[3:]:
            self.assertLess(ac.distance(cell_mean(s, layout, i), cell_mean(empty, layout, i)), 6)

        # Three more moves in a row, the last one right before SIGKILL: every move made at
        # least the autosave interval (0.4 s, with a frame to spare) before the kill is kept.
        # Each move is seen on the screen before the next (not in the saves file, which is what
        # is under test); one that the game missed is made again and waited for.
        moves = []
        for k in (3, 4):
            index = layout.tray[k]
            ac.drag_out_of_strip(game, layout.home_centre(index))
            released = time.monotonic()
            ok, _ = ac.wait_for(game, lambda s: ac.shows_piece(s, empty, layout, index), timeout=2)
            if ok:
                moves.append((index, released))
            else:
                self.assertGreater(ac.place_piece(game, layout, index), 0)
        time.sleep(max(0.0, 0.5 - (time.monotonic() - released)))
        ac.drag_out_of_strip(game, layout.home_centre(layout.tray[5]))
        moves.append((layout.tray[5], time.monotonic()))
        game.signal(signal.SIGKILL)
        killed = time.monotonic()
        game.wait()
        saves = ac.Saves(game)
        kept = saves.placed()
        self.assertTrue({layout.piece_id(i) for i in layout.tray[:3]} <= kept, kept)
        for index, released in moves:
            if killed - released >= 0.5:
                self.assertIn(layout.piece_id(index), kept, "a move %.2f s before the kill" % (killed - released))
        self.assertLessEqual(len(kept), 6)
        # The play time went on from where it was, counting only the time on the board: not
        # the splash and the menu before Continue.
        self.assertGreaterEqual(saves.slot[3], elapsed_then)
        self.assertLess(saves.slot[3], elapsed_then + (killed - continued) * 1000 + 300)

        start_to_menu(self, game, with_continue=True, name="resume_menu_after_kill")
        game.click(*ac.menu_continue())
        ok, s = ac.wait_for(game, lambda s: ac.playing_shown(s, layout) and
                            all(ac.distance(cell_mean(s, layout, i), cell_mean(empty, layout, i)) > 6
                                for i in layout.tray[:3]), name="acceptance_resumed_after_kill.png")
        self.assertTrue(ok, "the game killed resumes with the moves kept")
        for index in range(30):
            shows = ac.distance(cell_mean(s, layout, index), cell_mean(empty, layout, index)) > 6
            self.assertEqual(shows, layout.piece_id(index) in kept, "cell of %s" % layout.piece_id(index))

        # One more move, and the window is closed at once: the move is written on the way out.
        nxt = [i for i in layout.tray if layout.piece_id(i) not in kept][0]
        ac.drag_out_of_strip(game, layout.home_centre(nxt))
        ac.close_window(game)
        self.assertEqual(ac.wait_exit(game), 0, "closing the window ends the game normally")
        self.assertEqual(ac.Saves(game).placed(), kept | {layout.piece_id(nxt)})


class Reset(unittest.TestCase):
    def test_reset_of_progress_forgets_history_and_puzzle_but_no_setting(self):
        game = harness.Game(self)
        ac.probe(game, "settings", "difficulty=0")
        # A solve of level 1 (placed at once by MERVATIL_DEMO) ...
        game.start(env={"LANG": "en_US.UTF-8", "MERVATIL_SCREEN": "playing", "MERVATIL_DEMO": "100"})
        self.assertTrue(ac.poll(lambda: ac.Saves(game).solves, timeout=10))
        game.terminate()
        self.assertEqual(ac.wait_exit(game), 0)

        # ... and a puzzle in progress of level 2, which that solve opened.
        start_to_menu(self, game, name="reset_menu")
        game.click(*ac.menu_point(ac.MENU_LEVELS))
        ok, _ = ac.wait_for(game, ac.level_list_shown)
        self.assertTrue(ok, "the level list")
        game.click(*ac.chip_centre(1, 0))  # level 2, 5 x 6
        layout = ac.Layout(game, "level2", 5, 6)
        ok, _ = ac.wait_for(game, lambda s: ac.playing_shown(s, layout), name="acceptance_reset_level2.png")
        self.assertTrue(ok, "level 2 is open and starts")
        time.sleep(0.3)
        self.assertGreater(ac.place_piece(game, layout, layout.tray[0]), 0)
        saves = ac.Saves(game)
        self.assertEqual(saves.slot[:3], ("level2", 5, 6))
        self.assertEqual([e[0] for e in saves.solves], ["level1"])
        game.click(16 + 65, 16 + 17)  # the header's back button
        ok, _ = ac.wait_for(game, lambda s: ac.menu_shown(s, True), name="acceptance_reset_menu_continue.png")
        self.assertTrue(ok, "the menu offers Continue")

        # Settings, down to the reset button: first cancelled, then confirmed.
        game.click(*ac.menu_point(ac.MENU_SETTINGS, with_continue=True))
        ok, _ = ac.wait_for(game, ac.settings_shown)
        self.assertTrue(ok)
        settings_before = game.data_file("settings.dat")
        ac.scroll_page_down(game)
        time.sleep(0.4)
        cancel, confirm = ac.dialog_buttons()
        game.click(*ac.settings_reset())
        ok, _ = ac.wait_for(game, ac.dialog_shown, timeout=3, name="acceptance_reset_dialog.png")
        self.assertTrue(ok, "the reset asks first")
        game.click(*cancel)
        ok, _ = ac.wait_for(game, lambda s: not ac.dialog_shown(s), timeout=3)
        self.assertTrue(ok)
        saves = ac.Saves(game)
        self.assertIsNotNone(saves.slot, "a cancelled reset forgets nothing")
        self.assertEqual(len(saves.solves), 1)

        game.click(*ac.settings_reset())
        ok, _ = ac.wait_for(game, ac.dialog_shown, timeout=3)
        self.assertTrue(ok)
        game.click(*confirm)
        ok, _ = ac.wait_for(game, lambda s: not ac.dialog_shown(s), timeout=3, name="acceptance_reset_done.png")
        self.assertTrue(ok, "the page stays, the dialog closes")
        gone = ac.poll(lambda: (lambda sv: sv.slot is None and not sv.solves)(ac.Saves(game)), timeout=3)
        self.assertTrue(gone, "the history and the puzzle in progress are gone from saves.dat")
        self.assertEqual(game.data_file("settings.dat"), settings_before, "the reset writes no settings")

        # The menu has no Continue any more and level 2 is locked again.
        game.key("Escape")
        ok, _ = ac.wait_for(game, ac.menu_shown, name="acceptance_reset_menu_after.png")
        self.assertTrue(ok, "the menu without Continue")
        game.click(*ac.menu_point(ac.MENU_LEVELS))
        ok, _ = ac.wait_for(game, ac.level_list_shown)
        self.assertTrue(ok)
        game.click(*ac.chip_centre(1, 0))
        ok, _ = ac.wait_for(game, ac.dialog_shown, timeout=3, name="acceptance_reset_locked.png")
        self.assertTrue(ok, "level 2's chip opens the lock dialog")
        game.terminate()
        self.assertEqual(ac.wait_exit(game), 0)
        # The settings kept after the reset: the easiest grid is still chosen.
        game.start(env={"LANG": "en_US.UTF-8", "MERVATIL_SCREEN": "settings"})
        ok, _ = ac.wait_for(game, lambda s: ac.option_selected(s, ac.SET_DIFFICULTY, 0, count=6))
        self.assertTrue(ok, "the difficulty survived the reset")
        game.terminate()
        self.assertEqual(ac.wait_exit(game), 0)


if __name__ == "__main__":
    unittest.main()
