#!/usr/bin/env python3
"""Generator of tests/core/known_answers.h: the expected numbers of the puzzle core's
known-answer tests, computed independently of the C++ code.

Everything here is written from the game's description of the generator, the hash, the
shuffle, the cut, the four seed streams and the board geometry, in plain Python with explicit
32-bit masking. It does not run or read the C++ code. Regenerate with

    python3 tests/core/known_answers.py > tests/core/known_answers.h

and review the diff: a change means the cut, the tray order, the rotations or the first
scatter of existing saves would change.
"""

M32 = 0xFFFFFFFF

# Level sizes the cases below use (width, height); any other id has the aspect 1.5.
LEVELS = {"level1": (2500, 1667), "level3": (2500, 1670), "level25": (2000, 2500),
          "level29": (1024, 529), "level40": (1086, 724)}


class Mulberry32:
    def __init__(self, seed):
        self.state = seed & M32
        self.draws = 0

    def raw(self):
        self.draws += 1
        self.state = (self.state + 0x6D2B79F5) & M32
        t = self.state
        t = ((t ^ (t >> 15)) * (t | 1)) & M32
        t = (t ^ ((t + (((t ^ (t >> 7)) * (t | 61)) & M32)) & M32)) & M32
        t = (t ^ (t >> 14)) & M32
        return t

    def next(self):
        return self.raw() / 4294967296.0


def hash31(s):
    h = 0
    for b in s.encode("utf-8"):
        h = (h * 31 + b) & M32
    return h


def shuffle(a, g):
    for i in range(len(a) - 1, 0, -1):
        j = int(g.next() * (i + 1))
        if j >= i + 1:
            j = i
        a[i], a[j] = a[j], a[i]


def edges(rows, cols, seed):
    g = Mulberry32(seed)
    H = [[0] * cols for _ in range(rows + 1)]
    V = [[0] * (cols + 1) for _ in range(rows)]
    for r in range(1, rows):
        for c in range(cols):
            H[r][c] = 1 if g.next() < 0.5 else -1
    for r in range(rows):
        for c in range(1, cols):
            V[r][c] = 1 if g.next() < 0.5 else -1
    out = []
    for r in range(rows):
        for c in range(cols):
            out.append((-H[r][c], V[r][c + 1], H[r + 1][c], -V[r][c]))
    return out, g.draws


def grid_key(image, rows, cols):
    return "%s_%d_%d" % (image, rows, cols)


def tray_order(image, rows, cols):
    seed = hash31(grid_key(image, rows, cols))
    order = list(range(rows * cols))
    shuffle(order, Mulberry32((seed * 101 + 5) & M32))
    return order


def rotations(image, rows, cols, mode, scatter_round, placed=()):
    g = Mulberry32(hash31(grid_key(image, rows, cols) + "_rot_" + str(scatter_round)))
    out = []
    for i in range(rows * cols):
        if i in placed or mode == "off":
            out.append(0)
        elif mode == "180":
            out.append(0 if g.next() < 0.5 else 180)
        else:
            out.append(min(3, int(g.next() * 4)) * 90)
    return out


