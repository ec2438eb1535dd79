#!/usr/bin/env python3
"""Plays many days in a row headless with the bot, from a fresh data folder for every seed and
skill, buying upgrades between days (the bot's greedy rule: the cheapest affordable one, again
until none is), and writes a report: per day, the win rate over seeds and skills, earnings
against the target, the day's length and the upgrades bought so far.

Every run is also checked: the program ends with status 0 and no sanitizer report; after every
day the stored progress (prefs.json) is whole JSON and only moves on, and at the end it holds
exactly the days won, the money earned and spent and the upgrades bought; the heap does not
grow from day to day (the rule is in heap_grows). Exit status 1 when a check fails.

    tools/long-run.py --days 50 --seeds 4 --skills 0.4,0.7,1 --jobs 4 --out report.md
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "runs"))
import runlib  # noqa: E402

KIB = 1024


class Run:
    def __init__(self, seed, skill):
        self.seed = seed
        self.skill = skill
        self.attempts = []  # one per day played, in order
        self.heap = []  # bytes in use at the end of each day
        self.bought = 0
        self.problems = []
        self.status = None
        self.seconds = 0.0

    @property
    def name(self):
        return f"seed {self.seed}, skill {self.skill:g}"

    @property
    def wins(self):
        return sum(a["win"] for a in self.attempts)


def play(exe, seed, skill, days, day_timeout, work):
    """One (seed, skill): plays `days` days and checks the run as it goes."""
    run = Run(seed, skill)
    folder = os.path.join(work, f"seed{seed}-skill{skill:g}")
    shutil.rmtree(folder, ignore_errors=True)
    data = os.path.join(folder, "data")
    os.makedirs(data)
    script = os.path.join(folder, "script.json")
    with open(script, "w") as f:
        json.dump(runlib.bot_script(skill, days, day_timeout, heap=True), f)
    err_path = os.path.join(folder, "stderr.txt")

    stored = runlib.Progress()
    earned_total = 0
    bank = 0
    levels = dict(zip(runlib.UPGRADES, runlib.Progress().upgrades))
    day = None
    started = time.monotonic()
    with open(err_path, "w") as err:
        proc = runlib.start_game(runlib.game_command(exe, script, data, seed), err)
        for line in proc.stdout:
            e = runlib.parse_event(line)
            if e is None:
                continue
            kind, event = e["type"], e.get("event")
            if kind == "day" and event == "start":
                day = {"day": e["day"], "target": e["target"], "length": e["length"],
                       "t0": e["t"], "bought": run.bought}
            elif kind == "result":
                bank = e["bank"]
            elif kind == "day" and event == "over" and day is not None:
                wins_before = run.wins
                day.update(win=e["result"] == "win", earned=e["earned"], played=e["t"] - day["t0"])
                run.attempts.append(day)
                earned_total += e["earned"]
                # Read while the game plays on: the day's end is saved in the frame after this
                # one, so the file holds this day or, at worst, still the one before.
                now, why = runlib.read_progress(data)
                if why:
                    run.problems.append(f"after day {len(run.attempts)}: {why}")
                elif now:
                    run.problems += runlib.progress_problems(stored, now)
                    if now.level < wins_before:
                        run.problems.append(f"after day {len(run.attempts)}: stored day index "
                                            f"{now.level} lost a day won before ({wins_before})")
                    stored = now
                day = None
            elif kind == "heap":
                run.heap.append(e["in_use"])
            elif kind == "catalog" and event == "buy":
                run.bought += 1
                bank = e["bank"]
                levels[e["upgrade"]] = e["level"]
        run.status = proc.wait()
    run.seconds = time.monotonic() - started

    with open(err_path, errors="replace") as f:
        report = runlib.sanitizer_report(f.read())
    if report:
        run.problems.append(f"sanitizer: {report} (all of it in {err_path})")
    if run.status != 0:
        run.problems.append(f"the program ended with status {run.status} (see {err_path})")
    if len(run.attempts) != days:
        run.problems.append(f"played {len(run.attempts)} days of {days}")
    final, why = runlib.read_progress(data)
    if why or final is None:
        run.problems.append(f"at the end: {why or 'no prefs.json'}")
    else:
        expected = (run.wins, earned_total, bank, tuple(levels[u] for u in runlib.UPGRADES))
        got = (final.level, final.total, final.bank, final.upgrades)
        if got != expected:
            run.problems.append(f"at the end the store holds (day index, total, bank, upgrades) "
                                f"{got}, the trace says {expected}")
    growth = heap_grows(run.heap)
    if growth:
        run.problems.append(growth)
    return run


def heap_quarters(heap):
    """Medians of the four quarters of the days after the warm-up (the first tenth, at least
    5 days: caches fill as scenes and pictures are first used)."""
    warm = max(5, len(heap) // 10)
    rest = heap[warm:]
    if len(rest) < 8:
        return None
    q = len(rest) / 4
    return [statistics.median(rest[round(i * q):round((i + 1) * q)]) for i in range(4)]


def heap_grows(heap):
    """Steady growth: every quarter's median above the one before, and the last more than
    max(256 KiB, 2 %) above the first. A cache that fills and stays full passes; so does
    noise, which does not climb through all four quarters."""
    m = heap_quarters(heap)
    if not m:
        return None
    allowed = max(256 * KIB, 0.02 * m[0])
    if m[0] < m[1] < m[2] < m[3] and m[3] - m[0] > allowed:
        return (f"the heap grows day after day: quarter medians "
                f"{', '.join(f'{x / KIB:.0f}' for x in m)} KiB")
    return None


def mean(values):
    return statistics.fmean(values) if values else 0.0


def report(runs, args, seconds):
    skills = sorted({r.skill for r in runs})
    out = []
    out.append(f"# Long run: {args.days} days, seeds 1..{args.seeds}, skills "
               f"{', '.join(f'{s:g}' for s in skills)}\n")
    out.append(f"{len(runs)} runs in {seconds:.0f} s wall time ({args.jobs} at a time), "
               f"program {args.exe}.\n")
    out.append("## Runs\n")
    out.append("| seed | skill | days | wins | last day reached | upgrades bought | "
               "heap first / after warm-up / last (KiB) | time (s) | checks |")
    out.append("|---|---|---|---|---|---|---|---|---|")
    for r in runs:
        reached = max((a["day"] for a in r.attempts), default=0)
        m = heap_quarters(r.heap)
        warm = f"{m[0] / KIB:.0f}" if m else "-"
        heap = f"{r.heap[0] / KIB:.0f} / {warm} / {r.heap[-1] / KIB:.0f}" if r.heap else "-"
        checks = "ok" if not r.problems else f"{len(r.problems)} problems"
        out.append(f"| {r.seed} | {r.skill:g} | {len(r.attempts)} | {r.wins} | {reached} | "
                   f"{r.bought} | {heap} | {r.seconds:.0f} | {checks} |")
    out.append("")
    out.append("## Days\n")
    out.append("Per day number, over every attempt of it in every run: wins / attempts; the "
               "mean earnings against the target; the clock's length and the time the day "
               "really took (until the last guest had gone and the tables were clear), in game "
               "seconds; the upgrades bought before the day, on average.\n")
    head = "| day | attempts | win rate | " + " | ".join(f"skill {s:g}" for s in skills)
    out.append(head + " | earned | target | earned / target | clock (s) | played (s) | "
               "upgrades |")
    out.append("|" + "---|" * (9 + len(skills)))
    by_day = {}
    for r in runs:
        for a in r.attempts:
            by_day.setdefault(a["day"], []).append((r.skill, a))
    for d in sorted(by_day):
        rows = [a for _, a in by_day[d]]
        wins = sum(a["win"] for a in rows)
        per_skill = []
        for s in skills:
            mine = [a for k, a in by_day[d] if k == s]
            per_skill.append(f"{sum(a['win'] for a in mine)}/{len(mine)}" if mine else "-")
        earned = mean([a["earned"] for a in rows])
        target = rows[0]["target"]
        out.append(f"| {d} | {len(rows)} | {wins / len(rows):.0%} | " + " | ".join(per_skill) +
                   f" | {earned:.0f} | {target} | {earned / target:.2f} | "
                   f"{mean([a['length'] for a in rows]):.0f} | "
                   f"{mean([a['played'] for a in rows]):.0f} | "
                   f"{mean([a['bought'] for a in rows]):.1f} |")
    problems = [f"- {r.name}: {p}" for r in runs for p in r.problems]
    out.append("")
    out.append("## Checks\n")
    out.append("\n".join(problems) if problems else
               "Every run ended with status 0 and no sanitizer report; the stored progress was "
               "whole and only moved on after every day, and matched the trace at the end; no "
               "heap grew from day to day.")
    return "\n".join(out) + "\n", problems


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--days", type=int, default=20, help="days each run plays (default 20)")
    p.add_argument("--seeds", type=int, default=3, help="seeds 1..N (default 3)")
    p.add_argument("--skills", default="0.4,0.7,1",
                   help="bot skills, comma-separated, 0 to 1 (default 0.4,0.7,1)")
    p.add_argument("--jobs", "-j", type=int, default=min(4, os.cpu_count() or 1),
                   help="runs at a time (default 4)")
    p.add_argument("--exe", help=f"the game program (default {runlib.DEFAULT_EXE})")
    p.add_argument("--out", help="write the report there instead of standard output")
    p.add_argument("--day-timeout", type=float, default=7200,
                   help="game seconds a day may take before the run counts as stuck")
    p.add_argument("--keep", help="keep every run's data folder, script and stderr there")
    args = p.parse_args()
    try:
        skills = [float(s) for s in args.skills.split(",")]
    except ValueError:
        p.error("--skills needs numbers such as 0.4,0.7,1")
    if args.days < 1 or args.seeds < 1 or args.jobs < 1 or any(not 0 <= s <= 1 for s in skills):
        p.error("--days, --seeds and --jobs need at least 1, skills lie in 0..1")
    args.exe = runlib.find_exe(args.exe)

    work = args.keep or tempfile.mkdtemp(prefix="rc-long-run-")
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(play, args.exe, seed, skill, args.days, args.day_timeout, work)
                   for skill in skills for seed in range(1, args.seeds + 1)]
        runs = [f.result() for f in futures]
    text, problems = report(runs, args, time.monotonic() - started)
    if args.out:
        with open(args.out, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    if problems:
        print(f"long-run: {len(problems)} problems; the runs are kept in {work}", file=sys.stderr)
        print("\n".join(problems), file=sys.stderr)
        return 1
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
