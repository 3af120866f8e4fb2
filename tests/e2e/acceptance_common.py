"""Shared pieces of the acceptance and bad-input tests: where the screens put their controls
at the window sizes the tests use, screenshots read as pixels, waits that poll for a condition,
and the playing_probe helper, which answers with the program's own code where pieces belong and
what the data files hold (so nothing about the seeded layout is guessed here).

Set MERVATIL_E2E_SHOTS to a folder to keep every screenshot for a human look.
"""
import math
import os
import shutil
import subprocess
import time

import harness

W, H = 1280, 800

ACCENT = (0xF5, 0xA6, 0x23)
PANEL = (0x18, 0x20, 0x33)
BACKGROUND = (0x0E, 0x13, 0x20)
MUTED = (0x88, 0x92, 0xA6)


# ---- screenshots ------------------------------------------------------------------------------

def keep(path, name):
    folder = os.environ.get("MERVATIL_E2E_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        shutil.copy(path, os.path.join(folder, name))


def near(c, want, tol):
    return all(abs(a - b) <= tol for a, b in zip(c, want))


class Shot:
    """One screenshot as pixels in the window's coordinates."""

    def __init__(self, game, name=None):
        self.path = game.screenshot()
        if name:
            keep(self.path, name)
        self.w, self.h, self.data = harness.read_png(self.path)

    def px(self, x, y):
        i = 3 * (int(y) * self.w + int(x))
        return tuple(self.data[i:i + 3])

    def points(self, x0, y0, x1, y1, step):
        return [(x, y) for y in range(int(y0), int(y1), step) for x in range(int(x0), int(x1), step)]

    def share(self, x0, y0, x1, y1, want, tol, step=2):
        """Share of the sampled pixels of the rectangle within tol of the colour want."""
        pts = self.points(x0, y0, x1, y1, step)
        return sum(1 for x, y in pts if near(self.px(x, y), want, tol)) / len(pts)

    def mean(self, x0, y0, x1, y1, step=2):
        pts = self.points(x0, y0, x1, y1, step)
        total = [0, 0, 0]
        for x, y in pts:
            for c, v in enumerate(self.px(x, y)):
                total[c] += v
        return tuple(t / len(pts) for t in total)

    def crop(self, x0, y0, x1, y1):
        return [self.px(x, y) for y in range(int(y0), int(y1)) for x in range(int(x0), int(x1))]

    def colours(self, step=97):
        """Number of distinct colours among every step-th pixel."""
        return len(set(self.data[i:i + 3] for i in range(0, len(self.data) - 2, 3 * step)))


def distance(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


def crop_difference(a, b):
    """Share of pixels of two equal crops that differ by more than 24 in any channel."""
    return sum(1 for p, q in zip(a, b) if distance(p, q) > 24) / len(a)


def wait_for(game, check, timeout=8.0, name=None, pause=0.15):
    """Screenshots until check(shot) holds or the time is up; returns (ok, last shot)."""
    deadline = time.monotonic() + timeout
    while True:
        s = Shot(game, name)
        if check(s):
            return True, s
        if time.monotonic() > deadline or not game.running():
            return False, s
        time.sleep(pause)


def poll(fn, timeout=5.0, pause=0.05):
    """Calls fn until it returns something true or the time is up; returns the last result."""
    deadline = time.monotonic() + timeout
    while True:
        v = fn()
        if v or time.monotonic() > deadline:
            return v
        time.sleep(pause)


# ---- asset trees ------------------------------------------------------------------------------

def source_assets():
    """The asset tree the build uses (the folder holding "assets/")."""
    src = os.environ.get("MERVATIL_SOURCE_DIR")
    if src and os.path.isdir(os.path.join(src, "assets", "levels")):
        return src
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, "..", ".."))