def geometry(image, rows, cols, W, H, top, layout, trayD):
    portrait = H > W
    scroll = layout == "scrollTray"
    if scroll and portrait:
        leftOff, rightEdge, topY, bottom, availW = 0, W, top + trayD, 8 + trayD, W
    elif scroll:
        leftOff, rightEdge, topY, bottom = trayD + 16, W - (trayD + 16), top, 8
        availW = W - 2 * (trayD + 16)
    else:
        leftOff, rightEdge, topY, bottom, availW = 0, W, top, 8, W
    availH = max(H - topY - bottom, 100)
    availW = max(availW, 100)
    if image in LEVELS and LEVELS[image][1] > 0:
        aspect = LEVELS[image][0] / LEVELS[image][1]
    else:
        aspect = 1.5
    if scroll:
        fw, fh = 0.94, 0.94
    elif portrait:
        fw, fh = 0.92, 0.55
    else:
        fw, fh = 0.6, 0.85
    bW = fw * availW
    bH = bW / aspect
    if bH > fh * availH:
        bH = fh * availH
        bW = aspect * bH
    bX = leftOff + (availW - bW) / 2
    bY = topY + (availH - bH) / 2
    cW = bW / cols
    cH = bH / rows
    pad = 0.22 * min(cW, cH)
    bw = cW + 2 * pad
    bh = cH + 2 * pad
    lminx = leftOff + 4
    lmaxx = max(lminx, rightEdge - bw - 4)
    lminy = topY
    lmaxy = max(topY, H - bottom - bh)
    m = 8 + pad
    y0 = topY + pad
    yEnd = H - bottom - pad
    if not portrait:
        z1 = (leftOff + m, y0, bX - m - (leftOff + m), yEnd - y0)
        z2 = (bX + bW + m, y0, (rightEdge - m) - (bX + bW + m), yEnd - y0)
    else:
        z1 = (leftOff + m, y0, (rightEdge - m) - (leftOff + m), bY - m - y0)
        z2 = (leftOff + m, bY + bH + m, max(z1[2], 0), yEnd - (bY + bH + m))
    z1 = (z1[0], z1[1], max(z1[2], 0), max(z1[3], 0))
    z2 = (z2[0], z2[1], max(z2[2], 0), max(z2[3], 0))
    return dict(board=(bX, bY, bW, bH), cell=(cW, cH), pad=pad, heightLimited=bW < fw * availW,
                loose=(lminx, lmaxx, lminy, lmaxy), zones=[z1, z2], bw=bw, bh=bh)


def clamp(v, lo, hi):
    return lo if v < lo else min(v, hi)


