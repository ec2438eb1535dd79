#!/usr/bin/env python3
"""Plays the game headless over damaged content files and checks that it survives them.

Each case damages one file of a private copy of the built assets (a scene, a template, a text
table, the settings, an SVG picture, an Ogg sound) or the saved preferences, then plays a short
walk through every screen. A case fails when the program crashes (a signal, a sanitizer
report, a status other than 0, 2 or 3), runs past the time limit, or loses progress: the
saved day and total seeded before the run must still be there afterwards (for a damaged store,
its damaged bytes must be kept beside it instead).

    tools/fuzz-content.py [--exe PROGRAM] [--cases N] [--jobs J] [--seed S] [--out DIR]
                          [--kinds scene,template,text,settings,svg,ogg,prefs] [--timeout SEC]
                          [--frame-time S]

PROGRAM defaults to the ASan+UBSan build (build/asan/src/app/rollercafe, which ./test
builds). The report (a line per kind and the failures with their files) goes to standard
output; every failing case keeps its folder under DIR (default build/fuzz-content) with the
damaged file, the command and the program's output, so it can be replayed. Exit status 1 when
a case fails.
"""

import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
KINDS = ["scene", "template", "text", "settings", "svg", "ogg", "prefs"]
SEEDED_DAY, SEEDED_TOTAL = 11, 2000

# A walk through every screen, short in game time and coarse in frames: each step that cannot
# be carried out ends the run with status 3, which counts as surviving.
SCRIPT = [
    {"wait": 2},
    {"switch_scene": "Map"},
    {"wait": 3},
    {"switch_scene": "PlayGround"},
    {"wait": 4},
    {"switch_scene": "Catalog"},
    {"wait": 2},
    {"key": "Escape"},
    {"switch_scene": "StartMenu"},
    {"wait": 2},
    {"quit": True},
]

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer",
                   "AddressSanitizer:", "UndefinedBehaviorSanitizer")


def files_of(assets, kind):
    res = assets / "resources"
    if kind == "scene":
        return sorted((assets / "scenes").glob("*.json"))
    if kind == "template":
        return sorted(p for p in res.rglob("*.json")
                      if "LanguageText" not in p.parts and p.name != "ProjectSettings.json"
                      and "skeletons" not in p.parts)
    if kind == "text":
        return sorted((res / "LanguageText").glob("*.json"))
    if kind == "settings":
        return [res / "ProjectSettings.json"]
    if kind == "svg":
        return sorted(res.rglob("*.svg"))
    if kind == "ogg":
        return sorted(res.rglob("*.ogg"))
    return []


# ---------------------------------------------------------------------------------------------
# Damage

def damage_bytes(data, rng):
    data = bytearray(data)
    how = rng.choice(["flip", "truncate", "insert", "delete", "repeat", "zero"])
    if not data:
        return bytes(rng.randrange(256) for _ in range(rng.randrange(1, 64))), "random bytes"
    at = rng.randrange(len(data))
    if how == "flip":
        for _ in range(rng.randrange(1, 16)):
            i = rng.randrange(len(data))
            data[i] ^= 1 << rng.randrange(8)
    elif how == "truncate":
        del data[at:]
    elif how == "insert":
        data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 256)))
    elif how == "delete":
        del data[at:at + rng.randrange(1, 512)]
    elif how == "repeat":
        piece = data[at:at + rng.randrange(1, 256)]
        data[at:at] = piece * rng.randrange(2, 50)
    else:
        data[at:at + rng.randrange(1, 512)] = bytes(min(511, len(data) - at))
    return bytes(data), how


HOSTILE_VALUES = [None, True, -1, 0, 2147483647, -2147483648, 1e308, -1e308, 3.5, "", "x" * 100000,
                  "ch&aracter", [], {}, [[[[[]]]]], {"ref": 999999}, {"ref": -1}, {"ext": 5}]


