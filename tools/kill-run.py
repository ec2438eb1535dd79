#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while the bot plays, again and again on the
same data folder, and checks after every kill that the stored progress survived whole.

Each launch plays on from the stored progress and is killed in one of four ways: at a random
moment after start-up, soon after a day's clock has run out ("closed"), just after a day has
ended ("over", when its end is being stored), or just after a purchase in the catalog. After
every kill:
  - prefs.json is whole JSON of the store's shape (never torn, never set aside as unreadable);
  - the stored progress only moves on (tools/runs/runlib.py, progress_problems);
  - nothing is lost beyond the day being played: every day's end and purchase that the trace
    shows two frames before the kill (its save runs in the next frame) is in the store, and the
    store is at most one day ahead of what the trace shows (a trace line still in the buffer);
  - the next launch starts again, at the stored day.
A last launch plays a whole day without a kill and quits normally. Exit status 1 on a problem.

    tools/kill-run.py --kills 200
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "runs"))
import runlib  # noqa: E402

_FRAME = re.compile(r'^\{"frame":(\d+)')
MODES = ("random", "closed", "over", "shop")
# The sum of the upgrade levels once the catalog is bought out (skates, tables, chairs, chefs
# and entertainment at 3, decorations at 6).
FULL_CATALOG = 21


class Launch:
    """One run of the game, its trace read as it comes (line-buffered through stdbuf)."""

    def __init__(self, exe, script, data, seed, stored, err, keep_trace=None):
        self.keep_trace = keep_trace
        self.stored = stored  # the progress the launch starts from
        self.started = time.monotonic()
        self.first_line = threading.Event()
        self.seen = {k: threading.Event() for k in ("closed", "over", "buy", "ready")}
        self.times = {}  # first wall time after the start of each of those
        self.last_frame = -1
        self.first_day = None
        self.wins = 0
        self.ends = []  # (frame, day index stored after it, total after it) per day's end
        self.buys = []  # (frame, upgrade index, level)
        command = ["stdbuf", "-oL"] + runlib.game_command(exe, script, data, seed)
        self.proc = runlib.start_game(command, err)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _mark(self, what):
        if not self.seen[what].is_set():
            self.times[what] = time.monotonic() - self.started
            self.seen[what].set()

    def _read(self):
        total = self.stored.total
        kept = open(self.keep_trace, "w") if self.keep_trace else None
        for line in self.proc.stdout:
            if kept:
                kept.write(line)
            m = _FRAME.match(line)
            if m:
                self.last_frame = max(self.last_frame, int(m.group(1)))
                self.first_line.set()
            e = runlib.parse_event(line)
            if e is None:
                continue
            kind, event = e["type"], e.get("event")
            if kind == "day" and event == "start" and self.first_day is None:
                self.first_day = e["day"]
            elif kind == "day" and event == "ready":
                self._mark("ready")
            elif kind == "day" and event == "closed":
                self._mark("closed")
            elif kind == "result":
                total = e["total"]
            elif kind == "day" and event == "over":
                self.wins += e["result"] == "win"
                self.ends.append((e["frame"], self.stored.level + self.wins, total))
                self._mark("over")
            elif kind == "catalog" and event == "buy":
                self.buys.append((e["frame"], runlib.UPGRADES.index(e["upgrade"]), e["level"]))
                self._mark("buy")
        if kept:
            kept.close()
        self.first_line.set()  # the program has ended: nothing more will come

    def kill(self):
        if self.proc.poll() is None:
            os.kill(self.proc.pid, signal.SIGKILL)
        status = self.proc.wait()
        self.reader.join()
        return status


def lost_problems(launch, now):
    """Stored progress that the trace shows was already saved and is missing, or progress
    further ahead than one unseen day's end."""
    problems = []
    for frame, level, total in launch.ends:
        if frame + 2 <= launch.last_frame and (now.level < level or now.total < total):
            problems.append(f"a day's end stored by frame {frame + 1} was lost: the trace "
                            f"says day index {level}, total {total}; the store has {now}")
    for frame, upgrade, level in launch.buys:
        if frame + 2 <= launch.last_frame and now.upgrades[upgrade] < level:
            problems.append(f"a purchase stored by frame {frame + 1} was lost "
                            f"({runlib.UPGRADES[upgrade]} level {level}); the store has {now}")
    if now.level > launch.stored.level + launch.wins + 1:
        problems.append(f"the store ({now}) is more than a day ahead of the trace "
                        f"({launch.wins} days won from {launch.stored})")
    return problems


def start_problems(launch):
    if launch.first_day is not None and launch.first_day != launch.stored.level + 1:
        return [f"the game started day {launch.first_day}; the store says day "
                f"{launch.stored.level + 1} ({launch.stored})"]
    return []


