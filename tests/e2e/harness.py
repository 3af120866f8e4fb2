"""Runs the real program under its own X server for end-to-end tests.

Each Game starts Xvfb on a free display (Xvfb picks it: -displayfd), gives the program its own
HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR and XDG_CACHE_HOME in a temporary folder, the dummy sound
driver and "--size 1280x800", and waits for its "[video]" line. It offers screenshots (PNG),
pixels, clicks, keys and drags in the window's logical coordinates, the data folder's files,
signals and the exit code. Everything it started is stopped again by stop(), by the context
manager, or at interpreter exit, also when a test fails. Game(window_manager=True) runs a small
stacking window manager (jwm) on the display first, so that the window gets a frame as on a
desktop.

Typical use in a unittest.TestCase:

    game = harness.Game(self)            # registers its own clean-up with the test
    game.start(env={"MERVATIL_SCREEN": "menu"})
    png = game.screenshot()
    r, g, b = game.pixel(png, 20, 20)
    game.click(640, 400)
    game.terminate()
    self.assertEqual(game.wait(), 0)
"""

import atexit
import os
import select
import shutil
import signal
import subprocess
import tempfile
import threading
import time

PRODUCT_TITLE = "Quorvel's Puzzle"
SCREEN_SIZE = (1920, 1200)
DEFAULT_ARGS = ["--size", "1280x800"]

_live = []  # everything still running, stopped at exit whatever happened


def _stop_all():
    for obj in list(_live):
        try:
            getattr(obj, "close", obj.stop)()
        except Exception:  # clean-up must go on
            pass


atexit.register(_stop_all)


def _on_terminate(signum, frame):
    # A test run cut short (CTest's timeout) still takes its X servers and programs along.
    # unittest would catch an exception raised here, so this ends the run itself.
    _stop_all()
    os._exit(128 + signum)


if signal.getsignal(signal.SIGTERM) is signal.SIG_DFL:
    signal.signal(signal.SIGTERM, _on_terminate)


def _end_server(server):
    """Ends a helper server (X server, window manager) started by this module: politely, then
    for good after 5 s."""
    if server.proc and server.proc.poll() is None:
        server.proc.terminate()
        try:
            server.proc.wait(5)
        except subprocess.TimeoutExpired:
            server.proc.kill()
            server.proc.wait(5)
    if server in _live:
        _live.remove(server)
    server.proc = None


def exe():
    """The program under test: $MERVATIL_EXE (set by CTest)."""
    path = os.environ.get("MERVATIL_EXE")
    if not path or not os.access(path, os.X_OK):
        raise RuntimeError("MERVATIL_EXE does not name the built program: %r" % path)
    return path


def run_plain(args, env=None, timeout=20):
    """Runs the program without a display and returns (code, stdout, stderr)."""
    full = dict(os.environ)
    full.update(env or {})
    p = subprocess.run([exe()] + list(args), env=full, capture_output=True, timeout=timeout)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


