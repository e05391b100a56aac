"""Runs the built game as a user would: its own X server, real key presses
through XTest, its console read line by line, screenshots of its window.

Standard library only, for Debian's /usr/bin/python3. Every wait polls for
what it expects and gives up after a generous limit, so a slow machine makes a
test slower, never flaky. The tools it calls (Xvfb, xdotool, xwininfo, xwd)
are installed by scripts/install-deps.
"""

import ctypes
import ctypes.util
import os
import select
import signal
import struct
import subprocess
import tempfile
import threading
import time
import zlib

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 720
DEFAULT_LIMIT_S = 60.0
POLL_S = 0.05


class WaitFailed(AssertionError):
    pass


def wait_until(condition, limit_s=DEFAULT_LIMIT_S, what="condition", poll_s=POLL_S):
    """Polls `condition` until it returns something true and returns that."""
    deadline = time.monotonic() + limit_s
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise WaitFailed("gave up after %.0f s waiting for %s" % (limit_s, what))
        time.sleep(poll_s)


class Xvfb:
    """An X server of its own on a free display, stopped at the end."""

    def __init__(self, width=SCREEN_WIDTH, height=SCREEN_HEIGHT, depth=24, limit_s=DEFAULT_LIMIT_S):
        self.size = (width, height, depth)
        self.limit_s = limit_s
        self.process = None
        self.display = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_):
        self.stop()

    def start(self):
        read_end, write_end = os.pipe()
        width, height, depth = self.size
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx%d" % (width, height, depth),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + self.limit_s
        try:
            # The server writes its display number once it accepts clients.
            while not number.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(remaining, 0))
                if not ready:
                    raise WaitFailed("Xvfb did not report its display within %.0f s" % self.limit_s)
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise WaitFailed("Xvfb ended before it reported its display")
                number += chunk
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=self.limit_s)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def environment(self, base=None):
        env = dict(os.environ if base is None else base)
        env["DISPLAY"] = self.display
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def run_tool(self, *arguments, limit_s=None):
        """Runs an X client on this display; returns its standard output."""
        result = subprocess.run(list(arguments), env=self.environment(), capture_output=True,
                                timeout=limit_s or self.limit_s)
        if result.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (arguments[0], result.returncode,
                                                     result.stderr.decode(errors="replace").strip()))
        return result.stdout


class Program:
    """A program with its standard output and error read by threads, line by
    line, so a test can wait for a line without blocking on a pipe."""

    def __init__(self, command, cwd=None, env=None, stdout_lines_read=None):
        """`stdout_lines_read`: after that many lines the test closes its end
        of the standard output pipe, as `program | head -n N` would."""
        self.command = list(command)
        self.process = subprocess.Popen(self.command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.lock = threading.Condition()
        self.stdout = []
        self.stderr = []
        self.readers = [
            threading.Thread(target=self._read, args=(self.process.stdout, self.stdout, stdout_lines_read),
                             daemon=True),
            threading.Thread(target=self._read, args=(self.process.stderr, self.stderr, None), daemon=True),
        ]
        for reader in self.readers:
            reader.start()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.kill()

    def _read(self, stream, lines, limit):
        with stream:
            for raw in stream:
                with self.lock:
                    # A Windows program under Wine ends its lines with CR LF.
                    lines.append(raw.decode(errors="replace").rstrip("\r\n"))
                    self.lock.notify_all()
                if limit is not None and len(lines) >= limit:
                    break

    def lines(self, stream="stdout"):
        with self.lock:
            return list(self.stdout if stream == "stdout" else self.stderr)

    def wait_for_line(self, matches, stream="stdout", limit_s=DEFAULT_LIMIT_S):
        """Waits for a line equal to `matches` (text) or accepted by it (a
        callable); returns the line. Fails early when the program ends."""
        accept = matches if callable(matches) else (lambda line: line == matches)
        lines = self.stdout if stream == "stdout" else self.stderr
        deadline = time.monotonic() + limit_s
        seen = 0
        with self.lock:
            while True:
                for line in lines[seen:]:
                    if accept(line):
                        return line
                seen = len(lines)
                if self.process.poll() is not None and not any(r.is_alive() for r in self.readers):
                    raise WaitFailed("%s ended (status %s) before printing %r on %s; it printed:\n%s\n%s" % (
                        self.command[0], self.process.returncode, matches, stream,
                        "\n".join(self.stdout), "\n".join(self.stderr)))
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise WaitFailed("gave up after %.0f s waiting for %r on %s" % (limit_s, matches, stream))
                self.lock.wait(min(remaining, POLL_S * 4))

    def wait_for_exit(self, limit_s=DEFAULT_LIMIT_S):
        """The exit status; negative for a signal, as subprocess reports it."""
        try:
            status = self.process.wait(timeout=limit_s)
        except subprocess.TimeoutExpired:
            raise WaitFailed("%s still running after %.0f s" % (self.command[0], limit_s))
        for reader in self.readers:
            reader.join(limit_s)
        return status

    def send_signal(self, number=signal.SIGTERM):
        self.process.send_signal(number)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def find_window(xvfb, title, limit_s=DEFAULT_LIMIT_S):
    """The id of the visible window named exactly `title`."""
    def search():
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                                env=xvfb.environment(), capture_output=True, timeout=limit_s)
        ids = result.stdout.split()
        return ids[0].decode() if ids else None
    return wait_until(search, limit_s, "a window titled %r" % title)


