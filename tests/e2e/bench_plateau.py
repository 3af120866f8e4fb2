#!/usr/bin/env python3
"""Where the game's memory levels off over a long session: a scripted run under Xvfb, not a
test (nothing asserts; it prints VmRSS and VmHWM as it goes). Two parts, each in a fresh run:

- resizes: the playing screen with a 10x11 board, the window resized 200 times through
  sizes from 800x560 to 1700x1040 (every size asks for new piece, thumbnail and board
  textures);
- screens: from the menu, every screen reachable from it opened 200 times in turn: the level
  list, the gallery, the settings, the about page, and a 10x11 game from level 1's chip (left
  untouched, so it is not kept as a puzzle in progress and the menu keeps its rows), each left
  again by its back button (never Escape, which on the menu would end the game).

    bench_plateau.py --exe build/src/mervatil [--renderer software|opengl|auto] [--times 200]
                     [--part resizes|screens]
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import acceptance_common as ac  # noqa: E402
import bench_run as br  # noqa: E402
import bench_side as bs  # noqa: E402
import harness  # noqa: E402

W, H = 1280, 800
DWELL_S = 0.2  # frames on each screen before leaving it (a thumbnail is painted per frame)
BACK = (16 + 65, 16 + 17)  # the middle of the header's back button (nothing there on the menu)


def memory(game):
    return br.status_kb(game.proc.pid, "VmRSS") / 1024, br.status_kb(game.proc.pid, "VmHWM") / 1024


def report(label, game):
    rss, hwm = memory(game)
    print("  %-28s RSS %6.1f MB   HWM %6.1f MB" % (label, rss, hwm), flush=True)


def start(game, env, screen_name):
    game.start(["--size", "%dx%d" % (W, H)], dict(env, MERVATIL_SCREEN=screen_name))
    time.sleep(0.5)


def resizes(game, env, times):
    harness.probe(game, "settings", "difficulty=5")
    start(game, env, "playing")
    report("playing, before", game)
    for i in range(1, times + 1):
        w = 800 + (i * 37) % 901
        h = 560 + (i * 23) % 481
        game.resize_window(w, h)
        time.sleep(0.12)
        if i % 25 == 0:
            report("after %d resizes" % i, game)
    time.sleep(1.0)
    report("settled", game)
    game.terminate()
    game.wait(15)


def screens(game, env, times):
    harness.probe(game, "settings", "difficulty=5")
    start(game, env, "menu")
    report("menu, before", game)

    def menu(i):
        game.click(*ac.menu_point(i, False, W, H))
        time.sleep(DWELL_S)

    for n in range(1, times + 1):
        for row in (ac.MENU_LEVELS, ac.MENU_GALLERY, ac.MENU_SETTINGS, ac.MENU_ABOUT):
            menu(row)
            game.click(*BACK)
            time.sleep(0.1)
        menu(ac.MENU_LEVELS)
        game.click(*br.chip_centre(W, H))
        time.sleep(DWELL_S)
        game.click(*BACK)
        time.sleep(0.1)
        if n % 25 == 0 or n == 1:
            report("after %d rounds" % n, game)
    time.sleep(1.0)
    report("settled", game)
    game.terminate()
    game.wait(15)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--exe", required=True)
    ap.add_argument("--renderer", default="software", choices=["software", "opengl", "auto"])
    ap.add_argument("--times", type=int, default=200)
    ap.add_argument("--part", choices=["resizes", "screens"])
    a = ap.parse_args()
    os.environ["MERVATIL_EXE"] = os.path.abspath(a.exe)
    env = bs.RENDERERS.get(a.renderer, {})
    print("plateaus of %s, %s renderer, load average %.1f %.1f %.1f" % ((a.exe, a.renderer) + os.getloadavg()))
    for name, part in (("resizes", resizes), ("screens", screens)):
        if a.part and a.part != name:
            continue
        print(name + ":", flush=True)
        with harness.Game() as game:
            part(game, env, a.times)


if __name__ == "__main__":
    main()
