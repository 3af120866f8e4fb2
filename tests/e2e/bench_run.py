#!/usr/bin/env python3
"""Whole-program measurements for `make bench` (scripts/bench), and the one table that sums
them up together with the Google Benchmark results. Not a test: nothing here asserts; the
figures are printed beside their targets.

First the game beside its render floor at 1280x800 (bench_side.py: CPU at rest and per motion
event, peak memory, start and board, each a median of several rounds and a ratio to the floor).
Then, for each renderer (OpenGL and the software renderer, each named by SDL_RENDER_DRIVER)
at 1920x1080, the real program runs under its own Xvfb (tests/e2e/harness.py):

- start to first frame: from starting the process to the first pixel of its window on the
  screen (the median of three starts on the splash screen);
- level click to playable board: on the level list, once it has settled with the pointer resting
  on level 1's 10x11 chip (as a player's pointer rests there before the click), a click on it,
  to the first frame that shows the playing screen with its 110 pieces;
- CPU per frame on that board, idle and while a piece is dragged in circles: the "[stats]"
  line the program prints with MERVATIL_STATS (frame work "CPU", upload and present "GPU"),
  cross-checked by the process's CPU time (/proc/<pid>/stat, all threads, so the renderer's
  own threads count too) divided by the frames the stats lines counted;
- peak memory: VmHWM of /proc/<pid>/status at the end of that game.

The screen is read with XGetImage and the pointer driven with XTest, both through ctypes, so
that a poll costs a millisecond or two instead of a tool's start-up.

    bench_run.py --exe build/src/mervatil [--floor build/bench/render_floor] [--rounds N]
                 [--results DIR] [--only CONFIG|side] [GBENCH.json ...]
"""

import argparse
import ctypes
import ctypes.util
import datetime
import json
import math
import os
import re
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

# 1280x800 is measured beside the render floor (bench_side.py); here the larger window.
CONFIGS = [("opengl", 1920, 1080), ("software", 1920, 1080)]
# Each renderer named, as a player would with SDL_RENDER_DRIVER (the game's own choice is
# SDL's software renderer where OpenGL is a software rasteriser), with SDL's batching on as
# when SDL picks the renderer itself, so both are measured as a player gets them by default.
RENDERER_ENV = {
    "opengl": {"SDL_RENDER_DRIVER": "opengl", "SDL_RENDER_BATCHING": "1"},
    "software": {"SDL_RENDER_DRIVER": "software", "SDL_RENDER_BATCHING": "1"},
}
FIRST_FRAME_STARTS = 3
# Share of the sampled pixels that must change for the board to count as shown. The list is
# still once settled, so any change is the board; at 1920x1080 the rows cross locked cards,
# as dark as the empty board, and only about an eighth of them change.
BOARD_CHANGE = 0.05
STATS_LINES = 3          # whole stats lines (about a second each) per measurement window
TARGETS = {"first_frame_ms": 250, "board_ms": 150, "drag_ratio": 2.0, "hwm_mb": 150}

STATS_RE = re.compile(r"^\[stats\]\s+(\d+) fps\s+CPU\s+([\d.]+) ms\s+GPU\s+([\d.]+) ms\s+"
                      r"(\d+) Kopien\s+(\d+)x(\d+)")


# ---- X access through ctypes ---------------------------------------------------------------

class _Funcs(ctypes.Structure):
    _fields_ = [("create_image", ctypes.c_void_p), ("destroy_image", ctypes.c_void_p),
                ("get_pixel", ctypes.c_void_p), ("put_pixel", ctypes.c_void_p),
                ("sub_image", ctypes.c_void_p), ("add_pixel", ctypes.c_void_p)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("f", _Funcs)]