def game_window(xvfb, program, title="Zephrane"):
    """The game's window once its renderer is made: with an OpenGL renderer
    SDL replaces the window it opened first by another, so a window found
    before the game says "renderer initialized" may be gone the next moment."""
    program.wait_for_line("renderer initialized")
    return find_window(xvfb, title)


def window_title(xvfb, window):
    return xvfb.run_tool("xdotool", "getwindowname", window).decode().rstrip("\n")


def window_geometry(xvfb, window):
    """(x, y, width, height) of the window's inside, as xwininfo reports it."""
    fields = {}
    for line in xvfb.run_tool("xwininfo", "-id", window).decode().splitlines():
        name, _, value = line.strip().partition(":")
        fields[name] = value.strip()
    return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
            int(fields["Width"]), int(fields["Height"]))


def focus(xvfb, window):
    xvfb.run_tool("xdotool", "windowfocus", "--sync", window)


def press_key(xvfb, key):
    """A real press and release through XTest, to the focused window."""
    xvfb.run_tool("xdotool", "key", key)


def key_down(xvfb, key):
    xvfb.run_tool("xdotool", "keydown", key)


def key_up(xvfb, key):
    xvfb.run_tool("xdotool", "keyup", key)


class WindowManager:
    """Openbox on the display, since fullscreen, title bars and panels are the
    window manager's to grant; ready once it has announced itself on the root
    window and published the usable area, the last thing it does as it
    starts (before that it may not yet manage a new window). Installed by
    scripts/install-deps."""

    def __init__(self, xvfb):
        self.process = subprocess.Popen(["openbox", "--sm-disable"], env=xvfb.environment(),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: b"window id" in xvfb.run_tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK") and
                   work_area(xvfb) is not None, what="the window manager")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=DEFAULT_LIMIT_S)


def _cardinals(text):
    """The numbers of an xprop line such as `NAME(CARDINAL) = 1, 2, 3`."""
    _, _, values = text.partition("=")
    return [int(value) for value in values.replace(",", " ").split()] if values.strip() else []


def work_area(xvfb):
    """(x, y, width, height) of the screen's usable area, as the window
    manager publishes it; None before it has."""
    values = _cardinals(xvfb.run_tool("xprop", "-root", "_NET_WORKAREA").decode())
    return tuple(values[:4]) if len(values) >= 4 else None


def frame_extents(xvfb, window):
    """(left, right, top, bottom): what the window manager adds around the
    window; None before it has said."""
    values = _cardinals(xvfb.run_tool("xprop", "-id", window, "_NET_FRAME_EXTENTS").decode())
    return tuple(values) if len(values) == 4 else None


def _open_xlib(xvfb):
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(xvfb.display.encode())
    if not display:
        raise RuntimeError("cannot open display %s" % xvfb.display)
    return xlib, display


class Panel:
    """A dock along the bottom of the screen that reserves `rows` rows, as a
    desktop's panel does: the window manager leaves them out of the usable
    area. It lasts while its connection is open; Xlib through ctypes."""

    XA_ATOM = 4
    XA_CARDINAL = 6
    PROP_MODE_REPLACE = 0

    def __init__(self, xvfb, rows):
        self.xlib, self.display = _open_xlib(xvfb)
        xlib, display = self.xlib, self.display
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
        xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                             ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                             ctypes.c_ulong]
        xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                         ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        xlib.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        width, height, _ = xvfb.size
        window = xlib.XCreateSimpleWindow(display, xlib.XDefaultRootWindow(display), 0, height - rows, width, rows,
                                          0, 0, 0x303030)

        def put(name, kind, values):
            data = (ctypes.c_long * len(values))(*values)
            xlib.XChangeProperty(display, window, xlib.XInternAtom(display, name, 0), kind, 32,
                                 self.PROP_MODE_REPLACE, data, len(values))

        put(b"_NET_WM_WINDOW_TYPE", self.XA_ATOM, [xlib.XInternAtom(display, b"_NET_WM_WINDOW_TYPE_DOCK", 0)])
        # Left, right, top, bottom; then the start and end of each edge's run.
        put(b"_NET_WM_STRUT_PARTIAL", self.XA_CARDINAL, [0, 0, 0, rows, 0, 0, 0, 0, 0, 0, 0, width - 1])
        put(b"_NET_WM_STRUT", self.XA_CARDINAL, [0, 0, 0, rows])
        xlib.XMapWindow(display, window)
        xlib.XFlush(display)
        expected = (0, 0, width, height - rows)
        wait_until(lambda: work_area(xvfb) == expected, what="the usable area %s without the panel" % (expected,))

    def close(self):
        self.xlib.XCloseDisplay(self.display)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


