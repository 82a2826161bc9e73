#!/usr/bin/env python3
"""Kills the game with SIGKILL right around the moments that move the player's progress, many times
over, and checks after each kill that the saved progress is one the game really had.

Each trial starts the scripted player (with the shop) on a data folder of its lane, waits for the
N-th line that changes the progress (coins paid or spent, a skin owned or equipped, a level
completed; N from 1 to --max-action), sleeps 0 to --max-delay-ms milliseconds and kills the
process. The game writes those lines before it commits the values, and marks in its debug log
where a group of writes that belong together begins and ends. From the lines of the run the trial
rebuilds every state the settings file may hold (the state at the start, after each group, after
each write outside a group, and the whole state at the kill), and the file must hold one of them.
It also checks what never holds on its own: a negative balance, an equipped skin that is not
owned. The next trial of the lane restarts on the same file, as a player would.

Usage: scripts/kill-trials.py [--trials 200] [--lanes 8] [--game build/bin/washgame]
Prints one line per broken trial and a summary; exits 1 if any trial broke an invariant.
"""
import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

ACTION = re.compile(r"(Coins: balance|Skins: \d+ (owned|equipped)|Level: NorCurLevel)")


def read_store(path):
    """The progress keys of a settings file, normalised as the game reads them."""
    if not os.path.exists(path):
        return {}
    # A copy, so that reading (which may replay the write-ahead log) never changes the lane's file.
    tmp = tempfile.mkdtemp(prefix="kill-trials-read-")
    try:
        for suffix in ("", "-wal"):
            if os.path.exists(path + suffix):
                shutil.copy(path + suffix, os.path.join(tmp, "s.db" + suffix))
        db = sqlite3.connect(os.path.join(tmp, "s.db"))
        rows = dict(db.execute("SELECT key, value FROM settings"))
        db.close()
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return rows


def state_of(rows):
    owned = rows.get("got_skin_keyGun")
    owned = frozenset(int(x) for x in owned.split(",") if x) if owned is not None else frozenset({1001})
    return {
        "coins": rows.get("PlayerCoin", 0),
        "owned": owned,
        "equipped": rows.get("cur_skin_keyGun", 1001),
        "level": rows.get("NorCurLevel"),
        "passed": rows.get("NorPassLevelCount", 0),
    }


def possible_states(start, lines):
    """Every state the file may hold after a run that printed `lines`."""
    state = dict(start)
    states = [dict(state)]
    in_group = False
    for line in lines:
        if "Settings store: group begins" in line:
            in_group = True
            continue
        if "Settings store: group committed" in line:
            in_group = False
            states.append(dict(state))
            continue
        m = re.search(r"Coins: balance (-?\d+)", line)
        if m:
            state["coins"] = int(m.group(1))
        elif (m := re.search(r"Skins: (\d+) owned", line)):
            state["owned"] = state["owned"] | {int(m.group(1))}
        elif (m := re.search(r"Skins: (\d+) equipped", line)):
            state["equipped"] = int(m.group(1))
        elif (m := re.search(r"Level: NorCurLevel (\d+), NorPassLevelCount (\d+)", line)):
            state["level"], state["passed"] = int(m.group(1)), int(m.group(2))
        else:
            continue
        if not in_group:
            states.append(dict(state))
    states.append(dict(state))  # a group whose commit landed just before the kill
    return states


def trial(game, folder, seed, rng, max_action, max_delay_ms):
    store = os.path.join(folder, "settings.db")
    start = state_of(read_store(store))
    target = rng.randint(1, max_action)
    delay = rng.uniform(0, max_delay_ms / 1000.0)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    cmd = [game, "--autoplay", "--autoplay-shop", "--fixed-dt", "0.0166", "--frames", "200000",
           "--window", "270x480", "--data-dir", folder, "--reward-seed", str(seed), "--log-debug"]
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True,
                            errors="replace")
    lines = []
    seen = 0
    killed = False
    deadline = time.time() + 120
    for line in proc.stderr:
        lines.append(line)
        if ACTION.search(line):
            seen += 1
            if seen == target:
                timer = threading.Timer(delay, lambda: proc.send_signal(signal.SIGKILL))
                timer.start()
                killed = True
                break
        if time.time() > deadline:
            break
    if not killed:
        proc.kill()
    # Whatever the game printed before it died is still in the pipe.
    lines.extend(proc.stderr.read().splitlines())
    proc.wait()
    found = state_of(read_store(store))
    problems = []
    if found["coins"] < 0:
        problems.append("negative balance")
    if found["equipped"] not in found["owned"]:
        problems.append(f"skin {found['equipped']} equipped but not owned")
    if found not in possible_states(start, lines):
        problems.append(f"state {found} is none the run had")
    return killed, seen, delay, problems


def lane(args, index, results, lock):
    folder = tempfile.mkdtemp(prefix=f"kill-trials-{index}-")
    rng = random.Random(1000 + index)
    while True:
        with lock:
            if results["started"] >= args.trials:
                break
            results["started"] += 1
            n = results["started"]
        killed, seen, delay, problems = trial(args.game, folder, n, rng, args.max_action,
                                              args.max_delay_ms)
        with lock:
            results["done"] += 1
            results["killed"] += killed
            if problems:
                results["broken"] += 1
                print(f"trial {n} (lane {index}, {delay * 1000:.0f} ms after action {seen}): "
                      + "; ".join(problems), flush=True)
            if results["done"] % 20 == 0:
                print(f"{results['done']}/{args.trials} trials, {results['broken']} broken",
                      flush=True)
    shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--trials", type=int, default=200)
    parser.add_argument("--lanes", type=int, default=8)
    parser.add_argument("--game", default="build/bin/washgame")
    parser.add_argument("--max-action", type=int, default=4)
    parser.add_argument("--max-delay-ms", type=float, default=200)
    args = parser.parse_args()
    if not os.access(args.game, os.X_OK):
        sys.exit(f"kill-trials: no game at {args.game} (build it first: make build)")
    results = {"started": 0, "done": 0, "killed": 0, "broken": 0}
    lock = threading.Lock()
    threads = [threading.Thread(target=lane, args=(args, i, results, lock)) for i in range(args.lanes)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    print(f"kill-trials: {results['done']} trials, {results['killed']} killed around an action, "
          f"{results['broken']} broke an invariant")
    sys.exit(1 if results["broken"] else 0)


if __name__ == "__main__":
    main()