class XScreen:
    """One connection to an X display: rows of the root window's pixels, pointer and button."""

    kZPixmap = 2
    kAllPlanes = 0xFFFFFFFFFFFFFFFF

    def __init__(self, name):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        p, i, u, ul = ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong
        x11.XOpenDisplay.restype, x11.XOpenDisplay.argtypes = p, [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype, x11.XDefaultRootWindow.argtypes = ul, [p]
        x11.XGetImage.restype = ctypes.POINTER(_XImage)
        x11.XGetImage.argtypes = [p, ul, i, i, u, u, ul, i]
        x11.XFlush.argtypes = [p]
        x11.XSync.argtypes = [p, i]
        x11.XCloseDisplay.argtypes = [p]
        xtst.XTestFakeMotionEvent.argtypes = [p, i, i, i, ul]
        xtst.XTestFakeButtonEvent.argtypes = [p, u, i, ul]
        self.x11, self.xtst = x11, xtst
        self.dpy = x11.XOpenDisplay(name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + name)
        self.root = x11.XDefaultRootWindow(self.dpy)
        self._destroy = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(_XImage))

    def pixels(self, x, y, w, h):
        """(r, g, b) tuples of a rectangle of the screen, row by row."""
        img = self.x11.XGetImage(self.dpy, self.root, x, y, w, h, self.kAllPlanes, self.kZPixmap)
        if not img:
            return []
        im = img.contents
        raw = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        step = im.bits_per_pixel // 8
        out = []
        for row in range(im.height):
            base = row * im.bytes_per_line
            for col in range(im.width):
                o = base + col * step
                out.append((raw[o + 2], raw[o + 1], raw[o]))  # 32-bit TrueColor: B, G, R, pad
        self._destroy(im.f.destroy_image)(img)
        return out

    def raw(self, x, y, w, h):
        """The bytes of a rectangle of the screen, as the server sends them (for comparisons)."""
        img = self.x11.XGetImage(self.dpy, self.root, x, y, w, h, self.kAllPlanes, self.kZPixmap)
        if not img:
            return b""
        im = img.contents
        data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        self._destroy(im.f.destroy_image)(img)
        return data

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, int(round(x)), int(round(y)), 0)
        self.x11.XFlush(self.dpy)

    def button(self, down, number=1):
        self.xtst.XTestFakeButtonEvent(self.dpy, number, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def close(self):
        if self.dpy:
            self.x11.XCloseDisplay(self.dpy)
            self.dpy = None


# ---- process figures -------------------------------------------------------------------------

def process_cpu_s(pid):
    """User plus system CPU seconds of all threads of a process."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime (fields 14 and 15 of the line)
    return ticks / os.sysconf("SC_CLK_TCK")


def status_kb(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return None


def stats_lines(game):
    with game._lock:
        lines = list(game.stderr_lines)
    return [m for m in (STATS_RE.match(l) for l in lines) if m]


def measure_frames(game, during=None):
    """Frame figures over STATS_LINES whole stats lines: waits for the next line to start the
    window on a line boundary; calls during() in a loop meanwhile (the drag), if given."""
    def wait_for(count, timeout=10):
        deadline = time.monotonic() + timeout
        while len(stats_lines(game)) < count:
            if time.monotonic() > deadline or not game.running():
                return False
            if during:
                during()
            else:
                time.sleep(0.005)
        return True

    start = len(stats_lines(game))
    if not wait_for(start + 1):
        return None
    cpu0, t0 = process_cpu_s(game.proc.pid), time.monotonic()
    first = len(stats_lines(game))
    if not wait_for(first + STATS_LINES):
        return None
    cpu1, t1 = process_cpu_s(game.proc.pid), time.monotonic()
    window = stats_lines(game)[first:first + STATS_LINES]
    frames = sum(int(m.group(1)) for m in window)
    if frames == 0:
        return None
    return {
        "fps": frames / (t1 - t0),
        "cpu_ms": sum(int(m.group(1)) * float(m.group(2)) for m in window) / frames,
        "gpu_ms": sum(int(m.group(1)) * float(m.group(3)) for m in window) / frames,
        "draw_calls": int(window[-1].group(4)),
        "output": "%sx%s" % (window[-1].group(5), window[-1].group(6)),
        "process_ms": (cpu1 - cpu0) * 1000 / frames,
        "cores": (cpu1 - cpu0) / (t1 - t0),  # at rest the game draws few frames: this is the figure
    }


# ---- screen geometry of the level list -------------------------------------------------------

def chip_centre(w, h, level_index=0, difficulty=5):
    """Window coordinates of a difficulty chip on a level card of the level list at scroll 0:
    the card grid and chip rows of the level list (3 columns from 1100 wide, 4 from 1500)."""
    compact = w < 900 or h < 620
    header = 52 if compact else 60
    cols = 4 if w >= 1500 else 3 if w >= 1100 else 2 if w >= 760 else 1
    cell_w = (w - 40 - (cols - 1) * 14) / cols
    thumb_h = math.floor(min(0.42 * h, cell_w / 1.5) + 0.5)
    row_step = thumb_h + 76 + 14
    x = 20 + (level_index % cols) * (cell_w + 14)
    y = header + 14 + (level_index // cols) * row_step
    chip_w = (cell_w - 28) / 3
    cx = x + 8 + (difficulty % 3) * (chip_w + 6) + chip_w / 2
    cy = y + thumb_h + 8 + (difficulty // 3) * 36 + 15
    return cx, cy


# ---- one configuration ---------------------------------------------------------------------

def drawn_count(pixels):
    """Pixels that are neither black nor white: the X server's root weave is both, and a
    window that was never presented shows the root through; the game's frames are neither."""
    return sum(1 for p in pixels if p != (0, 0, 0) and p != (255, 255, 255))


def wait_first_frame(screen, t0, timeout=15):
    sw, sh = harness.SCREEN_SIZE
    rows = [sh // 4, sh // 2, 3 * sh // 4]
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        px = []
        for y in rows:
            px += screen.pixels(0, y, sw, 1)
        if drawn_count(px) >= 100:
            return (time.monotonic() - t0) * 1000
        time.sleep(0.002)
    return None


def window_rows(screen, origin, w, h):
    """Sample rows across the window, below the header and away from the chip under the pointer."""
    ox, oy = origin
    out = []
    for frac in (0.55, 0.75, 0.9):
        out += screen.pixels(ox, oy + int(h * frac), w, 1)
    return out


def settled_rows(screen, origin, w, h, timeout=15):
    """window_rows once the whole window stayed the same for half a second (or at the timeout)."""
    ox, oy = origin
    deadline = time.monotonic() + timeout
    last = screen.raw(ox, oy, w, h)
    while time.monotonic() < deadline:
        time.sleep(0.5)
        now = screen.raw(ox, oy, w, h)
        if now == last:
            break
        last = now
    return window_rows(screen, origin, w, h)


def changed_share(a, b):
    if not a or len(a) != len(b):
        return 0.0
    diff = sum(1 for p, q in zip(a, b) if max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2])) > 24)
    return diff / len(a)


