"""Cuts the game's CJK fallback font out of Noto Sans CJK.

usage: make_cjk_font.py NOTO_TTC DEJAVU_DIR CATALOG_DIR OUT_TTF

The font holds the characters of the text catalogues that DejaVu Sans cannot show: every
Han, kana and Hangul character, and any other character missing from DejaVu Sans (CJK
punctuation, full-width forms); and printable ASCII, for the spaces, digits and punctuation
inside CJK text. The characters are read from every catalogue source
(CATALOG_DIR/*.cpp, and the language table beside that folder), plus the native names of the
three CJK languages, so the font can be cut again whenever a translation changes.

Noto Sans CJK is under the SIL Open Font License 1.1, which asks a modified version to give
up the original's names: the subset is renamed "Quorvel Puzzle CJK" throughout (name table
and CFF font names).
"""

import glob
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

FAMILY = "Quorvel Puzzle CJK"
STYLE = "Regular"
POSTSCRIPT = "QuorvelPuzzleCJK-Regular"
# The Japanese face of the collection. One face serves all three languages; every Noto CJK
# face covers the whole Han repertoire, the region only picks glyph variants.
FACE = "NotoSansCJKjp-Regular"
# Always wanted, whatever the catalogues say: the languages' own names in the language list,
# and printable ASCII with the no-break space. Pango keeps the spaces, digits and punctuation
# inside a CJK run in the run's font; without them there they would be shaped as missing glyphs.
ALWAYS = "日本語中文한국어" + "".join(chr(c) for c in range(0x20, 0x7F)) + "\u00a0"

# Scripts that go into the subset even if DejaVu had a glyph (it has none of them today).
CJK_RANGES = [
    (0x1100, 0x11FF),   # Hangul Jamo
    (0x2E80, 0x2FDF),   # CJK radicals
    (0x3000, 0x303F),   # CJK symbols and punctuation
    (0x3040, 0x30FF),   # Hiragana, Katakana
    (0x3130, 0x318F),   # Hangul compatibility Jamo
    (0x31F0, 0x31FF),   # Katakana phonetic extensions
    (0x3400, 0x4DBF),   # CJK extension A
    (0x4E00, 0x9FFF),   # CJK unified ideographs
    (0xAC00, 0xD7AF),   # Hangul syllables
    (0xF900, 0xFAFF),   # CJK compatibility ideographs
    (0xFF00, 0xFFEF),   # half-width and full-width forms
    (0x20000, 0x2FA1F),  # supplementary ideographic planes
]

_ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")


def is_cjk(cp: int) -> bool:
    return any(lo <= cp <= hi for lo, hi in CJK_RANGES)


def catalogue_sources(catalog_dir: str):
    files = sorted(glob.glob(os.path.join(catalog_dir, "*.cpp")))
    table = os.path.join(os.path.dirname(os.path.abspath(catalog_dir)), "catalogs.cpp")
    if os.path.isfile(table):
        files.append(table)
    return files


def catalogue_characters(catalog_dir: str) -> set:
    """Every non-ASCII character of the catalogue sources, written directly or as \\u escape."""
    chars = set(ALWAYS)
    for path in catalogue_sources(catalog_dir):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        chars.update(c for c in text if ord(c) > 0x7E)
        for m in _ESCAPE.finditer(text):
            chars.add(chr(int(m.group(1) or m.group(2), 16)))
    return chars


def cmap_of(font: TTFont) -> set:
    return set(font.getBestCmap())


def pick_face(ttc_path: str) -> TTFont:
    collection = TTCollection(ttc_path)
    for font in collection.fonts:
        if font["name"].getDebugName(6) == FACE:
            return font
    raise SystemExit(f"{ttc_path}: no face {FACE}")


def rename(font: TTFont, version: str):
    name = font["name"]
    new = {
        1: FAMILY,
        2: STYLE,
        3: f"{POSTSCRIPT};subset of {FACE} {version}",
        4: f"{FAMILY} {STYLE}",
        6: POSTSCRIPT,
        16: FAMILY,
        17: STYLE,
    }
    # Drop every record that carries the old names (in any platform or language), and
    # the variation and WWS names that would name the original family.
    drop = set(new) | {18, 20, 21, 22, 25}
    name.names = [r for r in name.names if r.nameID not in drop]
    for name_id, text in new.items():
        name.setName(text, name_id, 3, 1, 0x409)   # Windows, Unicode BMP, English (US)
        name.setName(text, name_id, 1, 0, 0)       # Macintosh, Roman, English
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [POSTSCRIPT]
        top = cff.topDictIndex[0]
        top.FullName = f"{FAMILY} {STYLE}"
        top.FamilyName = FAMILY
        if hasattr(top, "CIDFontName"):
            top.CIDFontName = POSTSCRIPT
        for fd in getattr(top, "FDArray", None) or []:
            if hasattr(fd, "FontName"):
                fd.FontName = fd.FontName.replace(FACE.split("-")[0], POSTSCRIPT.split("-")[0])


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    ttc, dejavu_dir, catalog_dir, out = sys.argv[1:]

    dejavu = set()
    for name in ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"):
        with TTFont(os.path.join(dejavu_dir, name), lazy=True) as f:
            # a character counts as DejaVu's only when both weights have it
            dejavu = cmap_of(f) if not dejavu else dejavu & cmap_of(f)

    chars = catalogue_characters(catalog_dir)
    wanted = sorted(set(ord(c) for c in chars if is_cjk(ord(c)) or ord(c) not in dejavu) |
                    set(ord(c) for c in ALWAYS))

    font = pick_face(ttc)
    version = f"{font['head'].fontRevision:.3f}"
    noto = cmap_of(font)
    missing = [cp for cp in wanted if cp not in noto]
    if missing:
        listing = " ".join(f"U+{cp:04X} {chr(cp)}" for cp in missing)
        print(f"make_cjk_font: in neither DejaVu Sans nor Noto Sans CJK: {listing}", file=sys.stderr)
    wanted = [cp for cp in wanted if cp in noto]

    options = subset.Options()
    # the default features (kerning, ligatures, locl and vertical forms); "*" would also
    # pull in every width and ruby variant of each glyph
    options.layout_features = subset.Options().layout_features
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.desubroutinize = True        # smaller once the few hundred glyphs are cut out
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=wanted)
    subsetter.subset(font)

    rename(font, version)
    # keep the original's modification time, so that the same catalogues give the same file
    font.recalcTimestamp = False
    font.save(out)
    cjk = sum(1 for cp in wanted if is_cjk(cp))
    print(f"  {os.path.basename(out)}: {len(wanted)} characters ({cjk} CJK), "
          f"{os.path.getsize(out) // 1024} KiB")


if __name__ == "__main__":
    main()
