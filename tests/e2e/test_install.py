"""The installed game: `cmake --install` of the build into a temporary prefix lays out the
program, its assets, the README and CREDITS.md, the desktop entry and the icons where a desktop
looks for them, and the installed program runs from there and finds its own assets
(<bin>/../share/Mervatil). Installed where it was configured for (here below a DESTDIR), and as
the Debian package that cpack makes of the build, the program's crash report names a README
that the installation really holds."""

import configparser
import os
import resource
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
# The documents installed beside the program, under <prefix>/share/doc/mervatil, and their sources.
DOCS = {"README.md": "README.md", "CREDITS.md": os.path.join("assets", "CREDITS.md")}
CRASH_REPORT = "Mervatil_crash.txt"
REPORT_END = ") \u2014 daraus laesst sich der Fehler finden.\n"


def build_dir():
    """The build folder: the exe is <build>/src/mervatil."""
    return os.path.dirname(os.path.dirname(os.path.abspath(harness.exe())))


def source_dir():
    return os.environ.get("MERVATIL_SOURCE_DIR") or os.path.dirname(os.path.dirname(
        os.path.dirname(os.path.abspath(__file__))))


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def crash_report_readme(test, exe):
    """Starts `exe` under Xvfb, ends it by SIGSEGV and returns the README path that its crash
    report names on its last line (the line starts with the path)."""
    saved = os.environ.get("MERVATIL_EXE")
    os.environ["MERVATIL_EXE"] = exe  # harness.Game starts $MERVATIL_EXE
    test.addCleanup(restore_env, "MERVATIL_EXE", saved)
    _, hard = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (0, hard))  # no core file from this crash
    game = harness.Game(test)
    game.start(env={"MERVATIL_SCREEN": "settings", "MERVATIL_ASSET_DIR": ""})
    game.signal(signal.SIGSEGV)
    test.assertEqual(game.wait(15), -signal.SIGSEGV)
    path = os.path.join(game.folders.runtime, CRASH_REPORT)
    test.assertTrue(os.path.isfile(path), "no crash report")
    text = read_bytes(path).decode("utf-8")
    test.assertTrue(text.endswith(REPORT_END), text)
    last = text[:-len(REPORT_END)].rsplit("\n", 1)[-1]
    test.assertTrue(os.path.isabs(last), text)
    return last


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

    def test_readme_and_credits_are_installed_as_documents(self):
        doc = os.path.join(self.share, "doc", "mervatil")
        for name, source in DOCS.items():
            with self.subTest(name):
                path = os.path.join(doc, name)
                self.assertTrue(os.path.isfile(path), path)
                self.assertEqual(read_bytes(path), read_bytes(os.path.join(source_dir(), source)))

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


class InstalledWhereConfigured(unittest.TestCase):
    """`cmake --install` to the configured prefix, below a DESTDIR: the README that the
    installed program's crash report names is the installed one."""

    @classmethod
    def setUpClass(cls):
        cls.prefix = os.environ.get("MERVATIL_INSTALL_PREFIX")
        cmake = shutil.which("cmake")
        if cmake is None:
            raise unittest.SkipTest("cmake is not on PATH")
        if not cls.prefix or not os.path.isabs(cls.prefix):
            raise unittest.SkipTest("MERVATIL_INSTALL_PREFIX names no install prefix")
        cls.destdir = tempfile.mkdtemp(prefix="mervatil-destdir.")
        p = subprocess.run([cmake, "--install", build_dir()], capture_output=True, timeout=120,
                           env=dict(os.environ, DESTDIR=cls.destdir))
        cls.install_output = (p.stdout + p.stderr).decode("utf-8", "replace")
        cls.install_code = p.returncode

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.destdir, ignore_errors=True)

    def test_crash_report_names_the_installed_readme(self):
        self.assertEqual(self.install_code, 0, self.install_output)
        exe = self.destdir + os.path.join(self.prefix, "bin", "mervatil")
        readme = crash_report_readme(self, exe)
        self.assertEqual(readme, os.path.join(self.prefix, "share", "doc", "mervatil", "README.md"))
        installed = self.destdir + readme
        self.assertTrue(os.path.isfile(installed), installed)
        self.assertEqual(read_bytes(installed), read_bytes(os.path.join(source_dir(), "README.md")))