def tray_cell_centre(k, header=96):
    """Window coordinates of the middle of the k-th cell of the left tray strip (landscape,
    strip 8 from the edge, 112 deep; cells 96 on a pitch of 104 after an inset of 4, below the
    two-row header of 96). A piece's thumbnail is centred in its cell, so this is on it."""
    return 64, header + 4 + k * 104 + 48


def take_piece(screen, ox, oy):
    """Takes a piece out of the left tray strip of a window at (ox, oy) and keeps the button
    held; the strip cell it came from, or None when no piece came out. A piece taken out sits
    under the pointer: the board there changes from empty to picture."""
    for k in (1, 2, 3):
        cx, cy = tray_cell_centre(k)
        px, py = ox + cx, oy + cy
        before = screen.pixels(px + 240 - 10, py - 10, 20, 20)
        screen.move(px, py)
        time.sleep(0.2)
        screen.button(True)
        time.sleep(0.1)
        for i in range(1, 21):  # across the strip: that takes the piece out
            screen.move(px + i * 12, py)
            time.sleep(0.015)
        time.sleep(0.3)
        if changed_share(before, screen.pixels(px + 240 - 10, py - 10, 20, 20)) > 0.5:
            return (cx, cy)
        screen.button(False)
        time.sleep(0.3)
    return None


