#!/usr/bin/env python3
"""Plays levels with a real X pointer, as a new player would, and times them.

The game runs in real time on its own virtual X screen; xdotool presses START and then washes
with long sideways strokes, a slow tilt up and down, and short lifts between strokes, the way a
thumb does. The game plays as it always does; its own --stats lines say when a level starts and
ends, and its game seconds in all and above 95 %.

The eye stays open while the thumb moves: it looks about once a second, finger down. Once the
dirt in view is down to patches it washes the biggest patch, and turns the model when three
tries did not wear a patch down. Where the dirt in view lies comes from the game's
--report-dirt-in-view lines, or with --eyes-only from the screen (below). Once
the last pieces glow it washes them spot by spot, following each spot as the model turns it,
and where the guide's arrow shows it holds the gun out on that side until the glow has come
round to the middle. --debug-looks keeps the screen of every look that saw a glow.

With --eyes-only the player sees nothing but the screen: the game runs without
--report-dirt-in-view, and where dirt lies comes from the framebuffer's pixels alone. Its
colours are the game's own colour tables, not positions: the dirt palettes in
src/washing/flux/DirtLook.h (a tint each) lit by the start scene's light
(assets/Resources/Scenes/Start.prefab: ambient plus the directional light, so dirt in shade is
known by its bluer cast). Which palette a level's dirt has is learned from the first look, when
the model is all dirt. A dirt pixel must be in the same place in two screens half a second
apart, so pieces flying off are not aimed at. The glow of the last pieces and the guide's arrow
are found in pixels in either mode. What the game still tells, in both modes: when a level
starts and is won and its seconds above 95 % (its --stats lines; progress and time, no
positions), and where the menus' buttons are (--report-layout). --debug-looks then also keeps
every look at the dirt once the view is mostly clean (dirt-NNN.png: the dirt it saw in magenta,
a green cross where it aims).

A game too old to report its layout can be played with --layout-from FILE: the buttons come
from a layout report that a session against a newer build kept (its layout.txt, written in
every session), taken for the same window size.

Buttons are found by asking the game, never by position: it runs with --report-layout and
prints the shown screens' buttons with their rectangles on the window whenever they change
("layout: SCREEN PATH X Y W H" lines, then "layout end"); a tap waits for the named button to be
shown and presses its middle. Every pointer move is kept inside the window, and an error of the
pointer tool (xdotool) ends the session with that error and exit code 2 instead of playing on
with a finger that did not move.

Every --snap-every seconds the virtual screen's framebuffer is saved as a PNG, so a session can
be looked through afterwards (is the gun on screen, does the guide point the right way).

  scripts/mouse-session.py --data-dir PROGRESS_DIR [--window 540x960] [--out DIR]
                           [--level-timeout 150] [--seed N] [--challenge [--card N]]
                           [--eyes-only] [--debug-looks] [--game PATH] [--layout-from FILE]

PROGRESS_DIR is copied, never written: keep one per level (the menu's START plays its current
normal level; with --challenge the menu's Challenge button and the N-th card's Play button in
view, from 0, are used). Without --data-dir a fresh progress plays level 1. It prints one line,
key=value: won, seconds, game_seconds, above95 and the counts of its moves; exit code 0 when the
level was won, 1 when not, 2 on an error.
Needs the Debian packages xvfb and xdotool.
"""

import argparse
import json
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
# The game's table of dirt palettes: the colours its dirt can have (see dirt_tints).
DIRT_LOOK = os.path.join(ROOT, "src", "washing", "flux", "DirtLook.h")
# The scene whose light shows the models and their dirt (see scene_light).
START_SCENE = os.path.join(ROOT, "assets", "Resources", "Scenes", "Start.prefab")

# The gun's tilt range in degrees (the start scene's rig): the finger's reach up and down is
# shared out over 0.7 of the screen's height in that ratio.
TILT_UP, TILT_DOWN = 21, 18
TILT_SPAN = TILT_UP + TILT_DOWN

# The eye goes for the dirt's patches once the dirt in view is down to this share of the most
# there was.
DIRT_VIEW_SHARE = 0.4

STARTED = re.compile(r"^level (\d+): id (\d+), mode (\d+), started at frame (\d+)")
DIRT = re.compile(r"^dirt in view: (\d+) attached, (\d+) seen, patch of (\d+) "
                  r"at \(([-\d.]+), ([-\d.]+)\)")
LAYOUT = re.compile(r"^layout: (\S+) (.+) (-?\d+) (-?\d+) (\d+) (\d+)$")
COMPLETE = re.compile(r"^level (\d+): complete after (\d+) frames \((\d+) above 95 %, (\d+) guided\)"
                      r", ([\d.]+) s \(([\d.]+) s above 95 %\)")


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


