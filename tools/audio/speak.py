#!/usr/bin/env python3
"""Speaks one voice line of a language file (see README.md) to Ogg Vorbis.

    speak.py voices/English.txt NAME OUT.ogg
    speak.py --names voices/English.txt      (the line names, one a line)

espeak-ng speaks, sox evens out the level, oggenc encodes.
"""
import os
import shutil
import subprocess
import sys
import tempfile

TOOLS = {"espeak-ng": "espeak-ng", "sox": "sox", "oggenc": "vorbis-tools"}


def read_lines(path):
    """The settings (voice, speed, pitch) and the lines {name: text} of a language file."""
    settings = {"voice": "en-us+f3", "speed": "140", "pitch": "60"}
    lines = {}
    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if "=" in line:
                name, text = (part.strip() for part in line.split("=", 1))
                if not name or not text or "/" in name or name.startswith("."):
                    sys.exit(f"{path}:{lineno}: a line is NAME = TEXT")
                if name in lines:
                    sys.exit(f"{path}:{lineno}: {name} is already spoken above")
                lines[name] = text
                continue
            key, _, value = line.partition(" ")
            if key not in settings or not value.strip():
                sys.exit(f"{path}:{lineno}: expected voice, speed, pitch or NAME = TEXT")
            settings[key] = value.strip()
    return settings, lines


def main(argv):
    if len(argv) == 3 and argv[1] == "--names":
        print("\n".join(read_lines(argv[2])[1]))
        return
    if len(argv) != 4:
        sys.exit(__doc__)
    path, name, out = argv[1:]
    for tool, package in TOOLS.items():
        if not shutil.which(tool):
            sys.exit(f"tools/audio: {tool} not found; install {package}")
    settings, lines = read_lines(path)
    if name not in lines:
        sys.exit(f"{path}: no line {name}")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        spoken = os.path.join(tmp, "spoken.wav")
        even = os.path.join(tmp, "even.wav")
        run = lambda *cmd: subprocess.run(cmd, check=True)
        # "--" keeps a line that starts with a dash from being read as an option.
        run("espeak-ng", "-v", settings["voice"], "-s", settings["speed"], "-p", settings["pitch"],
            "-w", spoken, "--", lines[name])
        # A touch of warmth, the level of the other sounds, no click at either end.
        run("sox", spoken, even, "bass", "+2", "treble", "-2", "gain", "-n", "-3",
            "fade", "0.01", "-0", "0.03")
        tmp_out = out + ".part"
        run("oggenc", "--quiet", "-q", "5", "-o", tmp_out, even)
        os.replace(tmp_out, out)


if __name__ == "__main__":
    main(sys.argv)