def aim(launch, mode, rng, typical):
    """Waits for the moment to kill, by mode. Returns the mode really used: a launch that does
    not reach the aimed event within about two days (no purchase left to make, say) is killed
    at once and counted as random."""
    day = typical["over"]
    launch.first_line.wait(10)
    if mode == "random":
        time.sleep(rng.uniform(0, day * 1.2))
        return mode
    event = "buy" if mode == "shop" else mode
    if not launch.seen[event].wait(day * 3 + 1):
        return "random"
    if mode == "closed":
        time.sleep(rng.uniform(0, max(0.0, day - typical["closed"]) * 1.2))
    elif mode == "over":
        # Half of them within the day's end's own save, half spread over the results panel,
        # the shop and the start of the next day.
        time.sleep(rng.uniform(0, 0.004) if rng.random() < 0.5 else rng.uniform(0, day))
    else:
        time.sleep(rng.uniform(0, 0.05))
    return mode


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--kills", type=int, default=200, help="kills (default 200)")
    p.add_argument("--seed", type=int, default=1, help="the game's seed (default 1)")
    p.add_argument("--skill", type=float, default=0.8, help="the bot's skill (default 0.8)")
    p.add_argument("--random-seed", type=int, default=1,
                   help="seed of this tool's choice of moments (default 1)")
    p.add_argument("--exe", help=f"the game program (default {runlib.DEFAULT_EXE})")
    p.add_argument("--keep", help="keep the data folder, the program's stderr and every "
                   "launch's trace there")
    args = p.parse_args()
    if args.kills < 1 or not 0 <= args.skill <= 1:
        p.error("--kills needs at least 1, --skill lies in 0..1")
    exe = runlib.find_exe(args.exe)
    if shutil.which("stdbuf") is None:
        sys.exit("kill-run needs stdbuf (coreutils)")
    rng = random.Random(args.random_seed)

    work = args.keep or tempfile.mkdtemp(prefix="rc-kill-run-")
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    script = os.path.join(work, "script.json")
    with open(script, "w") as f:
        # Plays on until killed.
        json.dump([{"autoplay": {"skill": args.skill, "shop": True}}, {"wait": 1e7}], f)
    err_path = os.path.join(work, "stderr.txt")

    stored = runlib.Progress()
    problems = []
    kills = {m: 0 for m in MODES}
    restarted = 0
    ends_killed = {"kept": 0, "before its save": 0}  # kills just after a day's end
    # Wall seconds from a launch to its first day's clock running out and to its end; learnt
    # from the launches that got there.
    typical = {"over": 0.5, "closed": 0.4}
    started = time.monotonic()
    with open(err_path, "w") as err:
        for n in range(1, args.kills + 1):
            # Purchases come after won days from the fourth on, while the catalog has any left.
            shopping = stored.level >= 3 and sum(stored.upgrades) < FULL_CATALOG
            mode = rng.choice(MODES if shopping else MODES[:3])
            trace = os.path.join(work, f"trace-{n:03}.jsonl") if args.keep else None
            launch = Launch(exe, script, data, args.seed, stored, err, trace)
            used = aim(launch, mode, rng, typical)
            status = launch.kill()
            kills[used] += 1
            for k in ("over", "closed"):
                if k in launch.times:
                    typical[k] = 0.5 * typical[k] + 0.5 * launch.times[k]
            here = []
            if status != -signal.SIGKILL:
                here.append(f"the program ended by itself with status {status} (see {err_path})")
            if launch.first_day is not None:
                restarted += 1
            now, why = runlib.read_progress(data)
            if why:
                here.append(why)
            elif now is not None:
                here += runlib.progress_problems(stored, now)
                here += lost_problems(launch, now)
                if used == "over" and launch.ends:
                    _, level, total = launch.ends[-1]
                    saved = now.level >= level and now.total >= total
                    ends_killed["kept" if saved else "before its save"] += 1
                stored = now
            here += start_problems(launch)
            problems += [f"kill {n} ({used}): {h}" for h in here]
            if n % 20 == 0:
                print(f"kill-run: {n} kills, stored {stored}", file=sys.stderr)

        # The game still plays a whole day after all that, and ends normally.
        with open(script, "w") as f:
            json.dump(runlib.bot_script(args.skill, 1, 7200), f)
        last = Launch(exe, script, data, args.seed, stored, err)
        status = last.proc.wait()
        last.reader.join()
    if status != 0:
        problems.append(f"the last launch ended with status {status} (see {err_path})")
    now, why = runlib.read_progress(data)
    if why or now is None:
        problems.append(f"after the last launch: {why or 'no prefs.json'}")
    else:
        problems += runlib.progress_problems(stored, now)
        if now.level != stored.level + last.wins:
            problems.append(f"the last launch won {last.wins} days but the store went from "
                            f"{stored} to {now}")
    problems += start_problems(last)
    if not last.ends:
        problems.append("the last launch did not finish its day")

    seconds = time.monotonic() - started
    total = sum(kills.values())
    print(f"# Kill run: {total} kills in {seconds:.0f} s, seed {args.seed}, skill {args.skill:g}")
    print("kills by moment: " + ", ".join(f"{m} {kills[m]}" for m in MODES) +
          "; the day's end of an 'over' kill: " +
          ", ".join(f"{k} {v}" for k, v in ends_killed.items()))
    print(f"launches that reached a day: {restarted} of {total}; stored at the end: {now}")
    if problems:
        print(f"{len(problems)} problems (kept in {work}):")
        print("\n".join(f"- {p}" for p in problems))
        return 1
    print("every kill left the store whole, nothing stored before the day being played was "
          "lost, and every launch started from the stored day")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