def guide_side(screen):
    """Which way the guide's arrow points: -1 left, 1 right, 0 none. The arrows are big yellow
    glyphs at the middle of the screen's left and right edges; counting their yellow there is
    what a player's eye does."""
    width, height, stride, px = screen

    def yellow(x0, x1):
        n = 0
        for y in range(height // 2 - 60, height // 2 + 60, 3):
            row = px[y * stride + x0 * 4 : y * stride + x1 * 4]
            for i in range(0, len(row), 12):
                b, g, r = row[i], row[i + 1], row[i + 2]
                n += r > 160 and g > 140 and b < 110 and r - b > 80 and abs(r - g) < 60
        return n

    left, right = yellow(20, 120), yellow(width - 120, width - 20)
    if left > 60 and left > 4 * right:
        return -1
    if right > 60 and right > 4 * left:
        return 1
    return 0


def pink_pixels(screen):
    """The glow-pink pixels of a screen, every third pixel of every third row from 0.18 to 0.9 of
    its height. The glow pulses from yellow (cyan on a yellow model) to hot pink; the pink end is
    what is taken, and the sky's own colour (some skies are pink) is left out by its distance from
    the sky at the same height at the screen's left and right edges."""
    width, height, stride, px = screen

    def at(x, y):
        o = y * stride + x * 4
        return px[o + 2], px[o + 1], px[o]

    pink = set()
    for y in range(int(height * 0.18), int(height * 0.9), 3):
        skies = (at(2, y), at(width - 3, y))  # the sky's gradient runs top to bottom
        row = px[y * stride : y * stride + width * 4]
        for x in range(0, width, 3):
            b, g, r = row[x * 4], row[x * 4 + 1], row[x * 4 + 2]
            if not (r > 185 and g > 55 and b > g + 8 and r - g > 50 and b > 0.45 * r):
                continue  # deep reds and purples (a car's tail lights) are not the glow
            if min(abs(r - sr) + abs(g - sg) + abs(b - sb) for sr, sg, sb in skies) < 30:
                continue
            pink.add((x, y))
    return pink


def glowing_spot(screens, near=None, dirt=None):
    """Where the glowing last pieces are: (count, x, y) of the biggest patch of pixels that pulse:
    pink in the pinkest of `screens` (taken a quarter of the glow's period apart) and not near
    any pink of the least pink one. Pink that stays (a cake's icing) is the model's own colour;
    the model may be turning, so "near" allows for it moving a few pixels. With `dirt` (a
    dirt_table), a pixel that shows the dirt's colour in the least pink screen is pink paint
    coming out from under washed-off dirt, not a pulse. With `near` (x, y), the spot being
    washed, a patch still glowing within 90 px of it is kept to before a bigger one elsewhere: a
    player finishes one spot before going to the next."""
    sets = sorted(((pink_pixels(s), s) for s in screens), key=lambda p: len(p[0]))
    (least, least_screen), most = sets[0], sets[-1][0]
    pulsing = {(x, y) for x, y in most
               if not any((x + dx, y + dy) in least for dx in (-9, -6, -3, 0, 3, 6, 9)
                          for dy in (-9, -6, -3, 0, 3, 6, 9))}
    if dirt:
        _, _, stride, px = least_screen
        pulsing = {(x, y) for x, y in pulsing
                   if not dirt[(px[y * stride + x * 4 + 2] >> 3) << 10
                               | (px[y * stride + x * 4 + 1] >> 3) << 5
                               | px[y * stride + x * 4] >> 3]}
    return biggest_patch(pulsing, near)


def biggest_patch(pixels, near=None):
    """(count, x, y) of the biggest patch of `pixels`, (0, 0, 0) when there are none. The last
    pieces often lie in two patches (the two ends of a sofa): the middle of all of them is
    clean, so the eye picks the biggest patch, the pixels within 70 px of its densest spot.
    With `near` (x, y), a patch within 90 px of it is kept to before a bigger one elsewhere."""
    if not pixels:
        return (0, 0.0, 0.0)
    cells = {}
    for x, y in pixels:
        key = (x // 40, y // 40)
        cells[key] = cells.get(key, 0) + 1
    kx, ky = max(cells, key=cells.get)
    if near:
        close = {k: n for k, n in cells.items()
                 if n >= 4 and math.hypot(k[0] * 40 + 20 - near[0], k[1] * 40 + 20 - near[1]) < 90}
        if close:
            kx, ky = max(close, key=close.get)
    cx, cy = kx * 40 + 20, ky * 40 + 20
    patch = [(x, y) for x, y in pixels if abs(x - cx) < 70 and abs(y - cy) < 70]
    n = len(patch)
    return (n, sum(x for x, _ in patch) / n, sum(y for _, y in patch) / n)


def dirt_tints(header=DIRT_LOOK):
    """The game's dirt palettes, (name, linear RGB) in the order of its table: the tints its dirt
    piece's light neutral shades are multiplied by. Colours only: which one a level shows is
    learned from its first look (see learn_dirt)."""
    with open(header) as f:
        text = f.read()
    table = text[text.index("kDirtPalettes[]") :]
    table = table[: table.index("};")]
    found = [(m.group(1), tuple(float(m.group(i)) for i in (2, 3, 4)))
             for m in re.finditer(r'\{"(\w+)", \{([\d.]+)f, ([\d.]+)f, ([\d.]+)f', table)]
    if not found:
        raise RuntimeError(f"no dirt palettes in {header}")
    return found


def scene_light(prefab=START_SCENE):
    """The start scene's light, linear RGB: (ambient, the directional light's colour times its
    intensity). Every model and its dirt are lit by it."""
    with open(prefab) as f:
        scene = json.load(f)
    stack = [scene]
    while stack:
        node = stack.pop()
        if isinstance(node, dict):
            if node.get("type") == "Light":
                props = node.get("properties", {})
                k = props.get("intensity", 1.0)
                return (tuple(props.get("ambient", (0.35, 0.35, 0.4))),
                        tuple(c * k for c in props.get("color", (1.0, 1.0, 1.0))))
            stack.extend(node.values())
        elif isinstance(node, list):
            stack.extend(node)
    raise RuntimeError(f"no light in {prefab}")


def dirt_table(tint, light):
    """Which screen colours are this tint's dirt: a table over colours of 5 bits a channel
    (index r << 10 | g << 5 | b), 1 for dirt. The game lights a piece's colour, linear, as
    tint * shade * (ambient + light * facing), facing 0 in shade to 1 facing the light, and the
    shade (the piece's grey grain) 0.3 to 1.1: a colour is the dirt's when, divided by the tint,
    it lies within 8 degrees of the light's mix for some facing and its brightness fits a shade.
    Dirt in shade takes the ambient's blue, which a test against the tint alone would miss."""
    ambient, sun = light
    mixes = []
    for i in range(11):
        m = [a + i / 10 * l for a, l in zip(ambient, sun)]
        n = math.sqrt(sum(c * c for c in m))
        mixes.append(([c / n for c in m], n))
    lin = [((v * 8 + 4) / 255.0) ** 2.2 for v in range(32)]
    cos_max = math.cos(math.radians(8))
    table = bytearray(32768)
    for r in range(32):
        for g in range(32):
            for b in range(32):
                q = (lin[r] / tint[0], lin[g] / tint[1], lin[b] / tint[2])
                n = math.sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2])
                for u, mn in mixes:
                    if ((q[0] * u[0] + q[1] * u[1] + q[2] * u[2]) > cos_max * n
                            and 0.25 * mn < n < 1.25 * mn):
                        table[r << 10 | g << 5 | b] = 1
                        break
    return table