def walk(node, path=()):
    yield path, node
    if isinstance(node, dict):
        for k, v in node.items():
            yield from walk(v, path + (k,))
    elif isinstance(node, list):
        for i, v in enumerate(node):
            yield from walk(v, path + (i,))


def set_at(root, path, value):
    node = root
    for p in path[:-1]:
        node = node[p]
    node[path[-1]] = value


def damage_json(text, rng):
    try:
        doc = json.loads(text)
    except ValueError:
        return None
    places = [p for p, _ in walk(doc) if p]
    if not places:
        return None
    how = rng.choice(["value", "value", "rename", "remove", "nest", "duplicate"])
    path = rng.choice(places)
    parent = doc
    for p in path[:-1]:
        parent = parent[p]
    if how == "value":
        set_at(doc, path, rng.choice(HOSTILE_VALUES))
    elif how == "rename" and isinstance(parent, dict):
        key = path[-1]
        i = rng.randrange(len(key) + 1)
        parent[key[:i] + "&" + key[i:]] = parent.pop(key)
    elif how == "remove":
        if isinstance(parent, dict):
            parent.pop(path[-1])
        else:
            parent.pop(path[-1])
    elif how == "nest":
        depth = rng.choice([10, 63, 64, 65, 1000, 100000])
        set_at(doc, path, "__NEST__")
    else:
        if isinstance(parent, list):
            parent.extend([parent[path[-1]]] * rng.randrange(2, 200))
        else:
            set_at(doc, path, rng.choice(HOSTILE_VALUES))
            how = "value"
    text = json.dumps(doc, ensure_ascii=rng.random() < 0.5)
    if how == "nest":
        # Written by hand: the encoder itself would refuse such depth.
        text = text.replace('"__NEST__"', "[" * depth + "0" + "]" * depth, 1)
        how += f" {depth}"
    return text.encode(), "json " + how


def damage_svg(data, rng):
    text = data.decode("utf-8", "replace")
    how = rng.choice(["size", "points", "elements", "bytes", "bytes", "attr"])
    if how == "size":
        big = rng.choice(["60000", "1e9", "-5", "0", "nan", "99999999999"])
        text = text.replace('width="', f'width="{big}" data-w="', 1)
        return text.encode(), "svg size " + big
    if how == "points":
        pts = " ".join(f"L{rng.randrange(100)} {rng.randrange(100)}"
                       for _ in range(rng.choice([1000, 30000, 100000])))
        return text.replace("</svg>", f'<path d="M0 0 {pts}"/></svg>').encode(), "svg points"
    if how == "elements":
        els = "<g>" * rng.choice([100, 5000, 20000]) + "</g>" * 10
        return text.replace("</svg>", els + "</svg>").encode(), "svg elements"
    if how == "attr":
        return text.replace("<", "<" + "x" * rng.randrange(1, 8), 1).encode(), "svg attr"
    return damage_bytes(data, rng)


def damage(kind, data, rng):
    if kind == "svg":
        return damage_svg(data, rng)
    if kind in ("scene", "template", "text", "settings") and rng.random() < 0.6:
        out = damage_json(data.decode("utf-8", "replace"), rng)
        if out:
            return out
    return damage_bytes(data, rng)


def seeded_prefs():
    entries = [("BANK_MONEY", 500), ("CURRENT_LEVEL", SEEDED_DAY), ("CurrentLanguage", 10),
               ("TOTAL_MONEY", SEEDED_TOTAL)]
    return json.dumps({"format": 1, "prefs": [{"key": k, "int": v} for k, v in entries]})


def stored_progress(data):
    """The day and total a store's text holds where they read well, by key."""
    try:
        doc = json.loads(data)
        found = {}
        for e in doc["prefs"]:
            v = e.get("int") if isinstance(e, dict) else None
            if isinstance(e, dict) and e.get("key") in ("CURRENT_LEVEL", "TOTAL_MONEY") \
                    and isinstance(v, int) and not isinstance(v, bool):
                found.setdefault(e["key"], v)
        return found
    except (ValueError, KeyError, TypeError, AttributeError):
        return {}