def close_window(xvfb, window):
    """What a window manager's close button does: a WM_DELETE_WINDOW message
    to the window (xdotool can only destroy it). Xlib through ctypes."""
    xlib, display = _open_xlib(xvfb)
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_Event)]
    try:
        event = _Event()
        client_message = 33
        event.client.type = client_message
        event.client.window = int(window)
        event.client.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.client.data[1] = 0  # CurrentTime
        xlib.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA or RGB PNG without
    interlacing, such as the game's own images."""
    with open(path, "rb") as source:
        data = source.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    position, compressed = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("%s: unsupported PNG layout" % path)
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    channels = 4 if colour == 6 else 3
    stride = width * channels
    raw = zlib.decompress(compressed)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            if kind == 1:
                row[i] = (row[i] + left) & 0xff
            elif kind == 2:
                row[i] = (row[i] + up) & 0xff
            elif kind == 3:
                row[i] = (row[i] + ((left + up) >> 1)) & 0xff
            elif kind == 4:
                corner = previous[i - channels] if i >= channels else 0
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xff
        previous = row
        if channels == 3:
            rgba = bytearray(width * 4)
            rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4] = row[0::3], row[1::3], row[2::3], b"\xff" * width
            row = rgba
        rows.append(bytes(row))
    return width, height, rows


def _xwd_to_rgb(data):
    header = struct.unpack(">25I", data[:100])
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit, _bit_order,
     _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_rgb, _entries,
     colours) = header[:20]
    # xwd packs pixels in 3 bytes instead of 4 when the screen shows windows
    # of several visuals (a window back from fullscreen, say).
    if pixmap_format != 2 or bits_per_pixel not in (24, 32) or \
            (red_mask, green_mask, blue_mask) != (0xff0000, 0xff00, 0xff):
        raise RuntimeError("unexpected screen format: %d bpp, masks %x %x %x" % (
            bits_per_pixel, red_mask, green_mask, blue_mask))
    step = bits_per_pixel // 8
    start = header_size + colours * 12
    pixels = data[start:start + bytes_per_line * height]
    # Little-endian pixels keep blue first in memory, big-endian ones last.
    red, green, blue = (2, 1, 0) if byte_order == 0 else (step - 3, step - 2, step - 1)
    rows = []
    for y in range(height):
        row = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
        rgb = bytearray(width * 3)
        rgb[0::3] = row[red::step]
        rgb[1::3] = row[green::step]
        rgb[2::3] = row[blue::step]
        rows.append(bytes(rgb))
    return width, height, rows


def _png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(_png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(_png_chunk(b"IDAT", zlib.compress(raw, 1)))
        out.write(_png_chunk(b"IEND", b""))


def screenshot(xvfb, path):
    """Writes the whole screen as a PNG; returns (width, height, rows of RGB)."""
    width, height, rows = _xwd_to_rgb(xvfb.run_tool("xwd", "-root", "-silent"))
    write_png(path, width, height, rows)
    return width, height, rows


def read_gauge(reader, shot_path, tick_path):
    """The number of power ticks the screenshot shows."""
    result = subprocess.run([reader, shot_path, tick_path], capture_output=True, timeout=DEFAULT_LIMIT_S)
    if result.returncode != 0:
        raise RuntimeError("read_gauge failed: %s" % result.stderr.decode(errors="replace").strip())
    return int(result.stdout.split()[0])


class Screen:
    """Screenshots of one display into a folder of their own."""

    def __init__(self, xvfb, reader=None, tick_path=None):
        self.xvfb = xvfb
        self.reader = reader
        self.tick_path = tick_path
        self.folder = tempfile.mkdtemp(prefix="zephrane-shots-")
        self.count = 0
        # (x, y, width, height) of the part of the screen each shot keeps,
        # such as a window's inside; None keeps the whole screen.
        self.region = None

    def shot(self):
        self.count += 1
        path = os.path.join(self.folder, "shot-%03d.png" % self.count)
        width, height, rows = screenshot(self.xvfb, path)
        if self.region is not None:
            left, top, width, height = self.region
            rows = [row[left * 3:(left + width) * 3] for row in rows[top:top + height]]
            write_png(path, width, height, rows)
        return path, width, height, rows

    def gauge(self):
        path, _, _, _ = self.shot()
        return read_gauge(self.reader, path, self.tick_path)

    def wait_for_gauge(self, accept, limit_s=DEFAULT_LIMIT_S, what="the gauge"):
        """Polls screenshots until the gauge's reading is accepted; returns it."""
        readings = []

        def reading():
            value = self.gauge()
            readings.append(value)
            return (value,) if accept(value) else None
        try:
            return wait_until(reading, limit_s, what)[0]
        except WaitFailed as failure:
            raise WaitFailed("%s; readings seen: %s" % (failure, readings[-10:]))


def game_environment(xvfb=None, **overrides):
    """The environment to start the game in: the X server's display (or none)
    and sound through SDL's dummy driver unless overridden. A value of None
    removes the variable."""
    env = xvfb.environment() if xvfb is not None else dict(os.environ)
    if xvfb is not None:
        env.pop("SDL_VIDEODRIVER", None)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    for name, value in overrides.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env