def run_config(renderer, w, h, results):
    env = dict(RENDERER_ENV[renderer])
    args = ["--size", "%dx%d" % (w, h)]
    out = {"renderer": renderer, "size": "%dx%d" % (w, h)}
    tag = "%s-%dx%d" % (renderer, w, h)
    game = harness.Game()
    screen = XScreen(game.display.name)
    try:
        # Start to first frame, on the splash screen as a player starts the game.
        starts = []
        for _ in range(FIRST_FRAME_STARTS):
            t0 = time.monotonic()
            game.launch(args, env)
            starts.append(wait_first_frame(screen, t0))
            out["video"] = game.wait_line("[video]", timeout=10) or "?"
            game.terminate()
            game.wait(15)
        out["first_frame_ms"] = starts

        # The level list, then level 1 at 10x11.
        t0 = time.monotonic()
        game.launch(args, dict(env, MERVATIL_SCREEN="levels", MERVATIL_STATS="1"))
        out["levels_first_frame_ms"] = wait_first_frame(screen, t0)
        game.window = game.find_window(15)
        ox, oy, ww, wh = game.geometry()
        cx, cy = chip_centre(ww, wh)
        screen.move(ox + cx, oy + cy)
        # The reference is the finished list: every thumbnail painted (one a frame) and the
        # chip's hover look drawn, so the click is all that changes the window afterwards.
        before = settled_rows(screen, (ox, oy), ww, wh)
        screen.button(True)
        screen.button(False)
        t_click = time.monotonic()
        board = None
        while time.monotonic() - t_click < 10 and game.running():
            if changed_share(before, window_rows(screen, (ox, oy), ww, wh)) > BOARD_CHANGE:
                board = (time.monotonic() - t_click) * 1000
                break
            time.sleep(0.001)
        out["board_ms"] = board
        time.sleep(1.5)
        if results:
            game.screenshot(os.path.join(results, "playing-%s.png" % tag))

        out["idle"] = measure_frames(game)
        out["rss_idle_kb"] = status_kb(game.proc.pid, "VmRSS")

        # Drag a piece out of the left strip and round in circles over the board. A piece taken
        # out sits under the pointer: the board there changes from empty to picture.
        taken = take_piece(screen, ox, oy)
        out["drag_from"] = taken
        if taken:
            bx, by, r = ox + ww / 2, oy + wh / 2 + 30, min(ww, wh) * 0.2
            phase = [0.0]

            def step():
                phase[0] += 0.06
                screen.move(bx + r * math.cos(phase[0]), by + r * math.sin(phase[0]))
                time.sleep(0.008)

            deadline = time.monotonic() + 0.5
            while time.monotonic() < deadline:
                step()
            out["drag"] = measure_frames(game, during=step)
            if results:
                game.screenshot(os.path.join(results, "dragging-%s.png" % tag))
            screen.button(False)
        out["hwm_kb"] = status_kb(game.proc.pid, "VmHWM")
        game.terminate()
        out["exit"] = game.wait(15)
    except Exception as e:  # one broken configuration must not cost the others
        out["error"] = "%s: %s" % (type(e).__name__, e)
    finally:
        screen.close()
        game.close()
    return out


# ---- the table --------------------------------------------------------------------------------

def fmt_ms(v, digits=0):
    return "n/a" if v is None else ("%.*f ms" % (digits, v))


def verdict(ok):
    return "" if ok is None else ("ok" if ok else "MISSED")


def frame_cell(f):
    if not f:
        return "n/a"
    return "%.1f ms work + %.1f ms present; process %.1f ms; %.0f fps; %.3f cores" % (
        f["cpu_ms"], f["gpu_ms"], f["process_ms"], f["fps"], f["cores"])


