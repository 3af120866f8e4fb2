#!/usr/bin/env python3
"""Draws the game's icon: one jigsaw piece in the accent colour on the dark tile of the game's
palette. The outline is built once as a list of path commands and then written twice: as an SVG
file (the scalable icon) and, through the system's cairo library, as PNG files at the sizes of
the desktop's icon theme. Run it after changing the drawing and commit what it writes:

    python3 tools/icon/make_icon.py [data/icons/hicolor]

Only the Python standard library and libcairo are needed (no pycairo)."""

import ctypes
import ctypes.util
import os
import sys

DESIGN = 256.0                 # the drawing's own units; every size is a scale of this
PNG_SIZES = (48, 128, 256)
NAME = "mervatil"

DARK = 0x0E1320                # the window background of the game
BORDER = 0x2A3350              # the game's borders and dividers
ACCENT = 0xF5A623              # titles, primary buttons, the board frame
ACCENT_LIGHT = 0xFFC55C        # the lit side of the piece
ACCENT_DEEP = 0xD9861A         # the far side of the piece


def rgb(c):
    return ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0


# ---- geometry -------------------------------------------------------------------------------

# One side of a piece from (0, 0) to (1, 0) with its knob bulging towards +v: a short straight
# run, a neck that narrows, a round head, the neck again, straight to the end. The head is a
# little wider than the neck so the piece reads as a jigsaw piece even at 48 pixels.
KNOB = [
    ("L", (0.34, 0.0)),
    ("C", (0.40, 0.0), (0.43, 0.05), (0.40, 0.11)),
    ("C", (0.34, 0.22), (0.39, 0.31), (0.50, 0.31)),
    ("C", (0.61, 0.31), (0.66, 0.22), (0.60, 0.11)),
    ("C", (0.57, 0.05), (0.60, 0.0), (0.66, 0.0)),
    ("L", (1.0, 0.0)),
]


def side(p0, p1, knob):
    """Path commands from p0 to p1; knob +1 bulges to the left of the direction of travel
    (outwards for a clockwise outline in screen coordinates), -1 to the right, 0 is straight."""
    (x0, y0), (x1, y1) = p0, p1
    dx, dy = x1 - x0, y1 - y0
    nx, ny = dy, -dx           # left of travel in y-down coordinates, same length as the side

    def at(u, v):
        return (x0 + dx * u + nx * v * knob, y0 + dy * u + ny * v * knob)

    if knob == 0:
        return [("L", (x1, y1))]
    return [(op,) + tuple(at(u, v) for (u, v) in pts) for (op, *pts) in KNOB]


def piece_path(x, y, s, edges):
    """A piece whose body is the square (x, y, s, s); edges = (top, right, bottom, left), each
    +1 (knob out), -1 (knob in) or 0 (flat). Clockwise on screen."""
    tl, tr, br, bl = (x, y), (x + s, y), (x + s, y + s), (x, y + s)
    cmds = [("M", tl)]
    for (a, b), e in zip(((tl, tr), (tr, br), (br, bl), (bl, tl)), edges):
        cmds += side(a, b, e)
    cmds.append(("Z",))
    return cmds


def rounded_rect(x, y, w, h, r):
    k = 0.5523 * r             # cubic approximation of a quarter circle
    return [("M", (x + r, y)), ("L", (x + w - r, y)),
            ("C", (x + w - r + k, y), (x + w, y + r - k), (x + w, y + r)),
            ("L", (x + w, y + h - r)),
            ("C", (x + w, y + h - r + k), (x + w - r + k, y + h), (x + w - r, y + h)),
            ("L", (x + r, y + h)),
            ("C", (x + r - k, y + h), (x, y + h - r + k), (x, y + h - r)),
            ("L", (x, y + r)),
            ("C", (x, y + r - k), (x + r - k, y), (x + r, y)), ("Z",)]


def translate(cmds, dx, dy):
    return [(c[0],) + tuple((px + dx, py + dy) for (px, py) in c[1:]) for c in cmds]


# The tile, and the piece: knobs out at the top and the right, in at the bottom and the left,
# so all four kinds of side a player meets show at once. Body 120 units; a knob reaches 0.31 of
# that out; the whole piece is centred on the tile.
TILE = rounded_rect(12, 12, 232, 232, 52)
BODY = 120.0
REACH = 0.31 * BODY
PX = (DESIGN - (BODY + REACH)) / 2
PY = (DESIGN - (BODY + REACH)) / 2 + REACH
PIECE = piece_path(PX, PY, BODY, (1, 1, -1, -1))
SHADOW_OFFSET = (0.0, 7.0)
GRADIENT = ((PX, PY - REACH), (PX + BODY + REACH, PY + BODY))  # lit at the top left


# ---- SVG -------------------------------------------------------------------------------------

def svg_path(cmds):
    out = []
    for c in cmds:
        if c[0] == "Z":
            out.append("Z")
        else:
            out.append(c[0] + " ".join("%.2f %.2f" % p for p in c[1:]))
    return " ".join(out)


