"""The game beside its render floor, for `make bench` (called by bench_run.py). Not a test.

The floor (bench/render_floor.cpp) is SDL alone drawing about the pixels of a playing frame:
110 textures of 110x110 and one window-sized overlay, every frame, on the renderer the game
would get. Both run at 1280x800 under one Xvfb on the OpenGL renderer (SDL_RENDER_DRIVER=opengl)
and on SDL's software renderer (SDL_RENDER_DRIVER=software), both with SDL_RENDER_BATCHING=1,
which is what SDL does when it picks a renderer itself. The game's own choice (no
SDL_RENDER_DRIVER, as a player starts it) is measured for the start.

Rounds go one after the other, each running every subject once, so load on the shared machine
falls on all of them alike; each figure is the median over the rounds, and a ratio to the floor
of the same renderer from the same run. CPU is whole-process CPU time (/proc/<pid>/stat: user
plus system, all threads, so Mesa's own threads count), never wall time:

- CPU at rest, in cores: CPU seconds over wall seconds while nothing moves (the game on the
  playing screen with a 110-piece game, on the level list, on the settings page; the floor);
- CPU per motion event while dragging: a piece held and moved round in circles by XTest motion
  events; CPU time over the window divided by the motion events sent in it;
- peak memory: VmHWM at the end of that session;
- start to first frame: process start to the first drawn pixel of the window, cold (a fresh
  XDG_CACHE_HOME and MESA_SHADER_CACHE_DIR, so Mesa compiles its shaders anew) and warm (a cache
  that an untimed start and board filled first). Cold runs are made only where the shader
  cache can matter (OpenGL, and the game's own choice, which is OpenGL on some machines);
- level click to playable board: from the click on level 1's 10x11 chip to the first frame that
  shows the board, cold and warm alike.
"""

import math
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_run as br  # noqa: E402
import harness  # noqa: E402

SIZE = (1280, 800)
ROUNDS = 5
REST_S = 2.0            # each window of CPU measurement
MOTION_STEP_S = 0.008   # about 125 motion events a second, a quick hand
FLOOR_TITLE = "render floor"
RENDERERS = br.RENDERER_ENV
# Where a fresh shader cache changes the figures: only where OpenGL draws.
COLD_MATTERS = {"opengl": True, "software": False, "auto": True}
FLOOR_GRAB = (75, 161)  # window coordinates of the middle of the floor's top texture


def cpu_window(pid, seconds, during=None):
    """(CPU seconds, wall seconds, calls of during) over a window of about `seconds`."""
    calls = 0
    c0, t0 = br.process_cpu_s(pid), time.monotonic()
    while time.monotonic() - t0 < seconds:
        if during:
            during()
            calls += 1
        else:
            time.sleep(0.02)
    return br.process_cpu_s(pid) - c0, time.monotonic() - t0, calls


def rest_cores(game, seconds=REST_S):
    cpu, wall, _ = cpu_window(game.proc.pid, seconds)
    return cpu / wall


class Circler:
    """Moves the pointer round a circle, one motion event per call."""

    def __init__(self, screen, cx, cy, r):
        self.screen, self.cx, self.cy, self.r = screen, cx, cy, r
        self.phase = 0.0

    def __call__(self):
        self.phase += 0.06
        self.screen.move(self.cx + self.r * math.cos(self.phase), self.cy + self.r * math.sin(self.phase))
        time.sleep(MOTION_STEP_S)


def drag_ms_per_event(game, circler, seconds=REST_S):
    deadline = time.monotonic() + 0.4  # into the motion first
    while time.monotonic() < deadline:
        circler()
    cpu, _, events = cpu_window(game.proc.pid, seconds, circler)
    return cpu * 1000 / events if events else None


_caches = []


def fresh_cache():
    d = tempfile.mkdtemp(prefix="mervatil-cache.")
    _caches.append(d)
    return {"XDG_CACHE_HOME": d, "MESA_SHADER_CACHE_DIR": os.path.join(d, "mesa")}


def start_ms(game, screen, env, program=None, args=None):
    """Launch to first drawn pixel; the process is ended again."""
    t0 = time.monotonic()
    game.launch(args or ["--size", "%dx%d" % SIZE], env, program=program)
    ms = br.wait_first_frame(screen, t0)
    line = game.wait_line("[video]", timeout=10)
    game.terminate()
    game.wait(15)
    return ms, line