def lost_progress(before, prefs_file):
    try:
        after = stored_progress(prefs_file.read_bytes())
    except OSError:
        after = {}
    return [k for k, v in before.items() if after.get(k, -1) < v]


# ---------------------------------------------------------------------------------------------
# Running

class Worker:
    """A private copy of the assets, damaged one file at a time and mended after each case."""

    def __init__(self, pristine, base):
        self.assets = base / "assets"
        if not self.assets.exists():
            shutil.copytree(pristine, self.assets, symlinks=False)
        self.base = base


def run_case(case, worker, args, script_file):
    kind, rel, seed = case
    rng = random.Random(seed)
    work = worker.base / "case"
    shutil.rmtree(work, ignore_errors=True)
    data_dir = work / "data"
    data_dir.mkdir(parents=True)
    prefs = data_dir / "prefs.json"
    prefs.write_text(seeded_prefs())
    target = prefs if kind == "prefs" else worker.assets / rel
    original = target.read_bytes()
    damaged, how = damage(kind, original, rng)
    target.write_bytes(damaged)
    env = dict(os.environ, ROLLERCAFE_ASSETS=str(worker.assets), SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:"
                            + os.environ.get("ASAN_OPTIONS", ""),
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1",
               LSAN_OPTIONS=f"suppressions={ROOT / 'tests/lsan.supp'}")
    cmd = [args.exe, "--headless", "--script", str(script_file), "--trace", str(work / "trace.jsonl"),
           "--data-dir", str(data_dir), "--seed", str(seed % 1000), "--frame-time",
           str(args.frame_time)]
    started = time.monotonic()
    problem = None
    try:
        r = subprocess.run(cmd, env=env, capture_output=True, timeout=args.timeout)
        status, err = r.returncode, r.stderr.decode("utf-8", "replace")
        if status < 0:
            problem = f"signal {-status}"
        elif any(m in err for m in SANITIZER_MARKS):
            problem = "sanitizer report"
        elif status not in (0, 2, 3):
            problem = f"status {status}"
    except subprocess.TimeoutExpired as e:
        status, err = None, (e.stderr or b"").decode("utf-8", "replace")
        problem = f"hang past {args.timeout} s"
    seconds = time.monotonic() - started
    if not problem:
        if kind == "prefs":
            # What damage left readable must survive, unless the damaged store is kept beside.
            kept = any(p.read_bytes() == damaged for p in data_dir.iterdir()
                       if p.name.startswith("prefs.json.bad"))
            lost = lost_progress(stored_progress(damaged), prefs)
            if lost and not kept:
                problem = f"progress lost ({', '.join(lost)}) and the damaged store not kept"
        else:
            lost = lost_progress({"CURRENT_LEVEL": SEEDED_DAY, "TOTAL_MONEY": SEEDED_TOTAL}, prefs)
            if lost:
                problem = f"progress lost: {', '.join(lost)}"
    if problem:
        keep = Path(args.out) / f"{kind}-{seed}"
        shutil.rmtree(keep, ignore_errors=True)
        shutil.copytree(work, keep)
        (keep / ("damaged-" + target.name)).write_bytes(damaged)
        (keep / "case.txt").write_text(f"{kind} {rel} ({how}), seed {seed}\n{' '.join(cmd)}\n"
                                       f"status {status}\n\n{err[-20000:]}")
    if kind != "prefs":
        target.write_bytes(original)
    return kind, rel, how, status, seconds, problem