class Display:
    """One Xvfb server on a display number it picked itself."""

    def __init__(self, size=SCREEN_SIZE):
        self.size = size
        self.proc = None
        self.name = None

    def start(self, timeout=15):
        r, w = os.pipe()
        cmd = ["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % self.size,
               "-nolisten", "tcp", "-noreset", "+extension", "GLX"]
        # Same process group as the test, so whatever ends the test's group ends it too.
        self.proc = subprocess.Popen(cmd, pass_fds=(w,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        _live.append(self)
        os.close(w)
        data = b""
        deadline = time.monotonic() + timeout
        try:
            while not data.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([r], [], [], left)[0]:
                    raise RuntimeError("Xvfb gave no display number")
                chunk = os.read(r, 64)
                if not chunk:
                    raise RuntimeError("Xvfb ended before it was ready")
                data += chunk
        finally:
            os.close(r)
        self.name = ":" + data.decode().strip()
        return self

    def env(self):
        return {"DISPLAY": self.name}

    def stop(self):
        _end_server(self)


# A plain jwm: frames of 4 px with a title bar, no panel, no menus, no programs of its own.
JWM_CONFIG = """<?xml version="1.0"?>
<JWM>
    <WindowStyle decorations="motif">
        <Font>DejaVu Sans-12:bold</Font>
        <Width>4</Width>
        <Corner>0</Corner>
    </WindowStyle>
    <Desktops width="1" height="1"/>
    <FocusModel>click</FocusModel>
</JWM>
"""


class WindowManager:
    """jwm on a display, with the plain configuration above."""

    def __init__(self, display, folder):
        self.display = display
        self.config = os.path.join(folder, "jwmrc")
        self.proc = None

    def start(self, timeout=10):
        with open(self.config, "w") as f:
            f.write(JWM_CONFIG)
        env = dict(os.environ, DISPLAY=self.display.name)
        self.proc = subprocess.Popen(["jwm", "-f", self.config], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        _live.append(self)
        # Ready once it has claimed the screen: it names its own check window on the root.
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                 capture_output=True, timeout=10).stdout.decode(errors="replace")
            if "window id" in out:
                return self
            if self.proc.poll() is not None:
                raise RuntimeError("jwm ended before it was ready")
            time.sleep(0.05)
        raise RuntimeError("jwm did not take the screen")

    def stop(self):
        _end_server(self)


class Folders:
    """A private HOME and XDG folders; kept across restarts of the program."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="mervatil-e2e.")
        self.home = os.path.join(self.root, "home")
        self.data = os.path.join(self.root, "data")
        self.runtime = os.path.join(self.root, "runtime")
        self.cache = os.path.join(self.root, "cache")
        for d in (self.home, self.data, self.runtime, self.cache):
            os.makedirs(d)
        os.chmod(self.runtime, 0o700)

    def env(self):
        return {"HOME": self.home, "XDG_DATA_HOME": self.data, "XDG_RUNTIME_DIR": self.runtime,
                "XDG_CACHE_HOME": self.cache}

    @property
    def data_dir(self):
        """The program's data folder."""
        return os.path.join(self.data, "Mervatil")

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Game:
    """The program under one Xvfb, with its own folders; start() may be called again after
    the program ended, with the same display and folders (to test what a restart restores)."""

    def __init__(self, test=None, screen=SCREEN_SIZE, window_manager=False):
        self.display = Display(screen).start()
        self.folders = Folders()
        self.window_manager = None
        if window_manager:
            self.window_manager = WindowManager(self.display, self.folders.root).start()
        self.proc = None
        self.stdout_lines = []
        self.stderr_lines = []
        self._lock = threading.Lock()
        self._threads = []
        self.window = None
        self.shots = 0
        _live.append(self)
        if test is not None:
            test.addCleanup(self.close)

    # ---- program life ----------------------------------------------------------------

    def env(self, extra=None):
        full = {k: v for k, v in os.environ.items()
                if not k.startswith(("SDL_", "MERVATIL_SCREEN", "MERVATIL_STATS", "MERVATIL_DEMO",
                                     "XDG_"))}
        for k in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            full.pop(k, None)
        full.update({"SDL_AUDIODRIVER": "dummy", "LANG": "C.UTF-8"})
        full.update(self.display.env())
        full.update(self.folders.env())
        full.update(extra or {})
        return full

    def launch(self, args=None, env=None, program=None):
        """Starts the program (args default to --size 1280x800) without waiting for it;
        program names another executable to run in its place (the benchmarks' render floor)."""
        if self.proc and self.proc.poll() is None:
            raise RuntimeError("the program is still running")
        self.stdout_lines, self.stderr_lines = [], []
        self.window = None
        cmd = [program or exe()] + (DEFAULT_ARGS if args is None else list(args))
        self.proc = subprocess.Popen(cmd, env=self.env(env), stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, cwd=self.folders.root)
        self._threads = [threading.Thread(target=self._pump, args=(self.proc.stdout, self.stdout_lines),
                                          daemon=True),
                         threading.Thread(target=self._pump, args=(self.proc.stderr, self.stderr_lines),
                                          daemon=True)]
        for t in self._threads:
            t.start()
        return self

    def start(self, args=None, env=None, timeout=20):
        """Starts the program and waits for its "[video]" line, its window and its first
        drawn frame; returns the "[video]" line."""
        self.launch(args, env)
        line = self.wait_line("[video]", timeout=timeout)
        if line is None:
            self.kill()
            raise AssertionError("no [video] line; stderr:\n" + self.stderr())
        self.window = self.find_window(timeout)
        self.wait_drawn(timeout)
        time.sleep(0.2)  # a few more frames
        return line

    def wait_drawn(self, timeout=20):
        """Waits until the window shows something other than the black of a window that has
        not been presented to yet (the first frame sets up fonts and takes a while)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            probe = os.path.join(self.folders.root, "probe.png")
            self.screenshot(probe)
            _, _, data = read_png(probe)
            if any(data[i] for i in range(0, len(data), 3 * 31 + 1)):
                return
            if not self.running():
                raise AssertionError("the program ended; stderr:\n" + self.stderr())
            time.sleep(0.1)
        raise AssertionError("the window stayed black")

    def _pump(self, stream, lines):
        for raw in iter(stream.readline, b""):
            with self._lock:
                lines.append(raw.decode("utf-8", "replace").rstrip("\n"))
        stream.close()

    def stdout(self):
        with self._lock:
            return "\n".join(self.stdout_lines)

    def stderr(self):
        with self._lock:
            return "\n".join(self.stderr_lines)

    def wait_line(self, prefix, timeout=10, stream="stdout", count=1):
        """The count-th line starting with prefix on stdout or stderr, or None after timeout."""
        lines = self.stdout_lines if stream == "stdout" else self.stderr_lines
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self._lock:
                hits = [l for l in lines if l.startswith(prefix)]
            if len(hits) >= count:
                return hits[count - 1]
            if self.proc.poll() is not None:
                time.sleep(0.1)  # let the pumps drain
                with self._lock:
                    hits = [l for l in lines if l.startswith(prefix)]
                return hits[count - 1] if len(hits) >= count else None
            time.sleep(0.02)
        return None

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def signal(self, sig):
        self.proc.send_signal(sig)

    def terminate(self):
        self.signal(signal.SIGTERM)

    def wait(self, timeout=10):
        """The exit code (negative: killed by that signal)."""
        code = self.proc.wait(timeout)
        for t in self._threads:
            t.join(2)
        return code

    def kill(self):
        if self.running():
            self.proc.kill()
            self.proc.wait(5)

    def stop(self):
        self.kill()

    def close(self):
        self.kill()
        if self.window_manager:
            self.window_manager.stop()
        self.display.stop()
        self.folders.remove()
        if self in _live:
            _live.remove(self)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- X tools ----------------------------------------------------------------------

    def x(self, *cmd, check=True, timeout=10):
        """Runs an X client on this display; returns its stdout."""
        p = subprocess.run(list(cmd), env=self.env(), capture_output=True, timeout=timeout)
        if check and p.returncode != 0:
            raise RuntimeError("%s failed: %s" % (cmd[0], p.stderr.decode(errors="replace")))
        return p.stdout.decode(errors="replace")

    def find_window(self, timeout=10, title=PRODUCT_TITLE):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            out = self.x("xdotool", "search", "--name", "^" + title + "$", check=False)
            ids = [l for l in out.split() if l.isdigit()]
            if ids:
                return ids[0]
            time.sleep(0.1)
        raise AssertionError("the window did not appear")

    def geometry(self):
        """The window's client area (x, y, w, h) on the screen, inside any frame of a window
        manager (xdotool's own answer counts a frame twice)."""
        out = self.x("xwininfo", "-id", self.window)
        v = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            v[key] = value.strip()
        return (int(v["Absolute upper-left X"]), int(v["Absolute upper-left Y"]), int(v["Width"]),
                int(v["Height"]))

    def move_window(self, x, y):
        self.x("xdotool", "windowmove", self.window, str(x), str(y))

    def resize_window(self, w, h):
        self.x("xdotool", "windowsize", self.window, str(w), str(h))

    # ---- screenshots and pixels -------------------------------------------------------

    def screenshot(self, path=None, whole_screen=False):
        """A PNG of the window (or the whole screen); returns its path."""
        if path is None:
            self.shots += 1
            path = os.path.join(self.folders.root, "shot%03d.png" % self.shots)
        if whole_screen:
            self.x("import", "-window", "root", path)
        else:
            x, y, w, h = self.geometry()
            full = path + ".root.png"
            self.x("import", "-window", "root", full)
            self.x("convert", full, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", path)
            os.remove(full)
        return path

    def pixels(self, png):
        """(width, height, rgb bytes) of a PNG."""
        return read_png(png)

    def pixel(self, png, x, y):
        w, h, data = read_png(png)
        i = (int(y) * w + int(x)) * 3
        return data[i], data[i + 1], data[i + 2]

    # ---- input in window coordinates (the window's logical pixels) --------------------

    def _screen_xy(self, x, y):
        wx, wy, _, _ = self.geometry()
        return str(int(round(wx + x))), str(int(round(wy + y)))

    def move(self, x, y):
        self.x("xdotool", "mousemove", *self._screen_xy(x, y))

    def click(self, x, y, button=1):
        self.move(x, y)
        time.sleep(0.05)
        self.x("xdotool", "click", str(button))

    def key(self, *names):
        """Presses and releases keys by X keysym names ("F11", "ctrl+q", "Escape")."""
        self.x("xdotool", "key", *names)

    def key_down(self, name):
        self.x("xdotool", "keydown", name)

    def key_up(self, name):
        self.x("xdotool", "keyup", name)

    def drag(self, x0, y0, x1, y1, steps=10, pause=0.02, release=True):
        """Presses the left button at (x0, y0), moves to (x1, y1) in steps and releases it
        there (unless release is False: then call mouse_up)."""
        self.move(x0, y0)
        time.sleep(0.05)
        self.x("xdotool", "mousedown", "1")
        time.sleep(0.1)  # the press in a frame of its own, also on a loaded machine
        for i in range(1, steps + 1):
            time.sleep(pause)
            self.move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        time.sleep(0.05)
        if release:
            self.mouse_up()

    def mouse_up(self, button=1):
        self.x("xdotool", "mouseup", str(button))

    # ---- data folder -------------------------------------------------------------------

    def data_files(self):
        """Names of the files in the data folder (empty when it does not exist)."""
        try:
            return sorted(os.listdir(self.folders.data_dir))
        except FileNotFoundError:
            return []

    def data_file(self, name):
        """Bytes of a file in the data folder, or None."""
        try:
            with open(os.path.join(self.folders.data_dir, name), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def data_mtime(self, name):
        try:
            return os.stat(os.path.join(self.folders.data_dir, name)).st_mtime_ns
        except FileNotFoundError:
            return None

    def watch_data_file(self, name):
        """A FileWatch on a file of the data folder; call .stop() for the number of writes."""
        return FileWatch(os.path.join(self.folders.data_dir, name))

    def runtime_files(self):
        return sorted(os.listdir(self.folders.runtime))


class FileWatch:
    """Counts the versions a file goes through while watched: every replacement (a new inode)
    or change of modification time seen by polling every 2 ms."""

    def __init__(self, path):
        self.path = path
        self.seen = []
        self._stop = threading.Event()
        self._first = self._version()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _version(self):
        try:
            st = os.stat(self.path)
            return (st.st_ino, st.st_mtime_ns, st.st_size)
        except FileNotFoundError:
            return None

    def _run(self):
        last = self._first
        while not self._stop.is_set():
            v = self._version()
            if v is not None and v != last:
                self.seen.append(v)
            last = v
            time.sleep(0.002)

    def stop(self):
        """The number of new versions seen."""
        self._stop.set()
        self._thread.join(2)
        return len(self.seen)


_decoded = {}


def read_png(path):
    """(width, height, rgb bytes) of a picture file, decoded by ImageMagick (cached per file)."""
    st = os.stat(path)
    key = (path, st.st_mtime_ns, st.st_size)
    if key not in _decoded:
        size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                              check=True).stdout.decode().split()
        w, h = int(size[0]), int(size[1])
        data = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "rgb:-"],
                              capture_output=True, check=True).stdout
        if len(data) != w * h * 3:
            raise ValueError("unexpected pixel data for " + path)
        _decoded[key] = (w, h, data)
    return _decoded[key]


def difference(png_a, png_b):
    """(mean absolute channel difference, share of channels off by more than 8, largest
    difference) of two pictures of one size."""
    wa, ha, a = read_png(png_a)
    wb, hb, b = read_png(png_b)
    if (wa, ha) != (wb, hb):
        raise ValueError("sizes differ: %dx%d and %dx%d" % (wa, ha, wb, hb))
    hist = [0] * 256
    for x, y in zip(a, b):
        hist[x - y if x > y else y - x] += 1
    total = sum(d * n for d, n in enumerate(hist))
    big = sum(hist[9:])
    largest = max(d for d, n in enumerate(hist) if n)
    return total / len(a), big / len(a), largest


def probe_path():
    """The helper program that answers from the game's own code: seeded layouts, the data files."""
    path = os.path.normpath(os.path.join(os.path.dirname(exe()), "..", "tests", "ui", "playing_probe"))
    if not os.access(path, os.X_OK):
        raise RuntimeError("playing_probe is not built next to the program: " + path)
    return path


def probe(game, *args):
    """Runs the helper program in the game's environment; its output lines."""
    out = subprocess.run([probe_path()] + [str(a) for a in args], env=game.env(), capture_output=True,
                         check=True, timeout=20)
    return out.stdout.decode().splitlines()