def board_session(game, screen, env, full):
    """On the level list: settle, (rest), click level 1 at 10x11, board time; then with full
    the rest on the board, the drag and the peak memory. Returns a dict of figures."""
    out = {}
    game.launch(["--size", "%dx%d" % SIZE], dict(env, MERVATIL_SCREEN="levels"))
    game.window = game.find_window(15)
    ox, oy, ww, wh = game.geometry()
    cx, cy = br.chip_centre(ww, wh)
    screen.move(ox + cx, oy + cy)
    before = br.settled_rows(screen, (ox, oy), ww, wh)
    if full:
        out["rest_levels"] = rest_cores(game)
    screen.button(True)
    screen.button(False)
    t_click = time.monotonic()
    while time.monotonic() - t_click < 10 and game.running():
        if br.changed_share(before, br.window_rows(screen, (ox, oy), ww, wh)) > br.BOARD_CHANGE:
            out["board_ms"] = (time.monotonic() - t_click) * 1000
            break
        time.sleep(0.001)
    if full:
        time.sleep(1.5)
        out["rest_playing"] = rest_cores(game)
        if br.take_piece(screen, ox, oy):
            drag_held(game, screen, (ox, oy, ww, wh), out)
        out["hwm_kb"] = br.status_kb(game.proc.pid, "VmHWM")
    game.terminate()
    game.wait(15)
    return out


def drag_held(game, screen, geometry, out):
    """With the button held on a piece: circles over the window's middle, then lets go."""
    ox, oy, ww, wh = geometry
    out["drag_ms"] = drag_ms_per_event(game, Circler(screen, ox + ww / 2, oy + wh / 2 + 30, min(ww, wh) * 0.2))
    screen.button(False)


def settings_rest(game, screen, env):
    t0 = time.monotonic()
    game.launch(["--size", "%dx%d" % SIZE], dict(env, MERVATIL_SCREEN="settings"))
    br.wait_first_frame(screen, t0)
    time.sleep(1.0)
    cores = rest_cores(game)
    game.terminate()
    game.wait(15)
    return cores


def floor_session(game, screen, env, floor):
    out = {}
    t0 = time.monotonic()
    game.launch(["--size", "%dx%d" % SIZE], env, program=floor)
    out["start_warm_ms"] = br.wait_first_frame(screen, t0)
    out["video"] = game.wait_line("[video]", timeout=10)
    game.window = game.find_window(15, title=FLOOR_TITLE)
    ox, oy, ww, wh = game.geometry()
    time.sleep(1.0)
    out["rest"] = rest_cores(game)
    screen.move(ox + FLOOR_GRAB[0], oy + FLOOR_GRAB[1])
    time.sleep(0.1)
    screen.button(True)
    time.sleep(0.1)
    drag_held(game, screen, (ox, oy, ww, wh), out)
    out["hwm_kb"] = br.status_kb(game.proc.pid, "VmHWM")
    game.terminate()
    game.wait(15)
    return out


def add(samples, key, value):
    if value is not None:
        samples.setdefault(key, []).append(value)