def played_sounds(args, pristine, out, script_file):
    clean = out / "clean"
    clean.mkdir()
    (clean / "data").mkdir()
    (clean / "data" / "prefs.json").write_text(seeded_prefs())
    env = dict(os.environ, ROLLERCAFE_ASSETS=str(pristine), SDL_AUDIODRIVER="dummy")
    r = subprocess.run([args.exe, "--headless", "--script", str(script_file), "--trace",
                        str(clean / "trace.jsonl"), "--data-dir", str(clean / "data"),
                        "--frame-time", "0.1"], env=env, capture_output=True, timeout=args.timeout)
    if r.returncode != 0:
        sys.exit(f"fuzz-content: the undamaged walk fails (status {r.returncode}):\n"
                 + r.stderr.decode("utf-8", "replace")[-4000:])
    names = set()
    for line in (clean / "trace.jsonl").read_text().splitlines():
        e = json.loads(line)
        if e.get("type") == "sound" and e.get("event") == "start":
            names.add(e.get("name"))
    shutil.rmtree(clean)
    return names


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--exe", default=str(ROOT / "build/asan/src/app/rollercafe"))
    p.add_argument("--assets", help="the built assets (default: beside the program's build)")
    p.add_argument("--cases", type=int, default=2000)
    p.add_argument("--jobs", type=int, default=4)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--timeout", type=float, default=60)
    p.add_argument("--kinds", default=",".join(KINDS))
    p.add_argument("--frame-time", type=float, default=0.05, help="game seconds a frame")
    p.add_argument("--out", default=str(ROOT / "build/fuzz-content"))
    args = p.parse_args()
    exe = Path(args.exe).resolve()
    if not exe.is_file():
        sys.exit(f"fuzz-content: no program at {exe} (./test builds build/asan)")
    args.exe = str(exe)
    build = exe.parents[2]
    pristine = Path(args.assets) if args.assets else build / "assets"
    kinds = [k for k in args.kinds.split(",") if k]
    out = Path(args.out)
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    script_file = out / "script.json"
    script_file.write_text(json.dumps(SCRIPT))

    rng = random.Random(args.seed)
    targets = {k: [f.relative_to(pristine) for f in files_of(pristine, k)] for k in kinds}
    # A sound is read only when it plays: damaged sounds are those the walk plays.
    played = played_sounds(args, pristine, out, script_file)
    if "ogg" in targets and played:
        targets["ogg"] = [f for f in targets["ogg"] if f.stem in played] or targets["ogg"]
    targets["prefs"] = [Path("prefs.json")] if "prefs" in kinds else []
    cases = []
    for i in range(args.cases):
        kind = kinds[i % len(kinds)]
        if not targets[kind]:
            continue
        cases.append((kind, rng.choice(targets[kind]), args.seed * 1000003 + i))

    workers = [Worker(pristine, out / f"worker-{j}") for j in range(args.jobs)]
    free = list(workers)
    lock = threading.Lock()
    results = []
    started = time.monotonic()

    def one(case):
        with lock:
            w = free.pop()
        try:
            r = run_case(case, w, args, script_file)
        finally:
            with lock:
                free.append(w)
        with lock:
            results.append(r)
            if len(results) % 100 == 0:
                print(f"  {len(results)} of {len(cases)} cases, "
                      f"{sum(1 for x in results if x[5])} failed", file=sys.stderr, flush=True)
        return r

    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        list(pool.map(one, cases))
    for w in workers:
        shutil.rmtree(w.base, ignore_errors=True)

    print(f"# Damaged content: {len(results)} cases in {time.monotonic() - started:.0f} s, "
          f"{args.jobs} at a time, seed {args.seed}\n")
    print("| kind | cases | status 0 | status 2 | status 3 | slowest (s) | failed |")
    print("|---|---|---|---|---|---|---|")
    for k in kinds:
        rs = [r for r in results if r[0] == k]
        if not rs:
            continue
        count = lambda s: sum(1 for r in rs if r[3] == s)
        print(f"| {k} | {len(rs)} | {count(0)} | {count(2)} | {count(3)} | "
              f"{max(r[4] for r in rs):.1f} | {sum(1 for r in rs if r[5])} |")
    failures = [r for r in results if r[5]]
    if failures:
        print("\nFailures (kept under " + str(out) + "):")
        for kind, rel, how, status, seconds, problem in failures:
            print(f"- {kind} {rel} ({how}): {problem}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