class DebianPackage(unittest.TestCase):
    """The package that cpack makes of the build (as `make package` does, here into a
    temporary folder): its files, and its program's crash report naming the packaged README."""

    @classmethod
    def setUpClass(cls):
        for tool in ("cpack", "dpkg-deb", "dpkg-shlibdeps"):
            if shutil.which(tool) is None:
                raise unittest.SkipTest(tool + " is not on PATH")
        cls.out = tempfile.mkdtemp(prefix="mervatil-deb.")
        p = subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build_dir(), "CPackConfig.cmake"),
                            "-B", cls.out], capture_output=True, timeout=300, cwd=cls.out)
        cls.cpack_output = (p.stdout + p.stderr).decode("utf-8", "replace")
        cls.cpack_code = p.returncode
        debs = [f for f in os.listdir(cls.out) if f.endswith(".deb")]
        cls.deb = os.path.join(cls.out, debs[0]) if len(debs) == 1 else None

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, ignore_errors=True)

    def setUp(self):
        self.assertEqual(self.cpack_code, 0, self.cpack_output)
        self.assertIsNotNone(self.deb, "not one .deb in " + self.out)

    def files(self):
        """The package's regular files, as absolute paths."""
        out = subprocess.run(["dpkg-deb", "--contents", self.deb], capture_output=True, check=True,
                             timeout=60).stdout.decode("utf-8", "replace")
        files = set()
        for line in out.splitlines():
            # "-rw-r--r-- root/root  4946 2026-01-01 12:00 ./usr/share/doc/mervatil/README.md"
            fields = line.split(None, 5)
            if len(fields) == 6 and fields[0].startswith("-"):
                files.add(fields[5][1:] if fields[5].startswith("./") else fields[5])
        return files

    def package_prefix(self, files):
        programs = [f for f in files if f.endswith("/bin/mervatil")]
        self.assertEqual(len(programs), 1, sorted(files)[:20])
        return os.path.dirname(os.path.dirname(programs[0]))

    def test_package_holds_program_assets_documents_desktop_entry_and_icons(self):
        files = self.files()
        prefix = self.package_prefix(files)
        self.assertEqual(prefix, os.environ.get("MERVATIL_INSTALL_PREFIX", prefix),
                         "the package installs under the prefix the program was built for")
        share = os.path.join(prefix, "share")
        expected = [os.path.join(share, "doc", "mervatil", name) for name in DOCS]
        expected += [os.path.join(share, "applications", DESKTOP_ID + ".desktop"),
                     os.path.join(share, "icons", "hicolor", "scalable", "apps", DESKTOP_ID + ".svg"),
                     os.path.join(share, "Mervatil", "assets", "levels", "level40.jpg"),
                     os.path.join(share, "Mervatil", "assets", "fonts", "DejaVuSans.ttf")]
        expected += [os.path.join(share, "icons", "hicolor", "%dx%d" % (n, n), "apps", DESKTOP_ID + ".png")
                     for n in ICON_SIZES]
        for path in expected:
            self.assertTrue(path in files, path + " is not in the package")

    def test_packaged_program_names_the_packaged_readme(self):
        files = self.files()
        prefix = self.package_prefix(files)
        root = os.path.join(self.out, "root")
        subprocess.run(["dpkg-deb", "--extract", self.deb, root], check=True, timeout=60)
        readme = crash_report_readme(self, root + os.path.join(prefix, "bin", "mervatil"))
        self.assertTrue(readme in files, readme + " is not in the package")
        self.assertEqual(readme, os.path.join(prefix, "share", "doc", "mervatil", "README.md"))
        self.assertEqual(read_bytes(root + readme), read_bytes(os.path.join(source_dir(), "README.md")))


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
