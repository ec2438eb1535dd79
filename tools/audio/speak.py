#!/usr/bin/env python3
"""Speaks one voice line of a language file (see README.md) to Ogg Vorbis.

    speak.py voices/English.txt NAME OUT.ogg
    speak.py --names voices/English.txt      (the line names, one a line)

festival or espeak-ng speaks (the file's `engine`), sox trims, tunes and evens out the
level, oggenc encodes.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

COMMON_TOOLS = {"sox": "sox", "oggenc": "vorbis-tools"}
ENGINE_TOOLS = {"espeak-ng": {"espeak-ng": "espeak-ng"}, "festival": {"text2wave": "festival"}}
# The Debian package of each festival voice we know, for the message when one is missing.
FESTIVAL_VOICES = {
    "cmu_us_slt_arctic_hts": "festvox-us-slt-hts",
    "msu_ru_nsh_clunits": "festvox-ru",
    "kal_diphone": "festvox-kallpc16k",
}
FESTIVAL_VOICE_DIR = "/usr/share/festival/voices"
DEFAULTS = {"engine": "espeak-ng", "voice": "en-us+f3", "speed": "140", "pitch": "60",
            "tempo": "1.0", "shift": "0"}


def fail(message):
    sys.exit(f"tools/audio: {message}")


def read_lines(path):
    """The lines of a language file: {name: (text, settings)}. A setting holds for the lines
    below it, so one file can give a second character its own voice."""
    settings = dict(DEFAULTS)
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
                check_settings(f"{path}:{lineno}", settings)
                lines[name] = (text, dict(settings))
                continue
            key, _, value = line.partition(" ")
            value = value.split("#", 1)[0].strip()
            if key not in settings or not value:
                sys.exit(f"{path}:{lineno}: expected {', '.join(DEFAULTS)} or NAME = TEXT")
            settings[key] = value
    return lines


def check_settings(path, settings):
    if settings["engine"] not in ENGINE_TOOLS:
        sys.exit(f"{path}: engine is one of {', '.join(ENGINE_TOOLS)}")
    # The festival voice name becomes a Scheme call, so it is a plain identifier.
    if settings["engine"] == "festival" and not re.fullmatch(r"[a-z0-9_]+", settings["voice"]):
        sys.exit(f"{path}: a festival voice is a name like cmu_us_slt_arctic_hts")
    for key in ("speed", "pitch", "tempo", "shift"):
        try:
            float(settings[key])
        except ValueError:
            sys.exit(f"{path}: {key} is a number")
    if not 0.5 <= float(settings["tempo"]) <= 2.0:
        sys.exit(f"{path}: tempo is between 0.5 and 2")


def check_tools(settings):
    for tool, package in {**COMMON_TOOLS, **ENGINE_TOOLS[settings["engine"]]}.items():
        if not shutil.which(tool):
            fail(f"{tool} not found; install {package}")
    if settings["engine"] == "festival":
        voice = settings["voice"]
        found = os.path.isdir(FESTIVAL_VOICE_DIR) and any(
            os.path.isdir(os.path.join(FESTIVAL_VOICE_DIR, group, voice))
            for group in os.listdir(FESTIVAL_VOICE_DIR))
        if not found:
            fail(f"festival voice {voice} not found; install "
                 f"{FESTIVAL_VOICES.get(voice, 'the festvox package of ' + voice)}")


def synthesize(settings, text, spoken, tmp):
    run = lambda *cmd: subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
    if settings["engine"] == "espeak-ng":
        # "--" keeps a line that starts with a dash from being read as an option.
        run("espeak-ng", "-v", settings["voice"], "-s", settings["speed"], "-p", settings["pitch"],
            "-w", spoken, "--", text)
        return
    # The text goes in as a file, never into Scheme, so no line can run code.
    text_file = os.path.join(tmp, "line.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    run("text2wave", "-eval", f"(voice_{settings['voice']})", "-o", spoken, text_file)


def main(argv):
    if len(argv) == 3 and argv[1] == "--names":
        print("\n".join(read_lines(argv[2])))
        return
    if len(argv) != 4:
        sys.exit(__doc__)
    path, name, out = argv[1:]
    lines = read_lines(path)
    if name not in lines:
        sys.exit(f"{path}: no line {name}")
    text, settings = lines[name]
    check_tools(settings)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        spoken = os.path.join(tmp, "spoken.wav")
        even = os.path.join(tmp, "even.wav")
        synthesize(settings, text, spoken, tmp)
        tune = []
        if float(settings["shift"]):
            tune += ["pitch", settings["shift"]]
        if float(settings["tempo"]) != 1.0:
            tune += ["tempo", "-s", settings["tempo"]]
        # Trim the engine's silence at both ends (a short breath stays) and tune the voice;
        # then a touch of warmth, the level of the other sounds, no click at either end. Two
        # runs, because the fade needs the length that trimming has made.
        trimmed = os.path.join(tmp, "trimmed.wav")
        subprocess.run(["sox", spoken, trimmed,
                        "silence", "1", "0.02", "0.3%", "reverse", "silence", "1", "0.02", "0.3%",
                        "reverse", *tune], check=True)
        subprocess.run(["sox", trimmed, even, "bass", "+2", "treble", "-2", "gain", "-n", "-3",
                        "pad", "0.05", "0.1", "fade", "0.01", "-0", "0.03"], check=True)
        tmp_out = out + ".part"
        subprocess.run(["oggenc", "--quiet", "-q", "5", "-o", tmp_out, even], check=True)
        os.replace(tmp_out, out)


if __name__ == "__main__":
    main(sys.argv)
