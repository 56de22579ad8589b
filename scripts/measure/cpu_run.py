#!/usr/bin/env python3
"""Measures the release game in a real window on a private Xvfb server (see scripts/cpu.sh).

Each run starts the game in a scratch working folder that links the data set beside the binary, with
story stage 1's map standing in for the opening cutscene (so that the walk reaches play at once), walks it
through the logo, the title, the main menu, the options and stage 1 with XTest key presses, and reads
/proc/PID/stat (user + system time of all the game's threads) over a window on each screen. Peak memory
is VmHWM from /proc/PID/status. The frame probe (frame_probe.c, preloaded) gives the first presented
frame and every frame start.
"""
import ctypes
import os
import struct
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import zlib

HZ = os.sysconf("SC_CLK_TCK")
FRAME_US = 16666

# (screen, start, end) in seconds from launch; key presses at fixed times in between.
WINDOWS = [("logo", 0.8, 4.3), ("title", 6.5, 11.5), ("menu", 18.5, 23.5), ("options", 25.0, 30.0),
           ("stage 1", 36.0, 41.0)]
KEYS = [(16.8, "z"), (23.6, "Down"), (23.9, "z"), (30.1, "Up"), (30.4, "z"), (30.8, "Up"), (31.1, "z")]
JITTER_FRAMES = 600
JITTER_END = 16.7  # the title, before the key press that opens the menu


class Keyboard:
    """Key presses through the XTest extension of an X server."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open the X display")
        # Without a window manager the focus follows the pointer: keep it over the centred window.
        self.xtst.XTestFakeMotionEvent(self.display, -1, 512, 384, 0)
        self.x11.XFlush(self.display)

    def tap(self, name):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.1)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XFlush(self.display)

    def save_screen(self, path):
        """Writes the server's screen as a PNG file (24-bit TrueColor screen assumed)."""
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        image = self.x11.XGetImage(self.display, self.x11.XDefaultRootWindow(self.display), 0, 0, 1024, 768,
                                   0xFFFFFFFF, 2).contents
        raw = ctypes.string_at(image.data, image.bytes_per_line * image.height)
        rows = bytearray()
        for y in range(image.height):
            line = raw[y * image.bytes_per_line:y * image.bytes_per_line + image.width * 4]
            rows.append(0)
            rgb = bytearray(image.width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
            rows += rgb

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2,
                                                                              0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))

    def close(self):
        self.x11.XCloseDisplay(self.display)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def start_xvfb():
    for number in range(400 + os.getpid() % 100, 700):
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return server, f":{number}"
            if server.poll() is not None:
                break
            time.sleep(0.05)
        stop(server)
    raise RuntimeError("Xvfb could not start")


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def scratch_folder(run_dir):
    """A working folder whose data links the generated data set, with stage 1 under the opening's name."""
    work = tempfile.mkdtemp(prefix="kuruvane-cpu-")
    os.symlink(os.path.join(run_dir, "bgm"), os.path.join(work, "bgm"))
    data = os.path.join(work, "data")
    os.mkdir(data)
    for entry in os.listdir(os.path.join(run_dir, "data")):
        if entry != "map":
            os.symlink(os.path.join(run_dir, "data", entry), os.path.join(data, entry))
    os.mkdir(os.path.join(data, "map"))
    for entry in os.listdir(os.path.join(run_dir, "data", "map")):
        target = "s1.dat" if entry == "demo0.dat" else entry
        os.symlink(os.path.join(run_dir, "data", "map", target), os.path.join(data, "map", entry))
    return work


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / HZ  # utime, stime


def peak_memory_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def run_once(binary, probe):
    server, display = start_xvfb()
    work = scratch_folder(os.path.join(os.path.dirname(os.path.abspath(binary)), "run"))
    log = os.path.join(work, "probe.log")
    env = dict(os.environ, DISPLAY=display, LD_PRELOAD=probe, KURUVANE_PROBE_LOG=log)
    result = {}
    game = None
    keyboard = None
    try:
        launch = time.time_ns()
        t0 = time.monotonic()
        game = subprocess.Popen([os.path.abspath(binary)], cwd=work, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        keyboard = Keyboard(display)
        events = sorted([(start, "begin", name) for name, start, _ in WINDOWS] +
                        [(end, "end", name) for name, _, end in WINDOWS] +
                        [(at, "key", key) for at, key in KEYS])
        marks = {}
        for at, kind, what in events:
            delay = t0 + at - time.monotonic()
            if delay > 0:
                time.sleep(delay)
            if game.poll() is not None:
                raise RuntimeError(f"the game ended early ({game.returncode})")
            if kind == "key":
                keyboard.tap(what)
            else:
                marks[(what, kind)] = (time.monotonic(), cpu_seconds(game.pid))
                if kind == "end" and os.environ.get("SHOTS"):
                    keyboard.save_screen(os.path.join(os.environ["SHOTS"], what.replace(" ", "") + ".png"))
        for name, _, _ in WINDOWS:
            (w0, c0), (w1, c1) = marks[(name, "begin")], marks[(name, "end")]
            result[name] = 100.0 * (c1 - c0) / (w1 - w0)
        result["peak MB"] = peak_memory_mb(game.pid)
        keyboard.tap("Escape")
        game.wait(10)
    finally:
        if keyboard:
            keyboard.close()
        if game:
            stop(game)
        stop(server)
    presents, frames = [], []
    with open(log) as f:
        for line in f:
            what, ns = line.split()
            (presents if what == "present" else frames).append(int(ns))
    if presents:
        result["first frame ms"] = (presents[0] - launch) / 1e6
    window = [ns for ns in frames if ns <= launch + JITTER_END * 1e9][-(JITTER_FRAMES + 1):]
    periods = [(b - a) / 1000 for a, b in zip(window, window[1:])]
    deviations = sorted(abs(p - FRAME_US) for p in periods)
    if len(deviations) == JITTER_FRAMES:
        result["frames per s"] = 1e6 / statistics.fmean(periods)
        result["jitter mean us"] = statistics.fmean(deviations)
        result["jitter p99 us"] = deviations[int(0.99 * len(deviations)) - 1]
        result["jitter max us"] = deviations[-1]
    shutil.rmtree(work, ignore_errors=True)
    return result


def main():
    probe, rounds = sys.argv[1], int(sys.argv[2])
    games = []
    for arg in sys.argv[3:]:
        label, _, path = arg.rpartition("=")
        games.append((label or os.path.basename(path), path))
    runs = {label: [] for label, _ in games}
    for r in range(rounds):
        for label, path in games:  # alternated, so that every game meets the same load on the machine
            print(f"round {r + 1}/{rounds}: {label}", file=sys.stderr, flush=True)
            runs[label].append(run_once(path, probe))
    rows = [name for name, _, _ in WINDOWS] + ["peak MB", "first frame ms", "frames per s", "jitter mean us",
                                               "jitter p99 us", "jitter max us"]
    print(f"medians of {rounds} runs; CPU in % of one core ({', '.join(f'{n} {b}-{e} s' for n, b, e in WINDOWS)})")
    print(f"{'':16}" + "".join(f"{label:>12}" for label, _ in games))
    for row in rows:
        cells = []
        for label, _ in games:
            values = [run[row] for run in runs[label] if row in run]
            digits = 2 if row == "frames per s" else 1
            cells.append(f"{statistics.median(values):12.{digits}f}" if values else f"{'-':>12}")
        name = row + " %" if row in [n for n, _, _ in WINDOWS] else row
        print(f"{name:16}" + "".join(cells))


if __name__ == "__main__":
    main()
