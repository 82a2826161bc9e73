#!/usr/bin/env python3
"""Plays levels with a real X pointer, as a new player would, and times them.

The game runs in real time on its own virtual X screen; xdotool presses START and then washes
with long sideways strokes, a slow tilt up and down, and short lifts between strokes, the way a
thumb does. Nothing in the game knows it is being driven. The game's own --stats lines say when a
level starts and ends and how many of its frames were above 95 %; the wall clock gives seconds.

Every --snap-every seconds the virtual screen's framebuffer is saved as a PNG, so a session can
be looked through afterwards (is the gun on screen, does the guide point the right way).

  scripts/mouse-session.py --data-dir PROGRESS_DIR [--window 540x960] [--out DIR]
                           [--level-timeout 150] [--seed N] [--challenge]

PROGRESS_DIR is copied, never written: keep one per level (the menu's START plays its current
normal level; with --challenge the Challenge button and the first card's Play button are used).
Needs the Debian packages xvfb and xdotool.
"""

import argparse
import math
import os
import queue
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "bin", "washgame")

STARTED = re.compile(r"^level (\d+): id (\d+), mode (\d+), started at frame (\d+)")
COMPLETE = re.compile(r"^level (\d+): complete after (\d+) frames \((\d+) above 95 %, (\d+) guided\)")


def free_display():
    for n in range(70, 200):
        if not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise SystemExit("no free X display number")


def read_xwd(xwd_path):
    """Xvfb keeps its screen as an XWD file: answers (width, height, bytes per line, pixels), the
    pixels as 32-bit BGRX rows."""
    with open(xwd_path, "rb") as f:
        data = f.read()
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
    if bits_per_pixel != 32:
        raise ValueError(f"{bits_per_pixel} bits per pixel, only 32 is read")
    start = header_size + ncolors * 12
    return width, height, bytes_per_line, data[start:]


def guide_side(xwd_path):
    """Which way the guide's arrow points: -1 left, 1 right, 0 none. The arrows are big yellow
    glyphs at the middle of the screen's left and right edges; counting their yellow there is
    what a player's eye does."""
    width, height, stride, px = read_xwd(xwd_path)

    def yellow(x0, x1):
        n = 0
        for y in range(height // 2 - 60, height // 2 + 60, 3):
            row = px[y * stride + x0 * 4 : y * stride + x1 * 4]
            for i in range(0, len(row), 12):
                b, g, r = row[i], row[i + 1], row[i + 2]
                n += r > 210 and g > 170 and b < 120
        return n

    left, right = yellow(20, 120), yellow(width - 120, width - 20)
    if left > 60 and left > 4 * right:
        return -1
    if right > 60 and right > 4 * left:
        return 1
    return 0


def xwd_to_png(xwd_path, png_path):
    """Writes Xvfb's screen file out as an RGB PNG."""
    width, height, bytes_per_line, data = read_xwd(xwd_path)
    start = 0
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line : start + y * bytes_per_line + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3] = line[2::4]
        rgb[1::3] = line[1::4]
        rgb[2::3] = line[0::4]
        rows.append(b"\x00" + bytes(rgb))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6))
    png += chunk(b"IEND", b"")
    with open(png_path, "wb") as f:
        f.write(png)