def run(floor, rounds=ROUNDS, log=None):
    """All rounds; returns {subject: {measure: [values]}} plus the [video] lines."""
    def note(msg):
        if log:
            print(msg, file=log, flush=True)

    samples = {}
    videos = {}
    game = harness.Game()
    screen = br.XScreen(game.display.name)
    warm = {name: fresh_cache() for name in ("game-opengl", "game-software", "game-auto",
                                             "floor-opengl", "floor-software")}
    try:
        # The warm caches are filled by one untimed start and board first.
        note("bench: side by side, filling the shader caches ...")
        for renderer, renv in list(RENDERERS.items()) + [("auto", {})]:
            if COLD_MATTERS[renderer]:
                wenv = dict(renv, **warm["game-" + renderer])
                start_ms(game, screen, wenv)
                board_session(game, screen, wenv, False)
        for renderer, renv in RENDERERS.items():
            if COLD_MATTERS[renderer]:
                start_ms(game, screen, dict(renv, **warm["floor-" + renderer]), program=floor)
        for rnd in range(rounds):
            note("bench: side by side, round %d of %d ..." % (rnd + 1, rounds))
            for renderer, renv in list(RENDERERS.items()) + [("auto", {})]:
                tag = "game-" + renderer
                s = samples.setdefault(tag, {})
                wenv = dict(renv, **warm[tag])
                if COLD_MATTERS[renderer]:
                    ms, videos[tag] = start_ms(game, screen, dict(renv, **fresh_cache()))
                    add(s, "start_cold_ms", ms)
                    if renderer != "auto":
                        cenv = dict(renv, **fresh_cache())
                        add(s, "board_cold_ms", board_session(game, screen, cenv, False).get("board_ms"))
                ms, videos[tag] = start_ms(game, screen, wenv)
                add(s, "start_warm_ms", ms)
                if renderer == "auto":
                    continue
                for k, v in board_session(game, screen, wenv, True).items():
                    add(s, "board_warm_ms" if k == "board_ms" else k, v)
                add(s, "rest_settings", settings_rest(game, screen, wenv))
            for renderer, renv in RENDERERS.items():
                tag = "floor-" + renderer
                s = samples.setdefault(tag, {})
                wenv = dict(renv, **warm[tag])
                if COLD_MATTERS[renderer]:
                    ms, _ = start_ms(game, screen, dict(renv, **fresh_cache()), program=floor)
                    add(s, "start_cold_ms", ms)
                f = floor_session(game, screen, wenv, floor)
                videos[tag] = f.pop("video")
                for k, v in f.items():
                    add(s, k, v)
    finally:
        screen.close()
        game.close()
        for d in _caches:
            shutil.rmtree(d, ignore_errors=True)
        del _caches[:]
    return {"samples": samples, "video": videos, "rounds": rounds}


# ---- the table ------------------------------------------------------------------------------

MEASURES = [
    # key in the game, key in the floor, label, unit, format
    ("rest_playing", "rest", "CPU at rest, playing screen, 110 pieces", "cores", "%.2f"),
    ("rest_levels", "rest", "CPU at rest, level select", "cores", "%.2f"),
    ("rest_settings", "rest", "CPU at rest, settings", "cores", "%.2f"),
    ("drag_ms", "drag_ms", "CPU per motion event, dragging", "ms", "%.2f"),
    ("hwm_kb", "hwm_kb", "peak memory (VmHWM)", "MB", "%.0f"),
    ("start_cold_ms", "start_cold_ms", "start to first frame, cold cache", "ms", "%.0f"),
    ("start_warm_ms", "start_warm_ms", "start to first frame, warm cache", "ms", "%.0f"),
    ("board_cold_ms", None, "level click to playable board, cold cache", "ms", "%.0f"),
    ("board_warm_ms", None, "level click to playable board, warm cache", "ms", "%.0f"),
]


def median(samples, subject, key):
    v = samples.get(subject, {}).get(key) if key else None
    if not v:
        return None
    m = statistics.median(v)
    return m / 1024 if key == "hwm_kb" else m


def cell(value, unit, fmt):
    return "-" if value is None else (fmt % value) + " " + unit


def ratio(a, b):
    if a is None or b is None or b <= 0:
        return "-"
    return "%.2fx" % (a / b)


def rows(result):
    s = result["samples"]
    out = []
    for gkey, fkey, label, unit, fmt in MEASURES:
        row = [label]
        for renderer in RENDERERS:
            g = median(s, "game-" + renderer, gkey)
            f = median(s, "floor-" + renderer, fkey)
            row += [cell(g, unit, fmt), cell(f, unit, fmt), ratio(g, f)]
        row.append(cell(median(s, "game-auto", gkey), unit, fmt) if gkey.startswith("start") else "")
        out.append(tuple(row))
    # What the game adds to its renderer's floor.
    row = ["the game's own memory (game - floor)"]
    for renderer in RENDERERS:
        g = median(s, "game-" + renderer, "hwm_kb")
        f = median(s, "floor-" + renderer, "hwm_kb")
        row += [cell(None if g is None or f is None else g - f, "MB", "%.0f"), "", ""]
    row.append("")
    out.append(tuple(row))
    return out


def header():
    h = ["measure (1280x800, medians)"]
    for renderer in RENDERERS:
        h += ["game " + renderer, "floor " + renderer, "ratio"]
    h.append("game, own choice")
    return tuple(h)
