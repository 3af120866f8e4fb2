"""The installed game: `cmake --install` of the build into a temporary prefix lays out the
program, its assets, the desktop entry and the icons where a desktop looks for them, and the
installed program runs from there and finds its own assets (<bin>/../share/Mervatil)."""

import configparser
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

import harness

DESKTOP_ID = "mervatil"
ICON_SIZES = (48, 128, 256)
FAILURE_PREFIXES = ("[fonts]", "[image]", "[audio]")


def build_dir():
    """The build folder: the exe is <build>/src/mervatil."""
    return os.path.dirname(os.path.dirname(os.path.abspath(harness.exe())))


def png_size(path):
    """(width, height) from a PNG's signature and IHDR chunk, or None when it is no PNG."""
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="mervatil-install.")
        cmake = shutil.which("cmake")
        if cmake is None:
            raise unittest.SkipTest("cmake is not on PATH")
        p = subprocess.run([cmake, "--install", build_dir(), "--prefix", cls.prefix],
                           capture_output=True, timeout=120)
        cls.install_output = (p.stdout + p.stderr).decode("utf-8", "replace")
        cls.install_code = p.returncode
        cls.exe = os.path.join(cls.prefix, "bin", "mervatil")
        cls.share = os.path.join(cls.prefix, "share")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def setUp(self):
        self.assertEqual(self.install_code, 0, self.install_output)

    def test_layout_holds_program_and_asset_tree(self):
        self.assertTrue(os.access(self.exe, os.X_OK), "no executable bin/mervatil")
        assets = os.path.join(self.share, "Mervatil", "assets")
        # The asset root counts only with both of these folders; the rest is what the game loads.
        for rel in ("fonts", "levels", "audio"):
            self.assertTrue(os.path.isdir(os.path.join(assets, rel)), rel)
        levels = os.listdir(os.path.join(assets, "levels"))
        for n in (1, 40):
            self.assertIn("level%d.jpg" % n, levels)
            self.assertIn("level%d_blur.jpg" % n, levels)
        self.assertTrue(any(f.endswith(".ttf") for f in os.listdir(os.path.join(assets, "fonts"))))

    def test_desktop_entry_names_the_game_and_its_icon(self):
        path = os.path.join(self.share, "applications", DESKTOP_ID + ".desktop")
        self.assertTrue(os.path.isfile(path), "no desktop entry")
        validate = shutil.which("desktop-file-validate")
        if validate:
            p = subprocess.run([validate, path], capture_output=True, timeout=20)
            self.assertEqual(p.returncode, 0, (p.stdout + p.stderr).decode(errors="replace"))
            # It prints hints and warnings with exit code 0 too; a clean entry has none.
            self.assertEqual((p.stdout + p.stderr).decode(errors="replace").strip(), "")
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str  # keys are case-sensitive
        with open(path, encoding="utf-8") as f:
            entry.read_file(f)
        d = entry["Desktop Entry"]
        self.assertEqual(d.get("Type"), "Application")
        self.assertEqual(d.get("Name"), "Quorvel's Puzzle")
        self.assertIn("Comment[de]", d)
        categories = [c for c in d.get("Categories", "").split(";") if c]
        self.assertIn("Game", categories)
        self.assertIn("LogicGame", categories)
        # Exec names the installed program by its bare name (found on PATH).
        self.assertEqual(d.get("Exec", "").split()[0], "mervatil")
        self.assertTrue(os.access(os.path.join(self.prefix, "bin", "mervatil"), os.X_OK))
        self.assertEqual(d.get("Icon"), DESKTOP_ID)

    def test_icon_files_exist_in_the_hicolor_theme_at_their_sizes(self):
        theme = os.path.join(self.share, "icons", "hicolor")
        for size in ICON_SIZES:
            with self.subTest(size=size):
                path = os.path.join(theme, "%dx%d" % (size, size), "apps", DESKTOP_ID + ".png")
                self.assertTrue(os.path.isfile(path), path)
                self.assertEqual(png_size(path), (size, size))
        svg = os.path.join(theme, "scalable", "apps", DESKTOP_ID + ".svg")
        self.assertTrue(os.path.isfile(svg))
        self.assertEqual(ET.parse(svg).getroot().tag, "{http://www.w3.org/2000/svg}svg")

    def test_installed_program_tells_its_version(self):
        p = subprocess.run([self.exe, "--version"], capture_output=True, timeout=20)
        self.assertEqual(p.returncode, 0)
        self.assertEqual(p.stdout.decode(), "Quorvel's Puzzle 1.1.0 (Build 1000)\n")

    def test_installed_program_starts_and_finds_its_assets(self):
        saved = os.environ.get("MERVATIL_EXE")
        os.environ["MERVATIL_EXE"] = self.exe  # harness.Game starts $MERVATIL_EXE
        self.addCleanup(restore_env, "MERVATIL_EXE", saved)
        game = harness.Game(self)
        # No asset folder in the environment and the working directory holds none, so only
        # the installed tree beside the program can serve the pictures, fonts and sounds.
        # The level list decodes the level pictures for its thumbnails.
        game.start(env={"MERVATIL_SCREEN": "levels", "MERVATIL_ASSET_DIR": ""})
        self.assertIn("[video]", game.stdout())
        assets = os.path.join(self.share, "Mervatil", "assets") + "/"
        # The music track stays open while it plays: proof of where the assets were found.
        deadline = time.monotonic() + 5
        opened = []
        while time.monotonic() < deadline and not opened:
            opened = [f for f in open_files(game.proc.pid) if f.startswith(assets)]
            time.sleep(0.1)
        time.sleep(0.5)
        self.assertTrue(game.running(), game.stderr())
        game.signal(signal.SIGTERM)
        self.assertEqual(game.wait(), 0)
        failures = [l for l in game.stderr_lines if l.startswith(FAILURE_PREFIXES)]
        self.assertEqual(failures, [])
        self.assertTrue(opened, "no file of %s was open" % assets)


def restore_env(name, value):
    if value is None:
        os.environ.pop(name, None)
    else:
        os.environ[name] = value


def open_files(pid):
    """Paths of the files a process holds open."""
    out = []
    fd_dir = "/proc/%d/fd" % pid
    try:
        names = os.listdir(fd_dir)
    except OSError:
        return out
    for n in names:
        try:
            out.append(os.readlink(os.path.join(fd_dir, n)))
        except OSError:
            pass
    return out


if __name__ == "__main__":
    unittest.main()