class Session:
    def __init__(self, args):
        self.args = args
        self.w, self.h = (int(v) for v in args.window.split("x"))
        self.rng = random.Random(args.seed)
        self.lines = queue.Queue()
        self.display = free_display()
        self.fbdir = tempfile.mkdtemp(prefix="wash-fb-")
        self.data = tempfile.mkdtemp(prefix="wash-data-")
        shutil.copytree(args.data_dir, self.data, dirs_exist_ok=True)
        self.env = dict(os.environ, DISPLAY=f":{self.display}")
        self.env.pop("SDL_VIDEODRIVER", None)
        self.xvfb = subprocess.Popen(
            ["Xvfb", f":{self.display}", "-screen", "0", f"{self.w}x{self.h}x24", "-fbdir", self.fbdir,
             "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        self.game = subprocess.Popen(
            [GAME, "--window", args.window, "--stats", "--data-dir", self.data],
            env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        threading.Thread(target=self._read, daemon=True).start()
        self.log = open(os.path.join(args.out, "game.log"), "w")
        self.last_snap = 0.0
        self.snaps = 0
        self.arrow_follows = 0

    def _read(self):
        for line in self.game.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def close(self):
        for p in (self.game, self.xvfb):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(self.fbdir, ignore_errors=True)
        shutil.rmtree(self.data, ignore_errors=True)

    def xdo(self, *cmd):
        subprocess.run(["xdotool", *[str(c) for c in cmd]], env=self.env, check=False)

    def point(self, x, y_from_top):
        return int(round(x)), int(round(y_from_top))

    def tap(self, x, y_from_top):
        self.xdo("mousemove", *self.point(x, y_from_top), "mousedown", 1, "sleep", 0.08, "mouseup", 1)

    def drain(self):
        """Takes the game's new lines; answers the last START and COMPLETE seen."""
        started = complete = None
        while True:
            try:
                line = self.lines.get_nowait()
            except queue.Empty:
                break
            if line is None:
                raise RuntimeError("the game ended")
            self.log.write(line + "\n")
            if m := STARTED.match(line):
                started = m
            if m := COMPLETE.match(line):
                complete = m
        return started, complete

    def snap(self, name=None):
        src = os.path.join(self.fbdir, "Xvfb_screen0")
        if not os.path.exists(src):
            return
        self.snaps += 1
        dst = os.path.join(self.args.out, name or f"snap-{self.snaps:03d}.png")
        try:
            xwd_to_png(src, dst)
        except (OSError, ValueError) as e:
            print(f"snapshot failed: {e}", file=sys.stderr)

    def wait_start(self, timeout):
        end = time.time() + timeout
        while time.time() < end:
            started, _ = self.drain()
            if started:
                return started
            time.sleep(0.05)
        return None

    def stroke(self, state):
        """One thumb stroke: a sideways sweep or two while the tilt drifts up or down, then a lift.
        The gun follows the finger's movement, not where it is, so like a thumb the stroke starts
        where the last one left the gun: the middle of the screen plus the gun's offset. The path
        wanders and overshoots the gun's reach a little, as a hand does."""
        cx, cy = self.w * 0.5, self.h * 0.5
        reach_x = 0.35 * self.w
        reach_up, reach_down = 0.7 * self.h * 21 / 39, 0.7 * self.h * 18 / 39
        duration = self.rng.uniform(1.6, 3.2)
        sweeps = self.rng.choice([1.0, 1.5, 2.0])
        amp = reach_x * self.rng.uniform(0.8, 1.15)
        phase = state["phase"]
        steps = []
        t, dt = 0.0, 1 / 60
        while t <= duration:
            u = t / duration
            x = amp * math.sin(phase + u * sweeps * 2 * math.pi)
            state["tilt"] += state["tilt_dir"] * dt / state["tilt_secs"]
            if state["tilt"] > 1 or state["tilt"] < 0:
                state["tilt_dir"] = -state["tilt_dir"]
                state["tilt"] = min(max(state["tilt"], 0), 1)
                state["tilt_secs"] = self.rng.uniform(2.5, 4.5)
            y = -reach_up + (reach_up + reach_down) * state["tilt"] + self.rng.uniform(-3, 3)
            steps.append(self.point(cx + x, cy + y))
            t += dt
        state["phase"] = phase + sweeps * 2 * math.pi + self.rng.uniform(-0.6, 0.6)
        self.drag(steps, dt)
        time.sleep(self.rng.uniform(0.15, 0.45))

    def drag(self, steps, dt):
        cmd = ["mousemove", *steps[0], "mousedown", 1]
        for p in steps[1:]:
            cmd += ["mousemove", *p, "sleep", dt]
        cmd += ["mouseup", 1]
        self.xdo(*cmd)

    def follow_arrow(self, side, state):
        """The guide points round the model: hold the gun out on that side, which turns the model
        that way, while the tilt keeps drifting, until the arrow goes or a few seconds pass."""
        cx, cy = self.w * 0.5, self.h * 0.5
        reach_up, reach_down = 0.7 * self.h * 21 / 39, 0.7 * self.h * 18 / 39
        x_from = 0.0
        x_to = side * 0.35 * self.w * 1.05
        steps, dt = [], 1 / 60
        hold = self.rng.uniform(1.5, 2.5)
        t = 0.0
        while t <= hold:
            x = x_from + (x_to - x_from) * min(t / 0.4, 1.0)
            state["tilt"] += state["tilt_dir"] * dt / state["tilt_secs"]
            if state["tilt"] > 1 or state["tilt"] < 0:
                state["tilt_dir"] = -state["tilt_dir"]
                state["tilt"] = min(max(state["tilt"], 0), 1)
            y = -reach_up + (reach_up + reach_down) * state["tilt"]
            steps.append(self.point(cx + x, cy + y))
            t += dt
        self.drag(steps, dt)
        state["phase"] = math.pi / 2 if side > 0 else -math.pi / 2
        self.arrow_follows += 1
        time.sleep(self.rng.uniform(0.15, 0.35))

    def play(self):
        a = self.args
        time.sleep(3.0)
        self.snap("menu.png")
        if a.challenge:
            self.tap(475, self.h - 815)
            time.sleep(1.5)
            self.snap("challenge-list.png")
            self.tap(*a.card)
            time.sleep(1.5)
        self.tap(270, self.h - 125)
        started = self.wait_start(20)
        if not started:
            self.snap("no-start.png")
            raise RuntimeError("no level started")
        level, lid, mode = started.group(1), started.group(2), started.group(3)
        t0 = time.time()
        state = {"phase": 0.0, "tilt": 18 / 39, "tilt_dir": -1, "tilt_secs": 3.0}
        complete = None
        fb = os.path.join(self.fbdir, "Xvfb_screen0")
        while time.time() - t0 < a.level_timeout:
            side = guide_side(fb) if a.follow_guide else 0
            if side:
                if self.arrow_follows % 5 == 0:
                    self.snap(f"arrow-{self.arrow_follows:03d}-{'left' if side < 0 else 'right'}.png")
                self.follow_arrow(side, state)
            else:
                self.stroke(state)
            if time.time() - self.last_snap >= a.snap_every:
                self.last_snap = time.time()
                self.snap()
            _, complete = self.drain()
            if complete:
                break
        seconds = time.time() - t0
        time.sleep(1.0)
        self.snap("end.png")
        if not complete:
            return dict(level=level, id=lid, mode=mode, won=False, seconds=seconds,
                        arrow_follows=self.arrow_follows)
        frames, above = int(complete.group(2)), int(complete.group(3))
        return dict(level=level, id=lid, mode=mode, won=True, seconds=seconds,
                    above95=seconds * above / max(frames, 1), frames=frames,
                    arrow_follows=self.arrow_follows)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--data-dir", required=True)
    p.add_argument("--window", default="540x960")
    p.add_argument("--out", default=None)
    p.add_argument("--level-timeout", type=float, default=150)
    p.add_argument("--snap-every", type=float, default=5)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--challenge", action="store_true")
    p.add_argument("--no-guide", dest="follow_guide", action="store_false",
                   help="wash blind: never turn the way the guide's arrow points")
    p.add_argument("--card", type=int, nargs=2, default=[270, 300],
                   help="the first challenge card's Play button, from the top left")
    a = p.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            raise SystemExit(f"{tool} is missing (Debian packages xvfb and xdotool)")
    if not os.path.exists(GAME):
        raise SystemExit(f"{GAME} is missing: build first (make build)")
    a.out = a.out or tempfile.mkdtemp(prefix="wash-session-")
    os.makedirs(a.out, exist_ok=True)
    s = Session(a)
    try:
        r = s.play()
    finally:
        s.close()
    r["snapshots"] = a.out
    print(" ".join(f"{k}={v:.1f}" if isinstance(v, float) else f"{k}={v}" for k, v in r.items()))
    return 0 if r["won"] else 1


if __name__ == "__main__":
    sys.exit(main())
