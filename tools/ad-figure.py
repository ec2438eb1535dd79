#!/usr/bin/env python3
"""Plays N days headless with the bot as an android phone whose mediation stand-in fills every
request, and counts what the bot saw of ads: interstitials, seconds of full-screen ads per hour
of play, and taps that landed on the banner.

    tools/ad-figure.py --exe build/release/src/app/rollercafe --days 30 [--seed 1]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "runs"))
import runlib  # noqa: E402


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--exe", default="build/release/src/app/rollercafe")
    p.add_argument("--days", type=int, default=30)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--skill", type=float, default=0.7)
    args = p.parse_args()
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "script.json")
        with open(script, "w") as f:
            json.dump(runlib.bot_script(args.skill, args.days, 900), f)
        trace = os.path.join(work, "trace.jsonl")
        command = runlib.game_command(args.exe, script, os.path.join(work, "data"), args.seed,
                                      trace) + ["--platform", "android"]
        status = subprocess.run(command, stdout=subprocess.DEVNULL).returncode
        shown = 0
        ad_seconds = 0.0
        opened_at = None
        banner_taps = 0
        errors = 0
        end = 0.0
        with open(trace) as f:
            for line in f:
                e = json.loads(line)
                end = max(end, e.get("t", 0))
                kind = e.get("type")
                if kind == "ads" and e.get("kind") != "banner":
                    if e["event"] == "shown":
                        shown += e["kind"] == "interstitial"
                        opened_at = e["t"]
                    elif e["event"] in ("closed", "failed") and opened_at is not None:
                        ad_seconds += e["t"] - opened_at
                        opened_at = None
                elif kind == "log":
                    banner_taps += "Test ad banner tapped" in e.get("text", "")
                    errors += e.get("level") == "error" and "ADS" in e.get("text", "")
    hours = end / 3600 if end else 1
    print(f"| days | play time | interstitials | ad seconds | ad seconds per hour | banner taps "
          f"| ad errors | status |")
    print("|---|---|---|---|---|---|---|---|")
    print(f"| {args.days} | {end / 60:.1f} min | {shown} | {ad_seconds:.1f} | "
          f"{ad_seconds / hours:.1f} | {banner_taps} | {errors} | {status} |")
    return 0 if status == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
