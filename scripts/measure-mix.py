#!/usr/bin/env python3
"""Plays every sound of the game over the music in the desktop window and measures the mix.

    scripts/measure-mix.py [--build DIR] [--keep DIR]

Under a virtual display (xvfb-run) with SDL's disk audio driver, the window plays the last level
at full volume: MENU and CLOSE, two moves, HINTS and SKIP (the replay's instant moves), the rest
of the solution and the finish. The clicks go in through xdotool at the places the headless
driver's dump gives for the same frame. The recorded output (signed 16-bit stereo) is then read
back: its peak in dBFS and the number of clipped samples. Needs `scripts/deps.sh measure`.
"""
import argparse
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

FRAME = (720, 1280)
LEVEL = 59  # the longest solution: the largest SKIP burst


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def write_progress(build, data):
    text = "%d,59,0#%s#%s\n" % (LEVEL, ",".join(["2"] * 59 + ["1"]), ",".join(["0"] * 60))
    run([os.path.join(build, "tools/progress/progress"), "write", os.path.join(data, "usr-data-2020.db")],
        input=text.encode(), stdout=subprocess.DEVNULL)


def dumps(build, data, script):
    """Every `dump` of the script, each a dict of node name to its record."""
    out = run([os.path.join(build, "hosts/headless/lanes-headless"), "--frame", "%dx%d" % FRAME,
               "--data", data], input=script.encode(), stdout=subprocess.PIPE,
              stderr=subprocess.DEVNULL).stdout.decode()
    result, current = [], None
    for line in out.splitlines():
        node = json.loads(line)
        if node.get("depth") == 0:
            current = {}
            result.append(current)
        # The first visible node of a name, as tap-node takes it; else the first of any.
        known = current.get(node["name"])
        if known is None or (node.get("visible") and not known.get("visible")):
            current[node["name"]] = node
    return result


def places(build, data):
    """Click points in frame pixels, and the solution's cells, from headless runs of the same start."""
    start, menu, hint = dumps(build, data, "wait 4\ndump\ntap-node menuItem\nwait 0.8\ndump\n"
                              "tap-node closeItem\nwait 1\ntap-node hintsItem\nwait 2.3\ndump\n")
    at = lambda d, name: (d[name]["x"], d[name]["y"])
    cells = {int(n[len("dotSprites["):-1]): (v["x"], v["y"]) for n, v in start.items()
             if n.startswith("dotSprites[")}
    return {"menu": at(start, "menuItem"), "hints": at(start, "hintsItem"), "close": at(menu, "closeItem"),
            "skip": at(hint, "skipItem"), "cells": cells}


def solution(level):
    """The level's stored solution from levels.txt: the list that ends with "}, // Moves"."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game/board/levels.txt")
    lists, current = [], []
    for line in open(path):
        line = line.strip()
        if line == "{":
            current = []
        elif line.startswith("}, // Moves"):
            lists.append(current)
        else:
            current += [int(v) for v in line.rstrip(",").replace(" ", "").split(",") if v.lstrip("-").isdigit()]
    return lists[level]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/default")
    parser.add_argument("--keep", help="keep the recording and the data folder here")
    args = parser.parse_args()
    for tool in ("xvfb-run", "xdotool"):
        if not shutil.which(tool):
            sys.exit("measure-mix: %s is missing (scripts/deps.sh measure)" % tool)
    moves = solution(LEVEL)
    work = args.keep or tempfile.mkdtemp(prefix="lanes-mix-")
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    write_progress(args.build, data)
    p = places(args.build, data)
    shutil.rmtree(data)
    os.makedirs(data)
    write_progress(args.build, data)

    replayed = (len(moves) * 2) // 3
    # Seconds from the window's start, and what is clicked then.
    plan = [(4.0, p["menu"]), (4.8, p["close"]), (6.0, p["cells"][moves[0]]), (6.4, p["cells"][moves[1]]),
            (7.0, p["hints"]), (9.3, p["skip"])]
    t = 12.0
    for m in moves[replayed:]:
        plan.append((t, p["cells"][m]))
        t += 0.3
    seconds = max(t + 3.0, 30.0)  # past the music's first turn (26.7 s)
    raw = os.path.join(work, "mix.raw")
    clicks = ";".join("%.2f %d %d" % (when, x, y) for when, (x, y) in plan)
    driver = r'''
set -e
"$LANES" --frame %dx%d --data "$DATA" --seconds %.1f &
game=$!
for i in $(seq 100); do wid=$(xdotool search --name Lanes 2>/dev/null | head -1); [ -n "$wid" ] && break; sleep 0.05; done
start=$(date +%%s.%%N)
IFS=';'
for c in $CLICKS; do
  IFS=' ' read -r when x y <<< "$c"
  now=$(date +%%s.%%N)
  pause=$(echo "$start + $when - $now" | bc)
  case $pause in -*) ;; *) sleep "$pause" ;; esac
  xdotool mousemove --window "$wid" "$x" "$y" click 1
done
wait $game
''' % (FRAME[0], FRAME[1], seconds)
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw,
               LANES=os.path.join(args.build, "hosts/desktop/lanes"), DATA=data, CLICKS=clicks)
    run(["xvfb-run", "-a", "-s", "-screen 0 1600x1600x24", "bash", "-c", driver], env=env,
        stderr=subprocess.DEVNULL)
    samples = open(raw, "rb").read()
    values = struct.unpack("<%dh" % (len(samples) // 2), samples[: len(samples) // 2 * 2])
    peak = max(abs(v) for v in values) if values else 0
    clipped = sum(1 for v in values if v >= 32767 or v <= -32768)
    db = 20 * math.log10(peak / 32768) if peak else float("-inf")
    # The longest stretch of silence once the music has started: a gap where the track turns.
    longest, run_, started = 0, 0, False
    for i in range(0, len(values) - 1, 2):
        quiet = abs(values[i]) <= 2 and abs(values[i + 1]) <= 2
        started = started or not quiet
        run_ = run_ + 1 if (quiet and started) else 0
        longest = max(longest, run_)
    print("measure-mix: %.1f s recorded, peak %d (%.1f dBFS), %d clipped samples, longest silence "
          "after the start %.1f ms" % (len(values) / 2 / 44100, peak, db, clipped, longest / 44.1))
    if not args.keep:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