def dirt_pixels(screen, table):
    """The dirt-coloured pixels of a screen, every third pixel of every third row from 0.18 to 0.9
    of its height (below the bar, above the banner), by `table` (see dirt_table). The sky's own
    colour is left out as in pink_pixels, and so are thin lines (a rim's highlight): a pixel
    counts only when the ones 3 px to its right and below are dirt-coloured too."""
    width, height, stride, px = screen
    hits = set()
    for y in range(int(height * 0.18), int(height * 0.9) + 3, 3):
        o = y * stride
        skies = ((px[o + 10], px[o + 9], px[o + 8]),
                 (px[o + (width - 3) * 4 + 2], px[o + (width - 3) * 4 + 1], px[o + (width - 3) * 4]))
        row = px[o : o + width * 4]
        for x in range(0, width, 3):
            b, g, r = row[x * 4], row[x * 4 + 1], row[x * 4 + 2]
            if not table[(r >> 3) << 10 | (g >> 3) << 5 | b >> 3]:
                continue
            if min(abs(r - sr) + abs(g - sg) + abs(b - sb) for sr, sg, sb in skies) < 30:
                continue
            hits.add((x, y))
    return {(x, y) for x, y in hits if (x + 3, y) in hits and (x, y + 3) in hits}


def steady_dirt(first, last, table):
    """The dirt pixels of screen `first` that are dirt in screen `last` too, at most one sample
    (3 px) away: dirt on a turning model stays, a piece flying off does not."""
    later = dirt_pixels(last, table)
    return {(x, y) for x, y in dirt_pixels(first, table)
            if any((x + dx, y + dy) in later for dx in (-3, 0, 3) for dy in (-3, 0, 3))}


def learn_dirt(screen, tables):
    """Which palette a level's dirt has, from a look at it while it is dirty: the index into
    `tables` whose colours cover most of the screen, and that many pixels."""
    counts = [len(dirt_pixels(screen, t)) for t in tables]
    best = max(range(len(tables)), key=counts.__getitem__)
    return best, counts[best]


def xwd_rows(screen, step=1):
    """The screen as RGB rows, every step-th pixel of every step-th row."""
    width, height, bytes_per_line, data = screen
    rows = []
    for y in range(0, height, step):
        line = data[y * bytes_per_line : y * bytes_per_line + width * 4]
        rgb = bytearray(len(range(0, width, step)) * 3)
        rgb[0::3] = line[2 :: 4 * step]
        rgb[1::3] = line[1 :: 4 * step]
        rgb[2::3] = line[0 :: 4 * step]
        rows.append(bytes(rgb))
    return rows


def write_png(png_path, rows):
    width, height = len(rows[0]) // 3, len(rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(b"\x00" + r for r in rows), 6))
    png += chunk(b"IEND", b"")
    with open(png_path, "wb") as f:
        f.write(png)


def game_command(args, data_dir):
    """The game's command line: with --eyes-only it is never asked where its dirt is, and with
    --layout-from never for its layout."""
    cmd = [args.game, "--window", args.window, "--stats", "--data-dir", data_dir]
    if not args.eyes_only:
        cmd.append("--report-dirt-in-view")
    if not args.layout_from:
        cmd.append("--report-layout")
    return cmd


def read_layout(path):
    """The buttons of a recorded layout report (a session's layout.txt): (screen, path) -> (x, y,
    w, h), the last rectangle each button had."""
    layout = {}
    with open(path) as f:
        for line in f:
            if m := LAYOUT.match(line.rstrip("\n")):
                layout[(m.group(1), m.group(2))] = tuple(int(v) for v in m.groups()[2:])
    return layout


class PointerError(RuntimeError):
    """The pointer tool refused a command: the session cannot trust where the finger is."""


