"""Writes assets/CREDITS.md: who made every shipped picture, font and sound, under which
licence, where it came from, and the licence texts that must travel with the files.

usage: make_credits.py SRC OUT_MD
  SRC   folder where fetch-sources unpacked the packages (SRC/<package>/...)

Photo authors and licences come from levels.tsv, as the source packages state them; the
original web addresses of the GCompris photos from the README beside them in the package;
the font notices and licence texts from the fonts themselves and the packages' copyright
files.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_levels import read_table  # noqa: E402
from rcc import Rcc  # noqa: E402

DEJAVU_COPYRIGHT = "/usr/share/doc/fonts-dejavu-core/copyright"
NOTO_PACKAGE = "fonts-noto-cjk"
NOTO_VERSION = "1:20220127+repack1-1"
NOTO_TTC = "usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
MUSIC_TITLE = "Quiet Tiles"

# Where the full text of each licence named in levels.tsv is found.
LICENCE_TEXTS = {
    "GPL-2+": ("GNU General Public License, version 2 or later",
               "/usr/share/common-licenses/GPL-2 on Debian; "
               "https://www.gnu.org/licenses/old-licenses/gpl-2.0.html"),
    "LGPLv3": ("GNU Lesser General Public License, version 3",
               "/usr/share/common-licenses/LGPL-3 on Debian; https://www.gnu.org/licenses/lgpl-3.0.html"),
    "CC-BY-2.0": ("Creative Commons Attribution 2.0 Generic",
                  "https://creativecommons.org/licenses/by/2.0/legalcode"),
    "CC-BY-3.0": ("Creative Commons Attribution 3.0 Unported",
                  "https://creativecommons.org/licenses/by/3.0/legalcode"),
    "CC-BY-4.0": ("Creative Commons Attribution 4.0 International",
                  "https://creativecommons.org/licenses/by/4.0/legalcode"),
    "CC-BY-SA-3.0": ("Creative Commons Attribution-ShareAlike 3.0 Unported",
                     "https://creativecommons.org/licenses/by-sa/3.0/legalcode; the full text also "
                     "stands in the copyright files of lxqt-themes and lomiri-wallpapers-20.04"),
    "CC-BY-SA-4.0": ("Creative Commons Attribution-ShareAlike 4.0 International",
                     "https://creativecommons.org/licenses/by-sa/4.0/legalcode"),
    "CC0-1.0": ("Creative Commons CC0 1.0 Universal (public domain dedication)",
                "https://creativecommons.org/publicdomain/zero/1.0/legalcode"),
    "Public Domain": ("no licence conditions", ""),
}


def debian_licence_text(copyright_path: str, name: str) -> str:
    """The body of a stand-alone "License: name" paragraph of a Debian copyright file."""
    with open(copyright_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    out, inside = [], False
    for line in lines:
        if inside:
            if not line.startswith(" "):
                if out:
                    break
                inside = False    # a Files paragraph naming the licence, without its text
                continue
            body = line[1:]
            out.append("" if body == "." else body)
        elif line == f"License: {name}":
            inside = True
    if not out:
        raise SystemExit(f"{copyright_path}: no licence text for {name}")
    return "\n".join(out).rstrip() + "\n"


def debian_field(copyright_path: str, files: str, field: str) -> str:
    """A field of the paragraph whose Files: line is exactly `files` (continuations joined)."""
    with open(copyright_path, encoding="utf-8") as f:
        text = f.read()
    for para in text.split("\n\n"):
        if re.search(rf"^Files: {re.escape(files)}$", para, re.M):
            m = re.search(rf"^{field}: (.*(?:\n .*)*)", para, re.M)
            if m:
                return "\n".join(part.strip() for part in m.group(1).splitlines())
    raise SystemExit(f"{copyright_path}: no {field} for Files: {files}")


def gcompris_sources(src: str, rcc_path: str, entry: str) -> str:
    """The original web address the GCompris README gives for one picture, or ""."""
    folder, name = entry.split("/resource/", 1)
    try:
        readme = Rcc.open(rcc_path).read(folder + "/resource/README").decode("utf-8")
    except Exception:
        return ""
    for block in readme.split("\n\n"):
        fields, files, in_files = {}, [], False
        for line in block.splitlines():
            m = re.match(r"^(\w[\w-]*):\s*(.*)$", line)
            if m and not (in_files and "/" in line.split(":")[0]):
                key, value = m.groups()
                in_files = key == "Files"
                if in_files:
                    files += value.split()
                else:
                    fields[key] = value
            elif in_files:
                files += line.split()
        if name in files and "Source" in fields:
            return fields["Source"]
    return ""


def installed_version(package: str) -> str:
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                          capture_output=True, text=True, check=True).stdout


def licence_keys(text: str):
    keys = [k for k in LICENCE_TEXTS if k.lower() in text.lower()]
    return keys or [text]


def pictures_section(src: str, rows) -> str:
    out = ["## Level pictures", "",
           "Each level picture `assets/levels/levelN.jpg` is a photograph from a Debian package, "
           "cropped to the box given below (width x height + left + top, in the photo's pixels), "
           "scaled to the level's size and saved as JPEG. Its twin `levelN_blur.jpg` is the same "
           "picture, strongly blurred. Both are adaptations of the photo and are shared under "
           "the photo's licence. Author and licence are given as the package states them.",
           ""]
    out += ["| Level | Picture | Author | Licence | Source (Debian package, version, file) | Crop |",
            "|---|---|---|---|---|---|"]
    for row in rows:
        where = row["file_in_package"]
        if "→" in where:
            rcc_path, entry = (p.strip() for p in where.split("→", 1))
            url = gcompris_sources(src, os.path.join(src, row["package"]) + rcc_path, entry)
            where = f"`{rcc_path}`, entry `{entry}`"
            if url:
                where += f"; originally {url}"
        else:
            where = f"`{where}`"
        cells = [row["level"], row["content"], row["author"], row["licence"],
                 f"{row['package']} {row['version']}: {where}",
                 f"{row['crop_WxH+X+Y']} of {row['source_pixels']}, scaled to {row['width']}x{row['height']}"]
        out.append("| " + " | ".join(c.replace("|", "\\|") for c in cells) + " |")
    out += ["",
            "Notes on the licences:",
            "",
            "- GPL-2+: the photos of mate-backgrounds and plasma-workspace-wallpapers are licensed "
            "under the GNU GPL, version 2 or later, by the packages' copyright files. The preferred "
            "form for modifying a picture is the original photo, found in the package version "
            "named above; the scripts in `tools/assets/` turn it into the shipped files. The "
            "plasma wallpapers' own `metadata.json` names the LGPLv3 instead.",
            "- lxqt-themes: the package's copyright file lists its wallpapers under the package's "
            "general LGPL-2.1+ paragraph, while the `License` file beside them in "
            "`/usr/share/lxqt/wallpapers/` puts them under CC BY-SA 3.0 (\"Copyright 2022: LXQt "
            "Project Team\", photos by stefonarch); they are credited and shared here under CC BY-SA 3.0.",
            "- CC BY and CC BY-SA photos were changed (cropped, scaled, re-encoded; the twins "
            "blurred); the ShareAlike ones are shared under the same licence as their original.",
            "- Public domain and CC0 photos carry no conditions; their authors are credited all the same.",
            ""]
    return "\n".join(out)


def fonts_section(src: str) -> str:
    from fontTools.ttLib import TTCollection

    dejavu_version = installed_version("fonts-dejavu-core")
    dejavu_copyright = debian_field(DEJAVU_COPYRIGHT, "*", "Copyright")
    ttc = TTCollection(os.path.join(src, NOTO_PACKAGE, NOTO_TTC), lazy=True)
    face = next(f for f in ttc.fonts if f["name"].getDebugName(6) == "NotoSansCJKjp-Regular")
    noto_notice = face["name"].getDebugName(0)
    noto_trademark = face["name"].getDebugName(7)
    noto_version = f"{face['head'].fontRevision:.3f}"
    out = ["## Fonts", "",
           "- `assets/fonts/DejaVuSans.ttf` and `assets/fonts/DejaVuSans-Bold.ttf`: DejaVu Sans "
           f"and DejaVu Sans Bold, unchanged, from the Debian package fonts-dejavu-core {dejavu_version} "
           "(`/usr/share/fonts/truetype/dejavu/`). " + dejavu_copyright.replace("\n", " ") +
           " Licence: the Bitstream Vera font licence, full text below.",
           "- `assets/fonts/QuorvelPuzzleCJK.ttf`: a subset of Noto Sans CJK JP Regular "
           f"(version {noto_version}) from the Debian package {NOTO_PACKAGE} {NOTO_VERSION} "
           f"(`/{NOTO_TTC}`). {noto_notice} {noto_trademark} Licence: SIL Open Font License 1.1, "
           "full text below. This is a Modified Version in the terms of the OFL: it holds only the "
           "Chinese, Japanese and Korean characters the game's texts use, and its family is "
           "renamed \"Quorvel Puzzle CJK\" (PostScript name QuorvelPuzzleCJK-Regular), so it does "
           "not use the original's names. Like its original it is licensed under the OFL 1.1 and "
           "must not be sold by itself.",
           ""]
    return "\n".join(out)


def sounds_section() -> str:
    rows = [
        ("sfx_click.ogg", "soft click of buttons and controls", "CC0 1.0"),
        ("sfx_pickup.ogg", "a piece picked up", "CC0 1.0"),
        ("sfx_drop.ogg", "a piece dropped", "CC0 1.0"),
        ("sfx_snap.ogg", "a piece snapping into its place", "CC0 1.0"),
        ("sfx_success.ogg", "success chime of a solved puzzle", "CC0 1.0"),
        ("bgm_calm.ogg", f"music: \"{MUSIC_TITLE}\", a calm 96-second loop", "CC BY 4.0"),
    ]
    out = ["## Sounds", "",
           "The five sound effects and the music track in `assets/audio/` are the project's own "
           "work, synthesised with sox by `tools/assets/make_sounds.py` (no recordings or samples "
           "of others). The effects are dedicated to the public domain under CC0 1.0; the music "
           f"is licensed under CC BY 4.0: credit it as \"{MUSIC_TITLE}\" by the Quorvel's Puzzle "
           "team, with a link to the licence.", "",
           "| File | Sound | Licence |", "|---|---|---|"]
    out += [f"| `{f}` | {what} | {lic} |" for f, what, lic in rows]
    out.append("")
    return "\n".join(out)


def licences_section(src: str, rows) -> str:
    used = []
    for row in rows:
        for key in licence_keys(row["licence"]):
            if key not in used:
                used.append(key)
    used += [k for k in ("CC0-1.0", "CC-BY-4.0") if k not in used]   # the sounds
    out = ["## Licences", "",
           "Licences named above, with where their full text is found:", ""]
    for key in [k for k in LICENCE_TEXTS if k in used]:
        name, where = LICENCE_TEXTS[key]
        out.append(f"- {key}: {name}" + (f". Full text: {where}" if where else ""))
    out += ["- Bitstream Vera font licence and SIL Open Font License 1.1: full texts below, as "
            "these licences ask every copy of the fonts to carry them.", ""]
    out += ["### Bitstream Vera font licence (DejaVu Sans)", "",
            "Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream Vera is a "
            "trademark of Bitstream, Inc. DejaVu changes are in public domain.", "", "```",
            debian_licence_text(DEJAVU_COPYRIGHT, "bitstream-vera").rstrip(), "```", ""]
    noto_copyright = os.path.join(src, NOTO_PACKAGE, "usr/share/doc", NOTO_PACKAGE, "copyright")
    out += ["### SIL Open Font License 1.1 (Quorvel Puzzle CJK, from Noto Sans CJK)", "",
            "Copyright 2014-2021 Adobe (http://www.adobe.com/), with Reserved Font Name 'Source'. "
            "Noto is a trademark of Google Inc.", "", "```",
            debian_licence_text(noto_copyright, "SIL-1.1").rstrip(), "```", ""]
    return "\n".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    src, out = sys.argv[1:]
    rows = read_table()
    text = "\n".join([
        "# Credits of the game's pictures, fonts and sounds",
        "",
        "Everything under `assets/` was made from public sources by the scripts in "
        "`tools/assets/` (see `tools/assets/README.md` to rebuild it): the level pictures from "
        "photographs in Debian packages, the fonts from Debian's font packages, the sounds "
        "synthesised by the project itself. This file is written by `tools/assets/make_credits.py`.",
        "",
        pictures_section(src, rows),
        fonts_section(src),
        sounds_section(),
        licences_section(src, rows),
    ])
    with open(out, "w", encoding="utf-8") as f:
        f.write(text.rstrip() + "\n")
    print(f"  {os.path.basename(out)}")


if __name__ == "__main__":
    main()
