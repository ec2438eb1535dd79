#!/usr/bin/env python3
"""Start-up figures against the bare SDL program, measured in the same sitting: alternating
rounds, medians, every figure also as a ratio to the bare program's median.

Headless: spawn to exit of a one-frame run and of a run until the cafe is active. In a window
(needs DISPLAY, e.g. Xvfb): spawn to the first picture shown, for each size and renderer, on a
first start (a fresh data folder: no raster files) and a second start (the folder of a run
before). The game says when its picture is up in its trace, the bare program on its output.
In a window the programs take turns in an order that turns round by round.

    bench/start_figures.py --build build/release --bare build/test/bench/bare_sdl_frame \
        --rounds 21 [--before OTHER_ROLLERCAFE]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import tempfile
import time

ONE_FRAME = [{"frames": 1}, {"quit": True}]
UNTIL_CAFE = [{"until": {"type": "scene", "event": "activated", "name": "PlayGround"},
               "timeout": 10}, {"quit": True}]
UNTIL_MENU = [{"until": {"type": "scene", "event": "activated", "name": "StartMenu"},
               "timeout": 10}, {"quit": True}]


def spawn(cmd, env=None, stdout=subprocess.DEVNULL):
    t0 = time.monotonic()
    subprocess.run(cmd, env=env, stdout=stdout, stderr=subprocess.DEVNULL, check=True)
    return t0, time.monotonic() - t0


def shown_at(trace):
    with open(trace) as f:
        for line in f:
            e = json.loads(line)
            if e.get("type") == "window" and "monotonic" in e:
                return e["monotonic"]
    raise RuntimeError("no window event in " + trace)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build/release")
    ap.add_argument("--bare", required=True)
    ap.add_argument("--exe", help="the game to time (default: the build's)")
    ap.add_argument("--before", help="another rollercafe to hold beside it")
    ap.add_argument("--rounds", type=int, default=21)
    ap.add_argument("--no-window", action="store_true")
    ap.add_argument("--no-headless", action="store_true")
    a = ap.parse_args()
    exe = a.exe or os.path.join(a.build, "src/app/rollercafe")
    games = {"game": exe}
    if a.before:
        games["before"] = a.before
    tmp = tempfile.mkdtemp(prefix="rc-start-figures-")
    scripts = {}
    for name, steps in (("one", ONE_FRAME), ("cafe", UNTIL_CAFE), ("menu", UNTIL_MENU)):
        scripts[name] = os.path.join(tmp, name + ".json")
        with open(scripts[name], "w") as f:
            json.dump(steps, f)
    times = {}

    def add(key, value):
        times.setdefault(key, []).append(value)

    for r in range(a.rounds):
        if not a.no_headless:
            for label, g in games.items():
                data = os.path.join(tmp, "h-" + label)
                for name, extra in (("one frame", []), ("until the cafe", ["--first-scene", "PlayGround"])):
                    script = scripts["one" if name == "one frame" else "cafe"]
                    add(("headless", name, label),
                        spawn([g, "--headless", "--script", script, "--trace", "/dev/null",
                               "--data-dir", data] + extra)[1])
                add(("headless", "bare", "bare"), spawn([a.bare])[1])
        if a.no_window:
            continue
        for size in ("1280x720", "2340x1080"):
            for renderer in ("opengl", "software"):
                env = dict(os.environ, SDL_VIDEODRIVER="x11")
                if renderer == "software":
                    env["SDL_RENDER_DRIVER"] = "software"
                def bare():
                    out = os.path.join(tmp, "bare.txt")
                    with open(out, "w") as f:
                        t0, _ = spawn([a.bare, "--window", size], env, f)
                    with open(out) as f:
                        add((size, renderer, "bare"), float(f.read()) - t0)

                def game(label, g):
                    for start in ("first", "second"):
                        data = os.path.join(tmp, f"w-{label}-{size}-{renderer}")
                        if start == "first":
                            shutil.rmtree(data, ignore_errors=True)
                        trace = os.path.join(tmp, "trace.jsonl")
                        t0, _ = spawn([g, "--script", scripts["menu"], "--trace", trace,
                                       "--data-dir", data, "--size", size], env)
                        add((size, renderer, f"{label} {start} start"), shown_at(trace) - t0)

                # The order turns round by round: the run just after another program's start
                # finds the system warmer (5 ms sooner under Xvfb), which would favour one.
                runs = [bare] + [lambda l=l, g=g: game(l, g) for l, g in games.items()]
                for i in range(len(runs)):
                    runs[(i + r) % len(runs)]()
    shutil.rmtree(tmp, ignore_errors=True)

    def med(key):
        return statistics.median(times[key]) * 1000

    print(f"{a.rounds} alternating rounds; medians in ms; ratio to the bare program's median")
    print("| run | program | median | ratio |")
    print("|---|---|---|---|")
    groups = {}
    for key in times:
        groups.setdefault(key[:-1] if key[0] != "headless" else ("headless",), []).append(key)
    for group, keys in groups.items():
        bare_key = next(k for k in keys if k[-1] == "bare")
        bare = med(bare_key)
        for k in keys:
            what = " ".join(k[:-1]) if k[0] != "headless" else "headless, " + k[1]
            print(f"| {what} | {k[-1]} | {med(k):.1f} | {med(k) / bare:.2f} |")


if __name__ == "__main__":
    main()