def program_rows(run):
    setting = "%s %s" % (run["renderer"], run["size"])
    if "error" in run:
        return [("whole program", setting, "failed: " + run["error"], "", "")]
    rows = []
    ff = [v for v in run.get("first_frame_ms", []) if v is not None]
    med = statistics.median(ff) if ff else None
    rows.append(("start to first frame (median of %d)" % FIRST_FRAME_STARTS, setting,
                 fmt_ms(med) + ("  [%s]" % ", ".join("%.0f" % v for v in ff) if ff else ""),
                 "< %d ms" % TARGETS["first_frame_ms"],
                 verdict(None if med is None else med < TARGETS["first_frame_ms"])))
    rows.append(("start to first frame, level list", setting, fmt_ms(run.get("levels_first_frame_ms")), "", ""))
    b = run.get("board_ms")
    rows.append(("level click to playable board, 110 pieces", setting, fmt_ms(b),
                 "< %d ms" % TARGETS["board_ms"], verdict(None if b is None else b < TARGETS["board_ms"])))
    idle, drag = run.get("idle"), run.get("drag")
    rows.append(("frame, 110-piece board, idle", setting, frame_cell(idle), "", ""))
    if drag is None and run.get("drag_from") is None:
        rows.append(("frame, 110-piece board, dragging", setting, "n/a (no piece could be taken out of the tray)", "", ""))
    else:
        rows.append(("frame, 110-piece board, dragging", setting, frame_cell(drag), "", ""))
    if idle and drag and idle["process_ms"] > 0 and idle["cpu_ms"] > 0:
        r_proc = drag["process_ms"] / idle["process_ms"]
        r_work = drag["cpu_ms"] / idle["cpu_ms"]
        worst = max(r_proc, r_work)
        rows.append(("dragging / idle frame", setting,
                     "process %.2fx, work %.2fx" % (r_proc, r_work),
                     "<= %.0fx" % TARGETS["drag_ratio"], verdict(worst <= TARGETS["drag_ratio"])))
    hwm = run.get("hwm_kb")
    rows.append(("peak memory (VmHWM), 110-piece game", setting,
                 "n/a" if hwm is None else "%.0f MB" % (hwm / 1024),
                 "< %d MB" % TARGETS["hwm_mb"], verdict(None if hwm is None else hwm / 1024 < TARGETS["hwm_mb"])))
    return rows


def fmt_time(value, unit):
    """A Google Benchmark time in the unit that gives it one to three digits before the point."""
    ns = value * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}.get(unit, 1)
    for name, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return "%.3g %s" % (ns / scale, name)
    return "%.3g ns" % ns


def short_name(name):
    """A benchmark's name without the run options Google Benchmark appends to it."""
    parts = [p for p in name.split("/")
             if not p.startswith(("min_time:", "iterations:", "repeats:")) and p not in ("process_time", "real_time")]
    return "/".join(parts)


def gbench_rows(paths):
    rows = []
    for path in paths:
        name = os.path.basename(path)
        if name.endswith(".json"):
            name = name[:-5]
        try:
            with open(path) as f:
                doc = json.load(f)
        except (OSError, ValueError) as e:
            rows.append((name, "", "no results (%s)" % e, "", ""))
            continue
        for b in doc.get("benchmarks", []):
            if b.get("run_type") == "aggregate":
                continue
            if b.get("error_occurred"):
                rows.append((name, short_name(b["name"]), "skipped: %s" % b.get("error_message", "?"), "", ""))
                continue
            unit = b.get("time_unit", "ns")
            label = ("  (%s)" % b["label"]) if b.get("label") else ""
            rows.append((name, short_name(b["name"]), "%s real, %s CPU%s" % (
                fmt_time(b["real_time"], unit), fmt_time(b["cpu_time"], unit), label), "", ""))
    return rows