def scatter(image, rows, cols, geo, layout, scatter_round, placed=(), info=None):
    """First positions and draw count; info, when given, gets the neat grid's deepest pass."""
    seed = hash31(grid_key(image, rows, cols))
    bw, bh = geo["bw"], geo["bh"]
    lminx, lmaxx, lminy, lmaxy = geo["loose"]
    usable = [z for z in geo["zones"] if z[2] > bw and z[3] > bh]
    total = sum(z[2] * z[3] for z in usable)
    g = Mulberry32((seed * 31 + scatter_round * 97 + 11) & M32)
    n = rows * cols
    pos = [None] * n
    if layout != "tray":
        for i in range(n):
            if i in placed:
                continue
            if not usable or not total > 0:
                pos[i] = (lminx, lminy)
                continue
            r1, r2, r3 = g.next(), g.next(), g.next()
            a = r1 * total
            zone = usable[0]
            for z in usable:
                a -= z[2] * z[3]
                if a <= 0:
                    zone = z
                    break
            x = zone[0] + r2 * max(zone[2] - bw, 0)
            y = zone[1] + r3 * max(zone[3] - bh, 0)
            pos[i] = (clamp(x, lminx, lmaxx), clamp(y, lminy, lmaxy))
        return pos, g.draws
    order = list(range(n))
    shuffle(order, g)
    spacing = max(bw, bh) + 6
    slots = []
    for z in usable:
        gc = max(1, int(z[2] // spacing))
        gr = max(1, int(z[3] // spacing))
        slots.append([z, gc, gc * gr, 0])
    for i in order:
        if i in placed:
            continue
        if not slots:
            pos[i] = (lminx, lminy)
            continue
        best = slots[0]
        for s in slots:
            if s[3] / s[2] < best[3] / best[2]:
                best = s
        z, gc, cap, used = best
        cell, pas = used % cap, used // cap
        off = min(24, 5 * pas)
        if info is not None:
            info["maxPass"] = max(info.get("maxPass", 0), pas)
        col, row = cell % gc, cell // gc
        x = clamp(z[0] + col * spacing + off, z[0], z[0] + max(z[2] - bw, 0))
        y = clamp(z[1] + row * spacing + off, z[1], z[1] + max(z[3] - bh, 0))
        pos[i] = (clamp(x, lminx, lmaxx), clamp(y, lminy, lmaxy))
        best[3] += 1
    return pos, g.draws


# ---------------------------------------------------------------- output

def num(v):
    return repr(float(v))


def ints(vals):
    return "{" + ", ".join(str(v) for v in vals) + "}"


def main():
    out = []
    w = out.append
    w("// Generated by tests/core/known_answers.py from the game's description of the seeded")
    w("// streams and the board geometry; independent of the C++ code. Do not edit by hand.")
    w("// The tables keep the layout the generator gives them:")
    w("// clang-format off")
    w("#pragma once")
    w("#include <cstdint>")
    w("")
    w("namespace ka {")
    w("")
    w("struct RawDraws { uint32_t seed; uint32_t raw[5]; };")
    w("constexpr RawDraws kMulberry[] = {")
    for seed in (0, 1, 0xDEADBEEF, 0xFFFFFFFF, hash31("level1_5_6")):
        g = Mulberry32(seed)
        w("    {%du, {%s}}," % (seed, ", ".join("%du" % g.raw() for _ in range(5))))
    w("};")
    w("")
    w("struct Hash { const char* text; uint32_t value; };")
    w("constexpr Hash kHashes[] = {")
    for s in ("", "abc", "level3_6_7", "level1_5_6", "level3_6_7_rot_7",
              "level40_10_11", "\u00e9t\u00e9"):
        lit = "".join("\\x%02x" % b if b >= 0x80 else chr(b) for b in s.encode("utf-8"))
        w("    {\"%s\", %du}," % (lit, hash31(s)))
    w("};")
    w("")
    a = list(range(10))
    shuffle(a, Mulberry32(12345))
    w("constexpr uint32_t kShuffleSeed = 12345u;")
    w("constexpr int kShuffled10[] = %s;" % ints(a))
    w("")
    w("struct Sides { int top, right, bottom, left; };")
    for image, rows, cols in (("level1", 5, 6), ("level3", 6, 7)):
        e, draws = edges(rows, cols, hash31(grid_key(image, rows, cols)))
        w("// %s at %d x %d: %d draws" % (image, rows, cols, draws))
        w("constexpr Sides kEdges_%s_%dx%d[] = {" % (image, rows, cols))
        for i in range(0, len(e), cols):
            w("    " + " ".join("{%d, %d, %d, %d}," % t for t in e[i:i + cols]))
        w("};")
    w("")
    for image, rows, cols in (("level1", 5, 6), ("level40", 10, 11)):
        w("constexpr int kTray_%s_%dx%d[] = %s;" % (image, rows, cols,
                                                   ints(tray_order(image, rows, cols))))
    w("")
    w("constexpr int kRot90_level1_5x6_round0[] = %s;" % ints(rotations("level1", 5, 6, "90", 0)))
    w("constexpr int kRot180_level1_5x6_round0[] = %s;" % ints(rotations("level1", 5, 6, "180", 0)))
    w("constexpr int kRot90_level1_5x6_round7[] = %s;" % ints(rotations("level1", 5, 6, "90", 7)))
    w("// pieces 0, 1 and 7 placed: no draw for them")
    w("constexpr int kRot90_level1_5x6_placed017[] = %s;"
      % ints(rotations("level1", 5, 6, "90", 0, placed={0, 1, 7})))
    w("")

    # Geometry cases: (name, image, rows, cols, W, H, top, layout)
    geo_cases = [
        ("ScatterLandscape", "nolevel", 5, 6, 1280, 800, 96, "scatter"),
        ("ScrollLandscape", "nolevel", 5, 6, 1280, 800, 96, "scrollTray"),
        ("TrayLandscape", "level1", 5, 6, 1280, 800, 56, "tray"),
        ("ScatterPortrait", "level1", 6, 7, 700, 1000, 56, "scatter"),
        ("ScrollPortrait", "level25", 6, 7, 800, 1200, 96, "scrollTray"),
        ("ScatterSquare", "level3", 6, 7, 900, 900, 56, "scatter"),
        ("ScrollSquare", "level3", 6, 7, 900, 900, 56, "scrollTray"),
        ("TinyWindow", "level29", 10, 11, 120, 90, 96, "scatter"),
        # Too tall for its share of the height: the board's height is the limit, in portrait
        # (0.55 of the height) and in landscape (0.85).
        ("ScatterPortraitHeightLimited", "level25", 6, 7, 800, 1200, 56, "scatter"),
        ("TrayWideHeightLimited", "level1", 5, 6, 1800, 800, 96, "tray"),
    ]
    w("enum Layout { kScatter = 0, kTray = 1, kScroll = 2 };")
    w("struct Geometry {")
    w("  const char* name; const char* image; int rows, cols; double W, H, top; int layout;")
    w("  double board[4]; double cell[2]; double pad; double loose[4]; double zone1[4]; double zone2[4];")
    w("};")
    w("constexpr Geometry kGeometry[] = {")
    lay = {"scatter": "kScatter", "tray": "kTray", "scrollTray": "kScroll"}
    for name, image, rows, cols, W, H, top, layout in geo_cases:
        g = geometry(image, rows, cols, W, H, top, layout, 112)
        assert g["heightLimited"] or not name.endswith("HeightLimited"), name
        w("    {\"%s\", \"%s\", %d, %d, %s, %s, %s, %s," % (name, image, rows, cols, num(W), num(H),
                                                         num(top), lay[layout]))
        w("     {%s}, {%s}, %s," % (", ".join(map(num, g["board"])), ", ".join(map(num, g["cell"])),
                                   num(g["pad"])))
        w("     {%s}," % ", ".join(map(num, g["loose"])))
        w("     {%s}, {%s}}," % (", ".join(map(num, g["zones"][0])), ", ".join(map(num, g["zones"][1]))))
    w("};")
    w("")

    # First scatters: (name, image, rows, cols, W, H, top, layout, round)
    scatter_cases = [
        ("level1_5x6_Scatter_1280x800", "level1", 5, 6, 1280, 800, 96, "scatter", 0),
        ("level1_5x6_Scatter_1280x800_round7", "level1", 5, 6, 1280, 800, 96, "scatter", 7),
        ("level1_5x6_Tray_1280x800", "level1", 5, 6, 1280, 800, 96, "tray", 0),
        ("level40_10x11_Tray_1280x800", "level40", 10, 11, 1280, 800, 56, "tray", 0),
        ("level25_6x7_Scroll_800x1200", "level25", 6, 7, 800, 1200, 96, "scrollTray", 0),
        ("level3_6x7_Scatter_700x1000", "level3", 6, 7, 700, 1000, 56, "scatter", 0),
        # Four cells per zone for 21 pieces: the sixth pass's shift stops at 24 pixels.
        ("level1_6x7_Tray_1280x800", "level1", 6, 7, 1280, 800, 96, "tray", 0),
    ]
    w("struct Scatter {")
    w("  const char* name; const char* image; int rows, cols; double W, H, top; int layout;")
    w("  int scatterRound; int draws; const double* xy;  // x, y per piece in row-major order")
    w("};")
    for name, image, rows, cols, W, H, top, layout, rnd in scatter_cases:
        g = geometry(image, rows, cols, W, H, top, layout, 112)
        info = {}
        pos, draws = scatter(image, rows, cols, g, layout, rnd, info=info)
        if name == "level1_6x7_Tray_1280x800":
            assert info["maxPass"] >= 5, info
        w("constexpr double kXY_%s[] = {" % name)
        for i in range(0, len(pos), 4):
            w("    " + " ".join("%s, %s," % (num(p[0]), num(p[1])) for p in pos[i:i + 4]))
        w("};")
    w("constexpr Scatter kScatters[] = {")
    for name, image, rows, cols, W, H, top, layout, rnd in scatter_cases:
        g = geometry(image, rows, cols, W, H, top, layout, 112)
        _, draws = scatter(image, rows, cols, g, layout, rnd)
        w("    {\"%s\", \"%s\", %d, %d, %s, %s, %s, %s, %d, %d, kXY_%s}," % (
            name, image, rows, cols, num(W), num(H), num(top), lay[layout], rnd, draws, name))
    w("};")
    w("")
    w("}  // namespace ka")
    w("// clang-format on")
    print("\n".join(out))


if __name__ == "__main__":
    main()
