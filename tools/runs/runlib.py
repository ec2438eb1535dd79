"""What the long-run and kill-run tools share: how the game is started headless with the bot,
how its trace is read, what the stored progress holds and which changes of it are allowed, and
what a sanitizer report looks like."""

import json
import os
import re
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_EXE = os.path.join(REPO, "build", "release", "src", "app", "rollercafe")

UPGRADES = ("TABLE", "CHAIR", "ROLLERS", "CHEFS", "ENTERTAINMENT", "DECORATIONS")
# A fresh installation has skates and a chef at level 1, everything else at 0.
UPGRADE_DEFAULTS = {"ROLLERS": 1, "CHEFS": 1}

# The trace events the tools read; every other line is skipped without being parsed.
_TYPE = re.compile(r'"type":"(\w+)"')
WANTED = {"day", "result", "heap", "catalog", "scene", "app"}

_SANITIZER = re.compile(
    r"ERROR: \w*Sanitizer|runtime error:|SUMMARY: \w*Sanitizer|WARNING: \w*Sanitizer")


def find_exe(path):
    exe = path or DEFAULT_EXE
    if not (os.path.isfile(exe) and os.access(exe, os.X_OK)):
        sys.exit(f"no game program at {exe}: build it (cmake -S . -B build/release "
                 "-DCMAKE_BUILD_TYPE=Release && cmake --build build/release --target rollercafe) "
                 "or name one with --exe")
    return exe


def bot_script(skill, days, day_timeout, heap=False):
    """The bot plays (and shops) for `days` days; with `heap`, the heap is traced at each day's
    end, the same moment of every day, so the figures compare."""
    steps = [{"autoplay": {"skill": skill, "shop": True}}]
    for _ in range(days):
        steps.append({"until": {"type": "day", "event": "over"}, "timeout": day_timeout})
        if heap:
            steps.append({"heap": True})
    # A few frames more: the day's end is saved in the frame after it.
    steps += [{"frames": 3}, {"quit": True}]
    return steps


def game_command(exe, script_path, data_dir, seed, trace="-"):
    return [exe, "--headless", "--script", script_path, "--trace", trace,
            "--data-dir", data_dir, "--seed", str(seed)]


def start_game(command, stderr_file):
    return subprocess.Popen(command, stdout=subprocess.PIPE, stderr=stderr_file, text=True,
                            errors="replace", bufsize=1 << 16)


def parse_event(line):
    """The event on a trace line when it is of a type the tools read, else None."""
    m = _TYPE.search(line, 0, 120)
    if not m or m.group(1) not in WANTED:
        return None
    try:
        return json.loads(line)
    except ValueError:
        return None  # a line cut short by a kill


def sanitizer_report(text):
    """The first line of a sanitizer's report in `text`, or None."""
    m = _SANITIZER.search(text)
    if not m:
        return None
    start = text.rfind("\n", 0, m.start()) + 1
    end = text.find("\n", m.end())
    return text[start:end if end >= 0 else len(text)]


class Progress:
    """The stored progress: day index, failures of that day, bank, total and upgrade levels."""

    def __init__(self, values=None):
        values = values or {}
        self.level = values.get("CURRENT_LEVEL", 0)
        self.failed = values.get("FAILED_TIMES_FOR_ROUND", 0)
        self.bank = values.get("BANK_MONEY", 0)
        self.total = values.get("TOTAL_MONEY", 0)
        self.upgrades = tuple(values.get(u + "_LEVEL", UPGRADE_DEFAULTS.get(u, 0))
                              for u in UPGRADES)

    @property
    def spent(self):
        return self.total - self.bank

    def __str__(self):
        ups = ",".join(f"{u[:2]}{n}" for u, n in zip(UPGRADES, self.upgrades))
        return (f"day index {self.level}, failures {self.failed}, bank {self.bank}, "
                f"total {self.total}, upgrades {ups}")


def read_progress(data_dir):
    """(Progress, None) from the data folder's prefs.json, (None, None) when there is none yet,
    or (None, why) when it is not whole, well-formed JSON of the store's shape or was set aside
    as unreadable."""
    path = os.path.join(data_dir, "prefs.json")
    if os.path.exists(path + ".bad"):
        return None, "the game found prefs.json unreadable and set it aside as prefs.json.bad"
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except FileNotFoundError:
        return None, None
    try:
        doc = json.loads(raw)
        values = {}
        for entry in doc["prefs"]:
            kind = next(k for k in ("int", "float", "string") if k in entry)
            values[entry["key"]] = entry[kind]
        if doc.get("format") != 1:
            raise ValueError("format is not 1")
    except (ValueError, KeyError, TypeError, StopIteration) as e:
        return None, f"prefs.json is not a whole store ({e}): {raw[:200]!r}"
    ints = ["CURRENT_LEVEL", "FAILED_TIMES_FOR_ROUND", "BANK_MONEY", "TOTAL_MONEY"]
    for key in ints + [u + "_LEVEL" for u in UPGRADES]:
        if key in values and (not isinstance(values[key], int) or values[key] < 0):
            return None, f"prefs.json holds {key} = {values[key]!r}"
    return Progress(values), None


def progress_problems(before, after):
    """What is wrong with the stored progress going from `before` to `after`: it only moves on.
    The day index, the total and the upgrade levels never fall; the bank falls only by
    purchases (the spent sum, total minus bank, grows only with an upgrade level); a day
    index moves on only with earnings; failures of the same day only count up."""
    problems = []
    if after.level < before.level:
        problems.append("the day index went back")
    if after.total < before.total:
        problems.append("the total went back")
    if any(a < b for a, b in zip(after.upgrades, before.upgrades)):
        problems.append("an upgrade level went back")
    if after.spent < before.spent:
        problems.append("the bank grew by more than the earnings")
    if after.spent > before.spent and sum(after.upgrades) <= sum(before.upgrades):
        problems.append("the bank fell with no upgrade bought")
    if after.level > before.level and after.total <= before.total:
        problems.append("a day was won without earnings")
    if after.level == before.level and after.failed < before.failed:
        problems.append("the failures of the same day went back")
    if after.bank < 0 or after.spent < 0:
        problems.append("the bank is negative or above the total")
    return [f"{p} ({before} -> {after})" for p in problems]