def asset_copy(root, skip=(), garbage=(), empty_dirs=()):
    """A copy of the asset tree under root, made of links to the real files, without the
    files named in skip (paths like "assets/audio/sfx_snap.ogg"), with the files named in
    garbage replaced by bytes that are no picture, and with the folders in empty_dirs left
    empty. Returns the asset root to hand to MERVATIL_ASSET_DIR."""
    src = source_assets()
    out = os.path.join(root, "assets-copy")
    for sub in ("levels", "audio", "fonts"):
        rel_dir = "assets/" + sub
        os.makedirs(os.path.join(out, rel_dir))
        if rel_dir in empty_dirs:
            continue
        for name in sorted(os.listdir(os.path.join(src, rel_dir))):
            rel = rel_dir + "/" + name
            if rel in skip:
                continue
            dest = os.path.join(out, rel)
            if rel in garbage:
                with open(dest, "wb") as f:
                    f.write(b"this is no JPEG, only text that somebody saved under a picture's name\n" * 40)
            else:
                os.symlink(os.path.join(src, rel), dest)
    return out


# ---- screen geometry (logical pixels) ---------------------------------------------------------

def compact(w, h):
    return w < 900 or h < 620


def header_height(w, h):
    return 52 if compact(w, h) else 60


def menu_button(i, with_continue, w=W, h=H):
    """Rectangle (x, y, w, h) of the i-th button of the menu column."""
    c = compact(w, h)
    size = min((w - 48) / 12.24, 36 if c else 56)
    title_y = min(90 if c else 150, 0.2 * h) + size / 2
    bw, bh = min(w / 2, 320), (44 if c else 52)
    placed = 6 * bh + 60 if with_continue else 5 * bh + 48
    y = min(h - placed - 60, max((h - placed) / 2 + 30, title_y + size + 40))
    return ((w - bw) / 2, y + i * (bh + 12), bw, bh)


# Menu rows without a puzzle in progress; with one, Continue comes first and the rest move down.
MENU_LEVELS, MENU_NEW, MENU_GALLERY, MENU_SETTINGS, MENU_ABOUT, MENU_QUIT = range(6)


def menu_point(i, with_continue=False, w=W, h=H):
    x, y, bw, bh = menu_button(i + (1 if with_continue else 0), with_continue, w, h)
    return x + bw / 2, y + bh / 2


def menu_continue(w=W, h=H):
    """Centre of the Continue button (offered only with a puzzle in progress)."""
    x, y, bw, bh = menu_button(0, True, w, h)
    return x + bw / 2, y + bh / 2


def menu_shown(s, with_continue=False, w=W, h=H):
    """The primary button of the column (Continue or Level select) in accent across its face."""
    x, y, bw, bh = menu_button(0, with_continue, w, h)
    primary = s.share(x + 30, y + 6, x + bw - 30, y + bh - 6, ACCENT, 40) > 0.6
    # The second button is a secondary one: panel colour, not accent.
    x, y, bw, bh = menu_button(1, with_continue, w, h)
    secondary = s.share(x + 20, y + 6, x + 60, y + bh - 6, PANEL, 10) > 0.6
    return primary and secondary


def card_grid(w, h, band):
    cols = 4 if w >= 1500 else 3 if w >= 1100 else 2 if w >= 760 else 1
    cell_w = (w - 40 - (cols - 1) * 14) / cols
    thumb_h = math.floor(min(0.42 * h, cell_w / 1.5) + 0.5)
    return cols, cell_w, thumb_h, thumb_h + band


