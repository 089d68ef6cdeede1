#!/usr/bin/env python3
"""Process start to a touchable menu, headless: the wall time from starting the game program to
the first frame that answers a tap on the menu's start button (the game starts its level), from
a fresh data folder each time.

    taskset -c 5 bench/start_to_menu.py [build/test/parking] [--runs 7]

The player is as quick as the game lets them be: the consent screen's agree button is clicked as
soon as it shows, and the menu's start button ("MainPlayButton") is clicked on every frame from
then on until a click starts the game. Headless, frames run as fast as they compute, so the
game's fixed waits (the stand-in login's answer after 0.5 s, the loading bar's 1.0 s, the fades
between) cost only the time to compute their frames; their length in game time is printed beside
the figure. Prints one line per run and the median, each as seconds and as the share of the
0.3 s goal.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOAL = 0.3
# The fixed waits between the consent and a touchable menu, in game seconds: the stand-in login
# answers the loading screen after 0.5 s (platform/yinyonbao, the LoginDelay default), then the
# loading bar fills for loadTime - 0.5 = 1.0 s (ui/screens/LoadingUI.h).
FIXED_WAITS = {"login answer": 0.5, "loading bar": 1.0}


class Game:
    def __init__(self, binary, data):
        self.p = subprocess.Popen([binary, "--headless", "--drive", "--data-dir", data], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def send(self, command):
        self.p.stdin.write(json.dumps(command) + "\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            raise RuntimeError("the game stopped answering")
        return json.loads(line)

    def close(self):
        try:
            self.send({"cmd": "quit"})
        except (RuntimeError, BrokenPipeError):
            pass
        self.p.wait(timeout=30)


def one_run(binary):
    data = tempfile.mkdtemp(prefix="parking-start-")
    try:
        t0 = time.monotonic()
        game = Game(binary, data)
        first = game.send({"cmd": "time"})
        up = time.monotonic() - t0
        for _ in range(600):
            if game.send({"cmd": "widget", "widget": "AgreeButton"}).get("shown"):
                break
            game.send({"cmd": "step"})
        if not game.send({"cmd": "click", "widget": "AgreeButton"}).get("ok"):
            raise RuntimeError("the consent screen's agree button did not take the click")
        for _ in range(3000):
            click = game.send({"cmd": "click", "widget": {"panel": "GameUI", "name": "MainPlayButton"}})
            if click.get("ok") and game.send({"cmd": "state"})["state"].get("isGameStage"):
                touchable = time.monotonic() - t0
                clock = game.send({"cmd": "time"})
                game.close()
                return {"up": up, "touchable": touchable, "frame": clock["frame"], "gameSeconds": clock["time"],
                        "firstFrame": first["frame"]}
            if not click.get("ok"):
                game.send({"cmd": "step"})
        raise RuntimeError("the menu's start button never started a game")
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("binary", nargs="?", default=os.path.join(here, "..", "build", "test", "parking"))
    ap.add_argument("--runs", type=int, default=7)
    args = ap.parse_args()
    if not os.access(args.binary, os.X_OK):
        print(f"no game program at {args.binary} (build it first)", file=sys.stderr)
        return 2
    runs = []
    for i in range(args.runs):
        r = one_run(args.binary)
        runs.append(r)
        print(f"run {i + 1}: driver answers after {r['up']:.4f} s; touchable menu after {r['touchable']:.4f} s "
              f"({r['touchable'] / GOAL:.3f} of the goal), frame {r['frame']}, {r['gameSeconds']:.2f} s of game time")
    waits = ", ".join(f"{k} {v:.1f} s" for k, v in FIXED_WAITS.items())
    med = statistics.median(r["touchable"] for r in runs)
    print(f"median: {med:.4f} s = {med / GOAL:.3f} of the 0.3 s goal; start to the driver's first answer "
          f"{statistics.median(r['up'] for r in runs):.4f} s; the game time run meanwhile holds the fixed waits "
          f"({waits})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