class Session:
    def __init__(self, args):
        self.args = args
        self.w, self.h = (int(v) for v in args.window.split("x"))
        self.rng = random.Random(args.seed)
        self.lines = queue.Queue()
        self.fbdir = tempfile.mkdtemp(prefix="wash-fb-")
        self.data = tempfile.mkdtemp(prefix="wash-data-")
        if args.data_dir:
            shutil.copytree(args.data_dir, self.data, dirs_exist_ok=True)
        # Xvfb picks a free display itself and writes its number to the pipe, so sessions started
        # side by side never share a screen.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.w}x{self.h}x24",
             "-fbdir", self.fbdir, "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            raise SystemExit("Xvfb did not start")
        self.display = int(number)
        self.env = dict(os.environ, DISPLAY=f":{self.display}")
        self.env.pop("SDL_VIDEODRIVER", None)
        self.layout = {}  # (screen, path) -> (x, y, w, h): the game's last complete layout report
        self._layout_next = {}
        # The game's layout reports as they came, for a later session against a game that
        # cannot report its layout (--layout-from).
        self.layout_log = open(os.path.join(args.out, "layout.txt"), "w", buffering=1)
        if args.layout_from:
            self.layout = read_layout(args.layout_from)
        self.game = subprocess.Popen(
            game_command(args, self.data), env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            text=True)
        threading.Thread(target=self._read, daemon=True).start()
        self.log = open(os.path.join(args.out, "game.log"), "w")
        self.last_snap = 0.0
        self.snaps = 0
        self.arrow_follows = 0
        self.turns = 0
        self.aims = 0
        self.guide_seen = False
        self.big_glow_before = False
        self.looks = 0
        self.thumbs = []
        self.dirt = None  # (when, attached, seen, patch, x, y): the game's last report
        self.most_seen = 0
        # With --eyes-only: the dirt's colours on screen (a dirt_table), once learned.
        light = scene_light() if args.eyes_only else None
        self.dirt_tables = [dirt_table(t, light) for _, t in dirt_tints()] if args.eyes_only else []
        self.dirt_colours = None
        self.dirt_looks = 0
        self.dirt_aims = 0

    def _read(self):
        for line in self.game.stdout:
            if line.startswith("layout"):
                self.layout_log.write(line)
            if line.startswith("layout end"):
                self.layout, self._layout_next = self._layout_next, {}
                continue
            if m := LAYOUT.match(line.rstrip("\n")):
                self._layout_next[(m.group(1), m.group(2))] = tuple(int(v) for v in m.groups()[2:])
                continue
            if m := DIRT.match(line):
                # The reader keeps the latest report itself: the eye reads it mid-move.
                self.dirt = (time.time(), *(int(v) for v in m.groups()[:3]),
                             float(m.group(4)), float(m.group(5)))
                self.most_seen = max(self.most_seen, self.dirt[2])
                continue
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
        run = subprocess.run(["xdotool", *[str(c) for c in cmd]], env=self.env,
                             stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            raise PointerError(f"xdotool {' '.join(str(c) for c in cmd[:6])}...: exit "
                               f"{run.returncode}: {run.stderr.strip()}")

    def move_and_look(self, cmd, seconds, near=None):
        """Runs the finger's moves `cmd` (about `seconds` long) and looks during their last half
        second, as an eye follows the jet while the thumb goes on: answers the look."""
        moving = subprocess.Popen(["xdotool", *[str(c) for c in cmd]], env=self.env,
                                  stderr=subprocess.PIPE, text=True)
        time.sleep(max(0.0, seconds - 0.5))
        seen = self.look(near)
        _, errors = moving.communicate()
        if moving.returncode != 0:
            raise PointerError(f"xdotool moves: exit {moving.returncode}: {errors.strip()}")
        return seen

    def point(self, x, y_from_top):
        """A pointer position, kept inside the window: a stroke that overshoots the reach stops
        at the window's edge, as a thumb does at the phone's."""
        return (max(0, min(self.w - 1, int(round(x)))),
                max(0, min(self.h - 1, int(round(y_from_top)))))

    def tap(self, x, y_from_top):
        self.xdo("mousemove", *self.point(x, y_from_top), "mousedown", 1, "sleep", 0.08, "mouseup", 1)

    def button(self, screen, path=None, timeout=10.0, pick=None):
        """The middle of a shown button, from the game's layout report: `path` names it below
        `screen`; without one, `pick` chooses among the screen's buttons ((path, rect) pairs, in
        the report's order). Waits up to `timeout` seconds for it to show."""
        end = time.time() + timeout
        while True:
            layout = self.layout
            if path is not None:
                rect = layout.get((screen, path))
            else:
                rect = pick([(p, r) for (sc, p), r in layout.items() if sc == screen])
            if rect:
                x, y, w, h = rect
                return x + w / 2, y + h / 2
            if time.time() > end:
                shown = sorted({sc for sc, _ in layout})
                raise RuntimeError(f"no button {screen}/{path or '?'} within {timeout:.0f} s "
                                   f"(shown: {', '.join(shown) or 'none'})")
            self.drain()
            time.sleep(0.05)

    def tap_button(self, screen, path=None, **kw):
        self.tap(*self.button(screen, path, **kw))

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
            screen = read_xwd(src)
            write_png(dst, xwd_rows(screen))
            self.thumbs.append(xwd_rows(screen, 4))
            self.log.write(f"snapshot {os.path.basename(dst)}: arrow {guide_side(screen)}, "
                           f"pink {len(pink_pixels(screen))}\n")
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
        """One thumb stroke, 2-4 s: the thumb scrubs up and down over the model while it slides to
        another spot sideways and stays about there (out at a side the model turns), then lifts.
        The gun follows the finger's movement, not where it is, so like a thumb the stroke starts
        where the last one left the gun: the middle of the screen plus the gun's offset. Periods,
        spans and spots wander from stroke to stroke, and the path overshoots the reach a little,
        as a hand does."""
        cx, cy = self.w * 0.5, self.h * 0.5
        reach_x = 0.35 * self.w
        reach_up, reach_down = self.tilt_reach()
        duration = self.rng.uniform(2.0, 4.0)
        period = self.rng.uniform(0.8, 1.5)
        span = self.rng.uniform(0.7, 1.05)
        x_from, y_from = state["x"], state.get("y", 0.0)
        x_to = self.rng.choice([-1.05, -0.8, -0.5, 0.0, 0.5, 0.8, 1.05]) * reach_x
        steps = []
        t, dt = 0.0, 1 / 60
        while t <= duration:
            ease = min(t / (0.4 * duration), 1.0)
            x = x_from + (x_to - x_from) * ease * ease * (3 - 2 * ease)
            x += 0.08 * reach_x * math.sin(t * 2 * math.pi / 1.3) + self.rng.uniform(-2, 2)
            state["phase"] += dt * 2 * math.pi / period
            tilt = 0.5 + 0.5 * span * math.sin(state["phase"])
            y = -reach_up + (reach_up + reach_down) * tilt + self.rng.uniform(-3, 3)
            y = y_from + (y - y_from) * min(t / 0.3, 1.0)
            steps.append(self.point(cx + x, cy + y))
            t += dt
        self.drag(steps, dt, state, watch=True)
        time.sleep(self.rng.uniform(0.15, 0.45))

    def drag(self, steps, dt, state, watch=False):
        """Presses, moves through `steps` and lifts. The gun's offset from rest ends where the
        game puts it: the offset it had plus the finger's way from press to lift, held within
        the drag's range (the finger going past the range moves nothing, but the way back
        counts from where the finger is). `state` keeps that offset (x, y from the top).
        With `watch` the eye looks about every second, finger down, and the thumb lifts early
        once the last pieces glow in view (what it saw is kept in state["seen"])."""
        self.xdo("mousemove", *steps[0], "mousedown", 1)
        last, part = steps[0], 60 if watch else len(steps)
        for i in range(1, len(steps), part):
            cmd = []
            for p in steps[i : i + part]:
                cmd += ["mousemove", *p, "sleep", dt]
                last = p
            if not (watch and i + part < len(steps) and self.args.follow_guide):
                self.xdo(*cmd)
                continue
            side, spot = self.move_and_look(cmd, part * dt)
            if spot[0] >= 6 or side:
                state["seen"] = (side, spot)
                break
        self.xdo("mouseup", 1)
        self.settle(steps[0], last, state)

    def settle(self, first, last, state):
        """The gun's offset after a drag from `first` to `last` (see drag)."""
        reach_x = 0.35 * self.w
        reach_up, reach_down = self.tilt_reach()
        x = state["x"] + last[0] - first[0]
        y = state.get("y", 0.0) + last[1] - first[1]
        state["x"] = max(-reach_x, min(reach_x, x))
        state["y"] = max(-reach_up, min(reach_down, y))

    def look(self, near=None):
        """What the eye takes in: the arrow's side and the biggest glowing patch (count, x, y).
        The glow pulses at 1.6 Hz and reads pink for under half its period (0.44): four looks
        a quarter of the period apart catch it both pink and not, whatever its phase; three,
        half a period in all, could all miss the pink."""
        if not self.args.follow_guide:
            return 0, (0, 0.0, 0.0)
        fb = os.path.join(self.fbdir, "Xvfb_screen0")
        screen = read_xwd(fb)
        screens = [screen]
        for _ in range(3):
            time.sleep(0.16)
            screens.append(read_xwd(fb))
        # Until the guide is on, a pink model coming out from under its dirt is no glow.
        revealed = self.dirt_colours if self.args.eyes_only and not self.guide_seen else None
        side, spot = guide_side(screen), glowing_spot(screens, near, revealed)
        if self.args.eyes_only and not self.guide_seen:
            self.see_dirt(screens, near)
        if self.args.debug_looks and spot[0]:
            self.looks += 1
            pinkest = max(screens, key=lambda sc: len(pink_pixels(sc)))
            write_png(os.path.join(self.args.out, f"look-{self.looks:03d}.png"), xwd_rows(pinkest))
            self.log.write(f"look-{self.looks:03d}.png: spot {spot[0]} at ({spot[1]:.0f}, {spot[2]:.0f})\n")
        # Until the guide has come on a few pulsing pixels are more likely the jet's spray or
        # the model's own pink turning by, and one big patch may be a screen fading out: the
        # guide counts as on once the arrow shows or two looks running see a big glow. Once on
        # it stays on, and every glowing piece counts.
        big = spot[0] >= 60
        if side or (big and self.big_glow_before):
            self.guide_seen = True
        self.big_glow_before = big
        if not self.guide_seen:
            return 0, self.dirt_spot()
        return side, spot

    def see_dirt(self, screens, near=None):
        """With --eyes-only, the dirt in view from the screen alone: the pixels of the level's dirt
        colours in the first and the last of a look's `screens` (half a second apart; a piece
        flying off is not in the same place twice), and their biggest patch, kept in self.dirt as
        the game's report would be (its counts in pixels). Which of the game's palettes the dirt
        has is learned from the first look that shows enough of one: at the start the model is
        all dirt."""
        if self.dirt_colours is None:
            best, n = learn_dirt(screens[0], self.dirt_tables)
            if n < 150:
                return
            self.dirt_colours = self.dirt_tables[best]
            self.log.write(f"dirt colours: {dirt_tints()[best][0]} ({n} pixels)\n")
        stay = steady_dirt(screens[0], screens[-1], self.dirt_colours)
        patch = biggest_patch(stay, near)
        self.dirt = (time.time(), len(stay), len(stay), patch[0], patch[1], patch[2])
        self.most_seen = max(self.most_seen, len(stay))
        if self.args.debug_looks and len(stay) <= DIRT_VIEW_SHARE * self.most_seen:
            self.dirt_looks += 1
            rows = [bytearray(r) for r in xwd_rows(screens[0])]
            for x, y in stay:  # the dirt seen, magenta, and a green cross where the eye aims
                n = min(3, len(rows[0]) // 3 - x)
                for yy in range(y, min(y + 3, len(rows))):
                    rows[yy][x * 3 : x * 3 + 3 * n] = b"\xff\x00\xff" * n
            cx, cy = int(patch[1]), int(patch[2])
            for d in range(-15, 16):
                for xx, yy in ((cx + d, cy), (cx, cy + d)):
                    if patch[0] and 0 <= xx < len(rows[0]) // 3 and 0 <= yy < len(rows):
                        rows[yy][xx * 3 : xx * 3 + 3] = b"\x00\xff\x00"
            name = f"dirt-{self.dirt_looks:03d}.png"
            write_png(os.path.join(self.args.out, name), [bytes(r) for r in rows])
            self.log.write(f"{name}: {len(stay)} dirt pixels, patch {patch[0]} at "
                           f"({patch[1]:.0f}, {patch[2]:.0f})\n")

    def dirt_spot(self):
        """Before the guide comes on, the eye goes for the dirt in view once the view is mostly
        clean, as a player's does: while dirt covers most of what is in view, broad strokes wash
        as much. The game reports the dirt in view (its pieces seen from the camera and their
        biggest patch on the screen), or with --eyes-only the eye finds it by its colour
        (see_dirt); answers (pieces or pixels, x, y) of that patch, or none."""
        d = self.dirt
        if not self.args.eye or not d or time.time() - d[0] > 0.8:
            return (0, 0.0, 0.0)
        _, _, seen, patch, x, y = d
        if seen > DIRT_VIEW_SHARE * self.most_seen or patch < (12 if self.args.eyes_only else 8):
            return (0, 0.0, 0.0)
        return (patch, x, y)

    def tilt_reach(self):
        """How far the thumb goes up and down from rest: 0.7 of the screen's height, shared out
        in the ratio of the gun's tilt up and down."""
        return 0.7 * self.h * TILT_UP / TILT_SPAN, 0.7 * self.h * TILT_DOWN / TILT_SPAN

    def aspect_gain(self):
        """How much further the thumb goes sideways for the same move of the jet's hit on screen
        than in a 540 x 960 window: the finger's range is a share of the window's width, the
        model's size on screen follows its height."""
        return (self.w / self.h) / (540 / 960)

    def aim(self, spot, state):
        """Scrubs round the glowing pieces: the jet's hit moves the way the finger does, about
        0.66 times as far sideways in a 540 x 960 window (see aspect_gain) and 0.41-0.48 times as
        far up and down (nearer faces less); from the gun at rest it hits at 0.47-0.50 of the
        screen's height. Measured by casting the jet onto walls through the model's middle and
        0.6 in front of it. So the thumb goes to the spot's offset from there and circles round
        it for about a second, the eye on it during the last half second, and, finger still
        down, moves on to where the glow is now (the model may have turned it along), wider
        each time the glow stays put. It lifts when the glow in view is gone, when the rest is
        round the back or a circle did not wear the glow down while the arrow shows, when a spot
        has stayed put through three circles, or after four."""
        reach_x = 0.35 * self.w
        reach_up, reach_down = self.tilt_reach()
        off0 = (state["x"], state.get("y", 0.0))
        first = self.point(self.w * 0.5 + off0[0], self.h * 0.5 + off0[1])
        last = first
        self.xdo("mousemove", *first, "mousedown", 1)
        gun = off0
        dt = 1 / 60
        for part in range(4):
            _, gx, gy = spot
            tries = state["aim_tries"]
            unit = "pixels" if self.guide_seen or self.args.eyes_only else "pieces"
            self.log.write(f"aim at {spot[0]} {unit} round ({gx:.0f}, {gy:.0f}), try {tries}\n")
            tx = max(-reach_x, min(reach_x, (gx - self.w * 0.5) * 1.5 * self.aspect_gain()))
            ty = max(-reach_up, min(reach_down, (gy - self.h * 0.48) * 2.2))
            wide = min(0.2 + 0.075 * tries, 0.8)
            rx, ry = wide * reach_x, wide * (reach_up + reach_down) * 0.5
            hold = self.rng.uniform(0.8, 1.1)
            period = self.rng.uniform(0.7, 1.1)
            cmd, t = [], 0.0
            while t <= hold:
                ease = min(t / 0.3, 1.0)
                ang = t * 2 * math.pi / period
                x = gun[0] + (tx - gun[0]) * ease + ease * rx * math.cos(ang * 0.5)
                y = gun[1] + (ty - gun[1]) * ease + ease * ry * math.sin(ang)
                # The gun's offset is where it was at the press plus the finger's way since.
                last = self.point(first[0] + x - off0[0], first[1] + y - off0[1])
                cmd += ["mousemove", *last, "sleep", dt]
                t += dt
            side, now = self.move_and_look(cmd, hold, near=(gx, gy))
            self.aims += 1
            self.dirt_aims += not self.guide_seen
            gun = (max(-reach_x, min(reach_x, off0[0] + last[0] - first[0])),
                   max(-reach_up, min(reach_down, off0[1] + last[1] - first[1])))
            state["seen"] = (side, now)
            same = math.hypot(now[1] - gx, now[2] - gy) < 60
            # With the arrow showing, a glow in view that a circle did not wear down is out of
            # the jet's way from here: the arrow's turn comes first.
            worn = now[0] < 0.7 * spot[0]
            # What ends the press is counted by the next move's look at `seen`, not here.
            if (now[0] < 6 or (side and (now[0] < 20 or (same and not worn)))
                    or (same and tries + 1 >= 3)):
                break
            state["aim_tries"] = tries + 1 if same else 0
            state["spot"] = spot = now
        self.xdo("mouseup", 1)
        self.settle(first, last, state)
        time.sleep(self.rng.uniform(0.1, 0.25))

    def follow_arrow(self, side, state, turn=False):
        """The guide points round the model: push the gun out on that side, which turns the model
        that way, scrubbing up and down, and hold it there while watching: let go once the
        glow has come round to the middle, or after six seconds or so. Letting go as soon as
        it shows at the side does not pay: the aim at it pushes the gun out on the other side,
        which turns the model back and the glow round the back again. With `turn` there is no
        arrow: the player turns the model to bring dirt round from its rim, for two seconds at
        least."""
        cx, cy = self.w * 0.5, self.h * 0.5
        reach_x = 0.35 * self.w
        reach_up, reach_down = self.tilt_reach()
        x_from, x_to = state["x"], side * reach_x * 1.05
        y_from = state.get("y", 0.0)
        period = self.rng.uniform(0.8, 1.5)
        dt = 1 / 60
        first = last = self.point(cx + x_from, cy + y_from)
        self.xdo("mousemove", *first, "mousedown", 1)
        t = 0.0
        for part in range(9):
            cmd, start = [], t
            end = t + (0.7 if part == 0 else self.rng.uniform(0.5, 0.8))
            while t <= end:
                x = x_from + (x_to - x_from) * min(t / 0.4, 1.0)
                state["phase"] += dt * 2 * math.pi / period
                y = -reach_up + (reach_up + reach_down) * (0.5 + 0.45 * math.sin(state["phase"]))
                y = y_from + (y - y_from) * min(t / 0.3, 1.0)
                last = self.point(cx + x, cy + y)
                cmd += ["mousemove", *last, "sleep", dt]
                t += dt
            # The eye looks while the thumb scrubs on: the model goes on turning.
            now_side, spot = self.move_and_look(cmd, end - start)
            state["seen"] = (now_side, spot)
            # A small glow already in the middle when the push began (one the jet cannot get
            # at from here) is no reason to stop turning; one that came round is.
            if (spot[0] >= 20 and side * (spot[1] - cx) >= -0.1 * self.w
                    and (now_side != side or spot[0] >= 150 or part >= 2)
                    and (not turn or part >= 2)):
                break
        self.xdo("mouseup", 1)
        self.settle(first, last, state)
        if turn:
            self.turns += 1
        else:
            self.arrow_follows += 1
        time.sleep(self.rng.uniform(0.15, 0.35))

    def play(self):
        a = self.args
        time.sleep(3.0)
        self.snap("menu.png")
        if a.challenge:
            self.tap_button("MenuUI", "RightUp/AdvLevel")
            time.sleep(1.5)
            self.snap("challenge-list.png")

            def card(buttons):
                # The cards' Play buttons inside the list's view, top to bottom.
                plays = sorted((r for p, r in buttons if p.endswith("/Play")
                                and 0.1 * self.h < r[1] + r[3] / 2 < 0.9 * self.h),
                               key=lambda r: r[1])
                return plays[a.card] if len(plays) > a.card else None

            self.tap_button("ChaLevelUI", pick=card)
            time.sleep(1.5)
        self.tap_button("MenuUI", "StartGame", timeout=20)
        started = self.wait_start(20)
        if not started:
            self.snap("no-start.png")
            raise RuntimeError("no level started")
        level, lid, mode = started.group(1), started.group(2), started.group(3)
        t0 = time.time()
        state = {"phase": 0.0, "x": 0.0}
        complete = None
        while time.time() - t0 < a.level_timeout:
            # What a player does once the last pieces glow: wash the glowing pieces in view
            # first, and turn the model the way the arrow points when none are in view or the
            # same glow has not gone after a few tries.
            # The eye never closes: what it saw at the end of the last move, finger still down,
            # stands for this look.
            side, spot = state.pop("seen", None) or self.look()
            if spot[0] >= 6:
                last = state.get("spot")
                same = last and math.hypot(last[1] - spot[1], last[2] - spot[2]) < 60
                state["aim_tries"] = state.get("aim_tries", 0) + 1 if same else 0
                state["spot"] = spot
            # With the arrow showing, most of the glow is round the back: wash what is in view
            # once, then turn the model. A glow that stays after three aims is in view but out of
            # the jet's way (a seat behind a sofa's back): a sweep turns the model round to it.
            stuck = state.get("aim_tries", 0) >= 3 and state.get("last") == "aim"
            self.log.write(f"{time.time() - t0:6.1f} s: glow {spot[0]} px, arrow {side}\n")
            if spot[0] >= 6 and not (side and state.get("last") == "aim") and not stuck:
                self.aim(spot, state)
                state["last"] = "aim"
            elif stuck and not self.guide_seen:
                # Dirt in view that three aims did not wear down is round the rim or behind
                # a part: a player turns the model to get at it, either way round.
                state["last"] = "turn"
                state["aim_tries"] = 0
                self.follow_arrow(self.rng.choice([-1, 1]), state, turn=True)
            elif side:
                state["last"] = "arrow"
                if self.arrow_follows % 5 == 0:
                    self.snap(f"arrow-{self.arrow_follows:03d}-{'left' if side < 0 else 'right'}.png")
                self.follow_arrow(side, state)
            else:
                self.stroke(state)
                state["last"] = "stroke"
            if time.time() - self.last_snap >= a.snap_every:
                self.last_snap = time.time()
                self.snap()
            _, complete = self.drain()
            if complete:
                break
        seconds = time.time() - t0
        time.sleep(1.0)
        self.snap("end.png")
        contact_sheet(os.path.join(a.out, "contact.png"), self.thumbs)
        if not complete:
            return dict(level=level, id=lid, mode=mode, won=False, seconds=seconds,
                        arrow_follows=self.arrow_follows, aims=self.aims,
                        dirt_aims=self.dirt_aims, turns=self.turns)
        # The game's own clock says how long the level was above 95 %: its last stretch runs at
        # a higher frame rate than its start, so a share of the frames would overstate it.
        frames, above = int(complete.group(2)), float(complete.group(6))
        return dict(level=level, id=lid, mode=mode, won=True, seconds=seconds,
                    game_seconds=float(complete.group(5)), above95=above, frames=frames,
                    arrow_follows=self.arrow_follows, aims=self.aims, dirt_aims=self.dirt_aims,
                    turns=self.turns)


def contact_sheet(png_path, thumbs, columns=8):
    """Tiles the small copies of a session's snapshots into one picture, in order."""
    if not thumbs:
        return
    tw, th = len(thumbs[0][0]) // 3, len(thumbs[0])
    gap = 4
    lines = (len(thumbs) + columns - 1) // columns
    width = columns * (tw + gap)
    rows = [bytearray(b"\x30" * width * 3) for _ in range(lines * (th + gap))]
    for i, t in enumerate(thumbs):
        x0, y0 = (i % columns) * (tw + gap), (i // columns) * (th + gap)
        for y, r in enumerate(t):
            rows[y0 + y][x0 * 3 : x0 * 3 + len(r)] = r
    write_png(png_path, [bytes(r) for r in rows])


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--data-dir", help="the progress to play from (copied); default: a fresh one")
    p.add_argument("--game", default=GAME, help="the game program (default: this tree's build)")
    p.add_argument("--window", default="540x960")
    p.add_argument("--out", default=None)
    p.add_argument("--level-timeout", type=float, default=150)
    p.add_argument("--snap-every", type=float, default=4)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--challenge", action="store_true")
    p.add_argument("--no-guide", dest="follow_guide", action="store_false",
                   help="wash blind: never turn the way the guide's arrow points")
    p.add_argument("--no-eye", dest="eye", action="store_false",
                   help="before the guide, stroke blind: never go for the dirt in view")
    p.add_argument("--eyes-only", action="store_true",
                   help="find the dirt by its colour on the screen, without the game's report")
    p.add_argument("--layout-from", metavar="FILE",
                   help="buttons from a recorded layout report (a session's layout.txt), for a "
                        "game that cannot report its layout")
    p.add_argument("--debug-looks", action="store_true",
                   help="save the screen of every look that sees a glow (look-NNN.png)")
    p.add_argument("--card", type=int, default=0,
                   help="with --challenge: the N-th card's Play button in view, from 0")
    a = p.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            raise SystemExit(f"{tool} is missing (Debian packages xvfb and xdotool)")
    if not os.path.exists(a.game):
        raise SystemExit(f"{a.game} is missing: build first (make build)")
    a.out = a.out or tempfile.mkdtemp(prefix="wash-session-")
    os.makedirs(a.out, exist_ok=True)
    s = Session(a)
    try:
        r = s.play()
    except (PointerError, RuntimeError) as e:
        print(f"mouse-session: {e}", file=sys.stderr)
        return 2
    finally:
        s.close()
    r["snapshots"] = a.out
    print(" ".join(f"{k}={v:.1f}" if isinstance(v, float) else f"{k}={v}" for k, v in r.items()))
    return 0 if r["won"] else 1


if __name__ == "__main__":
    sys.exit(main())
