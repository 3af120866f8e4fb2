"""Makes the 40 level pictures and their blurred twins from the photos named in levels.tsv.

usage: make_levels.py SRC OUT [--sheet PNG]
  SRC    folder where fetch-sources unpacked the packages (SRC/<package>/...)
  OUT    the asset folder for the pictures (assets/levels)
  --sheet  also writes a contact sheet of all 40 pictures, for checking them by eye

For each level the photo is taken from its package (from inside a Qt resource file where
the path names one: "x.rcc → entry"), cropped to the box "WxH+X+Y", scaled with Lanczos to
the level's exact size and written as a baseline JPEG. The twin is the same picture, blurred
so strongly that no detail is left to give the puzzle away, written at a lower quality.
"""

import argparse
import csv
import io
import os
import re
import sys

from PIL import Image, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rcc import Rcc  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "levels.tsv")

PICTURE_QUALITY = 85
BLUR_QUALITY = 60
# Radius of the twin's Gaussian blur as a share of the picture's longer side: at 1/25 a level
# card shows colour fields and no shape that would give the picture away.
BLUR_SHARE = 1 / 25
# A crop whose aspect ratio is off the level's by more than this would visibly stretch.
MAX_ASPECT_ERROR = 0.005

_CROP = re.compile(r"^(\d+)x(\d+)\+(\d+)\+(\d+)$")
_SIZE = re.compile(r"^(\d+)x(\d+)$")


def read_table(path=TABLE):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def open_photo(src: str, row) -> Image.Image:
    where = row["file_in_package"]
    root = os.path.join(src, row["package"])
    if "→" in where:
        rcc_path, entry = (part.strip() for part in where.split("→", 1))
        data = Rcc.open(root + rcc_path).read(entry)
        image = Image.open(io.BytesIO(data))
    else:
        image = Image.open(root + where)
    image.load()
    return image.convert("RGB")


def make_level(src: str, out: str, row) -> Image.Image:
    level = row["level"]
    width, height = int(row["width"]), int(row["height"])
    photo = open_photo(src, row)

    sw, sh = (int(v) for v in _SIZE.match(row["source_pixels"]).groups())
    if photo.size != (sw, sh):
        raise SystemExit(f"{level}: photo is {photo.size[0]}x{photo.size[1]}, table says {sw}x{sh}")
    cw, ch, cx, cy = (int(v) for v in _CROP.match(row["crop_WxH+X+Y"]).groups())
    if cx + cw > sw or cy + ch > sh:
        raise SystemExit(f"{level}: crop box {row['crop_WxH+X+Y']} leaves the photo")
    aspect_error = abs((cw / ch) / (width / height) - 1)
    if aspect_error > MAX_ASPECT_ERROR:
        raise SystemExit(f"{level}: crop aspect {cw}/{ch} is {aspect_error:.2%} off {width}/{height}")

    picture = photo.crop((cx, cy, cx + cw, cy + ch)).resize((width, height), Image.LANCZOS)
    picture.save(os.path.join(out, f"{level}.jpg"), "JPEG", quality=PICTURE_QUALITY,
                 optimize=True, progressive=False, subsampling="4:2:0")

    # Blurring a quarter-size copy and scaling it back up gives the same look as blurring
    # at full size (nothing sharp is left to lose) in a sixteenth of the time.
    small = picture.resize((max(1, width // 4), max(1, height // 4)), Image.LANCZOS)
    radius = max(width, height) * BLUR_SHARE / 4
    blurred = small.filter(ImageFilter.GaussianBlur(radius)).resize((width, height), Image.BICUBIC)
    blurred.save(os.path.join(out, f"{level}_blur.jpg"), "JPEG", quality=BLUR_QUALITY,
                 optimize=True, progressive=False, subsampling="4:2:0")
    return picture


def contact_sheet(pictures, path, cell=(300, 200), cols=8):
    rows = (len(pictures) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cell[0], rows * cell[1]), (14, 19, 32))
    for i, picture in enumerate(pictures):
        thumb = picture.copy()
        thumb.thumbnail((cell[0] - 8, cell[1] - 8), Image.LANCZOS)
        x = (i % cols) * cell[0] + (cell[0] - thumb.width) // 2
        y = (i // cols) * cell[1] + (cell[1] - thumb.height) // 2
        sheet.paste(thumb, (x, y))
    sheet.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src")
    parser.add_argument("out")
    parser.add_argument("--sheet")
    parser.add_argument("--blur-sheet")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    rows = read_table()
    if [r["level"] for r in rows] != [f"level{i}" for i in range(1, 41)]:
        raise SystemExit("levels.tsv must list level1 ... level40 in order")
    pictures = []
    for row in rows:
        pictures.append(make_level(args.src, args.out, row))
        print(f"  {row['level']}: {row['width']}x{row['height']}", flush=True)
    if args.sheet:
        contact_sheet(pictures, args.sheet)
    if args.blur_sheet:
        blurs = [Image.open(os.path.join(args.out, f"{r['level']}_blur.jpg")) for r in rows]
        contact_sheet(blurs, args.blur_sheet)


if __name__ == "__main__":
    main()