def card(i, band, w=W, h=H):
    """(x, y, width, height, thumbnail height) of card i of the level list (band 76) or the
    gallery (band 52)."""
    cols, cell_w, thumb_h, cell_h = card_grid(w, h, band)
    y0 = header_height(w, h)
    return (20 + (i % cols) * (cell_w + 14), y0 + 14 + (i // cols) * (cell_h + 14), cell_w, cell_h, thumb_h)


def chip_centre(level_index, d, w=W, h=H):
    x, y, cell_w, _, thumb_h = card(level_index, 76, w, h)
    chip_w = (cell_w - 28) / 3
    return (x + 8 + (d % 3) * (chip_w + 6) + chip_w / 2, y + thumb_h + 8 + (d // 3) * 36 + 15)


def level_list_shown(s, w=W, h=H):
    x, y, cw, _, th = card(0, 76, w, h)
    return s.share(x + 4, y + th + 1, x + cw - 4, y + th + 7, PANEL, 4, 1) > 0.8


def dialog_buttons(w=W, h=H):
    """Centres of the (cancel, confirm) buttons of a confirmation dialog."""
    pw = min(w - 64, 360)
    px, py = (w - pw) / 2, (h - 220) / 2
    bw = (pw - 60) / 2
    return (px + 20 + bw / 2, py + 154 + 23), (px + 40 + bw + bw / 2, py + 154 + 23)


def dialog_shown(s, w=W, h=H):
    pw = min(w - 64, 360)
    px, py = (w - pw) / 2, (h - 220) / 2
    return s.share(px + 20, py + 60, px + pw - 20, py + 80, PANEL, 6) > 0.5


def solved_shown(s, w=W, h=H):
    """The solved screen's Continue button, in accent at the bottom."""
    bw = min(240, w - 64)
    x, y = w / 2 - bw / 2, h - 84 + 16
    return s.share(x + 20, y + 8, x + bw - 20, y + 44, ACCENT, 40) > 0.5


def solved_continue(w=W, h=H):
    return w / 2, h - 84 + 16 + 26


# Settings page at 1280 x 800: column {190, 900}, header 60, page top 76 - scroll.
SET_COL_X, SET_COL_W = 190.0, 900.0
SET_TOP = 76.0
SET_MAX_SCROLL = 714.0  # content 1454 in a view of 740


def settings_option(row_offset, i, scroll=0.0, count=3):
    """Centre of option button i of the row of three (or six) whose buttons start at
    row_offset below the page top."""
    if count == 6:
        bw = (SET_COL_W - 40) / 6
        return SET_COL_X + i * (bw + 8) + bw / 2, SET_TOP - scroll + row_offset + 20
    ow = (SET_COL_W - 16) / 3
    return SET_COL_X + i * (ow + 8) + ow / 2, SET_TOP - scroll + row_offset + 22


def settings_option_fill(row_offset, i, scroll=0.0, count=3):
    """A point of option button i's face clear of its centred label (6 px in from its left
    edge): accent when the option is selected."""
    x, y = settings_option(row_offset, i, scroll, count)
    half = ((SET_COL_W - 40) / 6 if count == 6 else (SET_COL_W - 16) / 3) / 2
    return x - half + 6, y


def option_selected(s, row_offset, i, count=3):
    return near(s.px(*settings_option_fill(row_offset, i, count=count)), ACCENT, 40)


SET_DIFFICULTY, SET_LAYOUT, SET_ZOOM, SET_ROTATION = 24, 110, 200, 290
SET_SECOND_ROW, SET_HIDE_BORDER = 356, 404
SET_COLOR_ROWS = (460, 540, 620, 700, 780)  # bgColor, boardColor, trayBgColor, trayBorderColor, gridColor
SET_RESET = 1348


def settings_swatch(row, i, scroll=0.0):
    """Centre of swatch i (1 = the first colour after the Default button) of colour row row."""
    sx = SET_COL_X + 52 * i
    return sx + 50 + 22, SET_TOP - scroll + SET_COLOR_ROWS[row] + 26 + 17


def settings_toggle(row_offset, scroll=0.0):
    """A point on a switch row (the whole row is the switch)."""
    return SET_COL_X + SET_COL_W / 2, SET_TOP - scroll + row_offset + 20


def settings_reset(scroll=SET_MAX_SCROLL):
    return SET_COL_X + min(SET_COL_W, 320) / 2, SET_TOP - scroll + SET_RESET + 23


def settings_shown(s):
    """The difficulty row: six option buttons, one of them in accent."""
    hits = 0
    for i in range(6):
        x, y = settings_option_fill(SET_DIFFICULTY, i, count=6)
        if near(s.px(x, y), ACCENT, 40) or near(s.px(x, y), PANEL, 12):
            hits += 1
    return hits == 6


def scroll_page_down(game, at=(640, 400), clicks=14):
    for _ in range(clicks):
        game.click(*at, button=5)
        time.sleep(0.02)


# ---- playing screen ---------------------------------------------------------------------------

def header_rows(second_row=True):
    return 96 if second_row else 56


def playing_shown(s, layout, colour=ACCENT):
    """The board frame's corner brackets where the layout puts the board: at least two of the
    four (a placed corner piece may hide the others)."""
    bx, by, bw, bh = layout.board

    def arm_at(x, y):  # a vertical arm about 3 px wide around x
        return any(near(s.px(xx, y), colour, 30) for xx in range(int(x) - 3, int(x) + 4))

    corners = [(bx, by + 10), (bx + bw, by + 10), (bx, by + bh - 10), (bx + bw, by + bh - 10)]
    return sum(1 for x, y in corners if arm_at(x, y)) >= 2


def strip_first_cell(second_row=True):
    """Centre of the first cell of the left tray strip (landscape window): the strip starts at
    8, cells of 96 centred across it from 4 below its top."""
    top = header_rows(second_row)
    return 8 + 8 + 48, top + 4 + 48


probe = harness.probe  # the game's own layout and data files, read by a helper program


class Layout:
    """Board geometry, tray order and home cells of a puzzle, from the program's own code."""

    def __init__(self, game, level="level1", rows=5, cols=6, w=W, h=H, layout="scrollTray", second_row=True):
        self.rows, self.cols = rows, cols
        self.targets = {}
        for line in probe(game, "layout", level, rows, cols, w, h, layout, 1 if second_row else 0):
            f = line.split()
            if f[0] == "board":
                self.board = tuple(float(v) for v in f[1:5])
            elif f[0] == "cell":
                self.cell_w, self.cell_h, self.pad = (float(v) for v in f[1:4])
            elif f[0] == "tray":
                self.tray = [int(v) for v in f[1:]]
            elif f[0] == "target":
                self.targets[int(f[1])] = (f[2], float(f[3]), float(f[4]))
        self.index = {v[0]: k for k, v in self.targets.items()}

    def box(self):
        return self.cell_w + 2 * self.pad, self.cell_h + 2 * self.pad

    def home_centre(self, index):
        """Window point of the centre of the piece's box in its own cell (zoom 1)."""
        _, x, y = self.targets[index]
        return x + self.cell_w / 2 + self.pad, y + self.cell_h / 2 + self.pad

    def piece_id(self, index):
        return self.targets[index][0]


class Saves:
    """The saves file as the program's store reads it."""

    def __init__(self, game):
        self.slot = None      # (imageId, rows, cols, elapsedMs) or None
        self.pieces = {}      # id -> dict(placed, inTray, rotation, x, y)
        self.solves = []      # (imageId, rows, cols, elapsedMs), newest first
        for line in probe(game, "saves"):
            f = line.split()
            if f[0] == "slot" and f[1] != "none":
                self.slot = (f[1], int(f[2]), int(f[3]), int(f[4]))
            elif f[0] == "piece":
                self.pieces[f[1]] = dict(placed=f[2] == "1", inTray=f[3] == "1", rotation=int(f[4]),
                                         x=float(f[5]), y=float(f[6]))
            elif f[0] == "solve":
                self.solves.append((f[1], int(f[2]), int(f[3]), int(f[4])))

    def placed(self):
        return {k for k, v in self.pieces.items() if v["placed"]}


def press_drag(game, x0, y0, path, pause=0.02, hold=0.3, rest=0.2):
    """Presses the left button at (x0, y0), moves through the points of path with a small
    pause at each and releases at the last. The game reads the pointer once a frame, so the
    press is held still for `hold` seconds first (a press and a move that reach it in the same
    frame would count as a press at the moved point), and the pointer rests at the last point
    for `rest` seconds before the release (a piece is dropped where it was in the frame
    before); both are long enough for several frames of a game slowed down by a busy machine."""
    game.move(x0, y0)
    time.sleep(0.05)
    game.x("xdotool", "mousedown", "1")
    time.sleep(hold)
    for x, y in path:
        time.sleep(pause)
        game.move(x, y)
    time.sleep(rest)
    game.x("xdotool", "mouseup", "1")
    return time.monotonic()


def line(a, b, steps):
    return [(a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps) for i in range(1, steps + 1)]


def drag_out_of_strip(game, to, second_row=True, steps=6):
    """Takes the first piece of the left strip out sideways and drags it to `to`; returns the
    time of the release."""
    x0, y0 = strip_first_cell(second_row)
    side = (x0 + 30, y0)  # across the strip: past 12 px the piece leaves it
    return press_drag(game, x0, y0, [(x0 + 16, y0), side] + line(side, to, steps))


def drag_on_board(game, frm, to, steps=6):
    """Picks the piece under `frm` and drags it to `to`, by way of a point 30 px below `frm`
    so that a drag starts (more than 4 px) even when `to` is where the piece already lies."""
    side = (frm[0], frm[1] + 30)
    return press_drag(game, frm[0], frm[1], [(frm[0], frm[1] + 15), side] + line(side, to, steps))


def wait_exit(game, timeout=10):
    try:
        return game.wait(timeout)
    except subprocess.TimeoutExpired:
        return None


def board_centre_of(layout, saved):
    """Window point of the centre of a loose piece's box, from its saved position."""
    bw, bh = layout.box()
    return saved["x"] + bw / 2, saved["y"] + bh / 2


def place_piece(game, layout, index, last=False, second_row=True, tries=3):
    """Drags piece `index` to its cell: out of the left strip when it waits in the tray (then
    it is the first piece of the tray order still there) or when nothing is saved yet, else
    from where the saves file says it lies. Waits until the saves file shows it placed (or, for
    the last piece, the solve recorded); returns the number of drags it took, 0 when it never
    got there."""
    pid = layout.piece_id(index)
    for attempt in range(1, tries + 1):
        saved = Saves(game).pieces.get(pid)
        if saved is None or saved["inTray"]:
            drag_out_of_strip(game, layout.home_centre(index), second_row)
        else:
            drag_on_board(game, board_centre_of(layout, saved), layout.home_centre(index))
        if last:
            done = poll(lambda: Saves(game).solves, timeout=3)
        else:
            done = poll(lambda: pid in Saves(game).placed(), timeout=3)
        if done:
            return attempt
    return 0


# ---- closing the window as a window manager's close button does ----------------------------

def close_window(game):
    """Sends the window the WM_DELETE_WINDOW message that a window manager's close button
    sends (there is no window manager under Xvfb, and xdotool has no such command)."""
    import ctypes

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(game.display.name.encode())
    if not dpy:
        raise RuntimeError("cannot open display " + game.display.name)
    try:
        ev = Event()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.window = int(game.window)
        ev.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        ev.xclient.format = 32
        ev.xclient.l[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        ev.xclient.l[1] = 0  # CurrentTime
        if not x11.XSendEvent(dpy, int(game.window), 0, 0, ctypes.byref(ev)):
            raise RuntimeError("XSendEvent failed")
        x11.XFlush(dpy)
    finally:
        x11.XCloseDisplay(dpy)


def take_out(game, layout, index, to, second_row=True, tries=3):
    """Drags piece `index` (the first of the tray) out of the left strip to `to`, again when
    the saves file still has it in the tray; returns its saved state, or None."""
    pid = layout.piece_id(index)
    for _ in range(tries):
        drag_out_of_strip(game, to, second_row)
        p = poll(lambda: (lambda p: p if p and not p["inTray"] else None)(Saves(game).pieces.get(pid)), timeout=3)
        if p:
            return p
    return None


def shows_piece(s, empty, layout, index):
    """The piece's cell differs from the empty board of the screenshot `empty`."""
    cx, cy = layout.home_centre(index)
    return distance(s.mean(cx - 10, cy - 10, cx + 10, cy + 10), empty.mean(cx - 10, cy - 10, cx + 10, cy + 10)) > 6