def save_rows(paths):
    for path in paths:
        if os.path.basename(path) != "store_bench.json":
            continue
        try:
            with open(path) as f:
                doc = json.load(f)
        except (OSError, ValueError):
            return []
        out = []
        for b in doc.get("benchmarks", []):
            if b["name"] in ("BM_SavePuzzle110With200Solves", "BM_SaveSettings"):
                what = "save time, puzzle in progress (110 pieces, 200 solves)" \
                    if b["name"] == "BM_SavePuzzle110With200Solves" else "save time, settings"
                out.append((what, "store_bench", "%s real, %s CPU" % (
                    fmt_time(b["real_time"], b.get("time_unit", "ns")),
                    fmt_time(b["cpu_time"], b.get("time_unit", "ns"))), "", ""))
        return out
    return [("save time", "store_bench", "not built", "", "")]


def print_table(rows, head):
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
    line = "  ".join("%-*s" % (widths[i], head[i]) for i in range(len(head))).rstrip()
    print(line)
    print("  ".join("-" * widths[i] for i in range(len(head))))
    for r in rows:
        print("  ".join("%-*s" % (widths[i], r[i]) for i in range(len(head))).rstrip())


def git_head(root):
    try:
        return subprocess.run(["git", "-C", root, "log", "-1", "--format=%h %s"], capture_output=True,
                              timeout=10).stdout.decode().strip()[:72]
    except (OSError, subprocess.SubprocessError):
        return "?"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--exe", required=True, help="the built program")
    ap.add_argument("--results", help="folder for the raw figures and screenshots")
    ap.add_argument("--only", help="one configuration, e.g. opengl-1920x1080, or 'side' for the "
                    "game beside the floor alone")
    ap.add_argument("--floor", help="the render floor program (bench/render_floor)")
    ap.add_argument("--rounds", type=int, default=5, help="rounds of the side-by-side figures")
    ap.add_argument("gbench", nargs="*", help="Google Benchmark JSON outputs to list")
    a = ap.parse_args()
    os.environ["MERVATIL_EXE"] = os.path.abspath(a.exe)
    harness.exe()  # fails early when the program is missing
    if a.results:
        os.makedirs(a.results, exist_ok=True)

    load_before = os.getloadavg()
    side = None
    if a.floor and (not a.only or a.only == "side"):
        import bench_side
        side = bench_side.run(os.path.abspath(a.floor), a.rounds, log=sys.stderr)
        if a.results:
            with open(os.path.join(a.results, "side.json"), "w") as f:
                json.dump(side, f, indent=1)
    runs = []
    for renderer, w, h in CONFIGS:
        tag = "%s-%dx%d" % (renderer, w, h)
        if a.only and a.only != tag:
            continue
        print("bench: whole program, %s ..." % tag, file=sys.stderr, flush=True)
        runs.append(run_config(renderer, w, h, a.results))
    if a.results:
        with open(os.path.join(a.results, "program.json"), "w") as f:
            json.dump(runs, f, indent=1)

    rows = []
    for run in runs:
        rows += program_rows(run)
    rows += save_rows(a.gbench)
    rows += gbench_rows(a.gbench)
    root = os.environ.get("MERVATIL_SOURCE_DIR") or os.path.dirname(os.path.dirname(
        os.path.dirname(os.path.abspath(__file__))))
    print("Quorvel's Puzzle benchmarks, %s, %s" % (
        datetime.datetime.now().strftime("%Y-%m-%d %H:%M"), git_head(root)))
    print("  %d cores, load average %.1f %.1f %.1f at the start, %.1f %.1f %.1f at the end "
          "(other work on the machine slows every figure)"
          % ((os.cpu_count(),) + load_before + os.getloadavg()))
    if side:
        import bench_side
        for tag, line in sorted(side["video"].items()):
            print("  %s: %s" % (tag, line))
        print()
        print_table(bench_side.rows(side), bench_side.header())
    for run in runs:
        if "video" in run:
            print("  %s %s: %s" % (run["renderer"], run["size"], run["video"]))
    print()
    print_table(rows, ("measure", "setting", "value", "target", ""))


if __name__ == "__main__":
    main()