def svg():
    (gx0, gy0), (gx1, gy1) = GRADIENT
    hexc = lambda c: "#%06x" % c
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Quorvel's Puzzle</title>
  <defs>
    <linearGradient id="lit" gradientUnits="userSpaceOnUse" x1="{gx0:.2f}" y1="{gy0:.2f}" x2="{gx1:.2f}" y2="{gy1:.2f}">
      <stop offset="0" stop-color="{hexc(ACCENT_LIGHT)}"/>
      <stop offset="0.55" stop-color="{hexc(ACCENT)}"/>
      <stop offset="1" stop-color="{hexc(ACCENT_DEEP)}"/>
    </linearGradient>
  </defs>
  <path d="{svg_path(TILE)}" fill="{hexc(DARK)}" stroke="{hexc(BORDER)}" stroke-width="4"/>
  <path d="{svg_path(translate(PIECE, *SHADOW_OFFSET))}" fill="#000000" fill-opacity="0.45"/>
  <path d="{svg_path(PIECE)}" fill="url(#lit)" stroke="{hexc(ACCENT_DEEP)}" stroke-width="3" stroke-linejoin="round"/>
</svg>
"""


# ---- PNG through libcairo --------------------------------------------------------------------

def load_cairo():
    name = ctypes.util.find_library("cairo") or "libcairo.so.2"
    lib = ctypes.CDLL(name)
    d, p, i = ctypes.c_double, ctypes.c_void_p, ctypes.c_int
    sig = {
        "cairo_image_surface_create": (p, [i, i, i]),
        "cairo_create": (p, [p]),
        "cairo_scale": (None, [p, d, d]),
        "cairo_new_path": (None, [p]),
        "cairo_move_to": (None, [p, d, d]),
        "cairo_line_to": (None, [p, d, d]),
        "cairo_curve_to": (None, [p, d, d, d, d, d, d]),
        "cairo_close_path": (None, [p]),
        "cairo_set_source_rgba": (None, [p, d, d, d, d]),
        "cairo_set_source": (None, [p, p]),
        "cairo_set_line_width": (None, [p, d]),
        "cairo_set_line_join": (None, [p, i]),
        "cairo_fill": (None, [p]),
        "cairo_fill_preserve": (None, [p]),
        "cairo_stroke": (None, [p]),
        "cairo_pattern_create_linear": (p, [d, d, d, d]),
        "cairo_pattern_add_color_stop_rgb": (None, [p, d, d, d, d]),
        "cairo_pattern_destroy": (None, [p]),
        "cairo_surface_write_to_png": (i, [p, ctypes.c_char_p]),
        "cairo_destroy": (None, [p]),
        "cairo_surface_destroy": (None, [p]),
    }
    for fn, (res, args) in sig.items():
        f = getattr(lib, fn)
        f.restype, f.argtypes = res, args
    return lib


def cairo_path(lib, cr, cmds):
    lib.cairo_new_path(cr)
    for c in cmds:
        if c[0] == "M":
            lib.cairo_move_to(cr, *c[1])
        elif c[0] == "L":
            lib.cairo_line_to(cr, *c[1])
        elif c[0] == "C":
            lib.cairo_curve_to(cr, *c[1], *c[2], *c[3])
        else:
            lib.cairo_close_path(cr)


def png(lib, size, path):
    kFormatArgb32, kLineJoinRound = 0, 1
    surface = lib.cairo_image_surface_create(kFormatArgb32, size, size)
    cr = lib.cairo_create(surface)
    lib.cairo_scale(cr, size / DESIGN, size / DESIGN)

    cairo_path(lib, cr, TILE)
    lib.cairo_set_source_rgba(cr, *rgb(DARK), 1.0)
    lib.cairo_fill_preserve(cr)
    lib.cairo_set_source_rgba(cr, *rgb(BORDER), 1.0)
    lib.cairo_set_line_width(cr, 4.0)
    lib.cairo_stroke(cr)

    cairo_path(lib, cr, translate(PIECE, *SHADOW_OFFSET))
    lib.cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.45)
    lib.cairo_fill(cr)

    (gx0, gy0), (gx1, gy1) = GRADIENT
    grad = lib.cairo_pattern_create_linear(gx0, gy0, gx1, gy1)
    lib.cairo_pattern_add_color_stop_rgb(grad, 0.0, *rgb(ACCENT_LIGHT))
    lib.cairo_pattern_add_color_stop_rgb(grad, 0.55, *rgb(ACCENT))
    lib.cairo_pattern_add_color_stop_rgb(grad, 1.0, *rgb(ACCENT_DEEP))
    cairo_path(lib, cr, PIECE)
    lib.cairo_set_source(cr, grad)
    lib.cairo_fill_preserve(cr)
    lib.cairo_pattern_destroy(grad)
    lib.cairo_set_source_rgba(cr, *rgb(ACCENT_DEEP), 1.0)
    lib.cairo_set_line_width(cr, 3.0)
    lib.cairo_set_line_join(cr, kLineJoinRound)
    lib.cairo_stroke(cr)

    status = lib.cairo_surface_write_to_png(surface, path.encode())
    lib.cairo_destroy(cr)
    lib.cairo_surface_destroy(surface)
    if status != 0:
        raise SystemExit("cairo could not write %s (status %d)" % (path, status))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data", "icons", "hicolor")
    scalable = os.path.join(out, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    with open(os.path.join(scalable, NAME + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg())
    lib = load_cairo()
    for size in PNG_SIZES:
        folder = os.path.join(out, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        png(lib, size, os.path.join(folder, NAME + ".png"))


if __name__ == "__main__":
    main()
