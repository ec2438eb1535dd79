#!/usr/bin/env python3
"""Speaks one voice line of a language file (see README.md) to Ogg Vorbis.

    speak.py voices/English.txt NAME OUT.ogg
    speak.py --all voices/English.txt OUTDIR (every line, to OUTDIR/NAME.ogg)
    speak.py --names voices/English.txt      (the line names, one a line)

festival, pico, RHVoice, Open JTalk or espeak-ng speaks (the file's `engine`), reading the
text as the language's pronunciation table (pronunciation/LANGUAGE.txt) spells it; sox trims,
tunes and evens out the level, oggenc encodes.
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

COMMON_TOOLS = {"sox": "sox", "oggenc": "vorbis-tools"}
ENGINE_TOOLS = {
    "espeak-ng": {"espeak-ng": "espeak-ng"},
    "festival": {"festival": "festival"},
    "pico": {"pico2wave": "libttspico-utils"},
    "rhvoice": {"RHVoice-test": "rhvoice"},
    "openjtalk": {"open_jtalk": "open-jtalk"},
}
# The voices of the other engines: where their data lives, and the package that brings it.
PICO_LANGS = {"es-ES", "fr-FR", "de-DE", "it-IT", "en-US", "en-GB"}
PICO_DIR = "/usr/share/pico/lang"
RHVOICE_DIR = "/usr/share/RHVoice/voices"
RHVOICE_VOICES = {"Leticia-F123": "rhvoice-brazilian-portuguese"}
HTS_VOICE_DIR = "/usr/share/hts-voice"
HTS_VOICES = {"nitech_jp_atr503_m001": "hts-voice-nitech-jp-atr503-m001"}
JTALK_DICT = "/var/lib/mecab/dic/open-jtalk/naist-jdic"
# m001 is a man's voice; a raised all-pass constant and pitch make it young and kind.
JTALK_TUNING = ["-fm", "4", "-a", "0.60"]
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
    if settings["engine"] == "pico" and settings["voice"] not in PICO_LANGS:
        sys.exit(f"{path}: a pico voice is one of {', '.join(sorted(PICO_LANGS))}")
    if settings["engine"] in ("rhvoice", "openjtalk") and not re.fullmatch(r"[A-Za-z0-9_-]+",
                                                                        settings["voice"]):
        sys.exit(f"{path}: a voice is a name like Leticia-F123")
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
    voice = settings["voice"]
    if settings["engine"] == "pico" and not os.path.isdir(PICO_DIR):
        fail("pico's voices not found; install libttspico-data")
    if settings["engine"] == "rhvoice" and not os.path.isdir(os.path.join(RHVOICE_DIR, voice)):
        fail(f"RHVoice voice {voice} not found; install "
             f"{RHVOICE_VOICES.get(voice, 'the rhvoice package of ' + voice)}")
    if settings["engine"] == "openjtalk":
        if not hts_voice(voice):
            fail(f"HTS voice {voice} not found; install "
                 f"{HTS_VOICES.get(voice, 'the hts-voice package of ' + voice)}")
        if not os.path.isdir(JTALK_DICT):
            fail("Open JTalk's dictionary not found; install open-jtalk-mecab-naist-jdic")


def hts_voice(name):
    """The .htsvoice file of a voice name, or None."""
    if os.path.isdir(HTS_VOICE_DIR):
        for group in sorted(os.listdir(HTS_VOICE_DIR)):
            path = os.path.join(HTS_VOICE_DIR, group, name + ".htsvoice")
            if os.path.isfile(path):
                return path
    return None


def read_pronunciation(voices_path):
    """The language's spellings for the engine, [(written, spoken)], longest first so that
    "Roller Cafe" wins over "Cafe". The table sits in pronunciation/ beside voices/."""
    stem = os.path.splitext(os.path.basename(voices_path))[0]
    path = os.path.join(os.path.dirname(os.path.abspath(voices_path)), os.pardir,
                        "pronunciation", stem + ".txt")
    pairs = []
    if os.path.isfile(path):
        with open(path, encoding="utf-8") as f:
            for lineno, raw in enumerate(f, 1):
                line = raw.split("#", 1)[0].strip()
                if not line:
                    continue
                written, eq, spoken = (part.strip() for part in line.partition("="))
                if not eq or not written or not spoken:
                    sys.exit(f"{path}:{lineno}: a line is WRITTEN = SPOKEN")
                pairs.append((written, spoken))
    return sorted(pairs, key=lambda p: -len(p[0]))


def spell(text, pronunciation):
    """The text as the engine should read it. Written forms match whole words only, and one
    replacement is never rewritten by a shorter one."""
    if not pronunciation:
        return text
    alternatives = "|".join(re.escape(w) for w, _ in pronunciation)
    spoken = dict(pronunciation)
    return re.sub(rf"(?<!\w)(?:{alternatives})(?!\w)", lambda m: spoken[m.group(0)], text)


def run(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


# Speaks each text file to one wave per sentence: festival hands every utterance to the hook,
# which saves it as PREFIX-N.wav (N counting from 1). One festival run speaks many lines.
FESTIVAL_BATCH = """
(define (rc_save_piece utt)
  (set! rc_piece (+ rc_piece 1))
  (utt.save.wave utt (string-append rc_prefix "-" rc_piece ".wav") 'riff))
(set! tts_hooks (list utt.synth rc_save_piece))
(define (rc_speak text_file prefix)
  (set! rc_piece 0)
  (set! rc_prefix prefix)
  (tts_file text_file (tts_find_text_mode text_file auto-text-mode-alist)))
"""


def speak_festival(voice, jobs, tmp):
    """jobs: [(text, stem)]; returns {stem: [wave files of its sentences, in order]}."""
    calls = [f"(voice_{voice})", FESTIVAL_BATCH]
    for text, stem in jobs:
        # The text goes in as a file, never into Scheme, so no line can run code; the stems
        # are our own temporary paths.
        with open(stem + ".txt", "w", encoding="utf-8") as f:
            f.write(text + "\n")
        calls.append(f'(rc_speak "{stem}.txt" "{stem}")')
    script = os.path.join(tmp, f"speak-{voice}.scm")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(calls) + "\n")
    run("festival", "-b", script)
    pieces = {}
    for _, stem in jobs:
        pieces[stem] = []
        while os.path.exists(f"{stem}-{len(pieces[stem]) + 1}.wav"):
            pieces[stem].append(f"{stem}-{len(pieces[stem]) + 1}.wav")
        if not pieces[stem]:
            fail(f"festival spoke nothing for {stem}")
    return pieces


def speak_espeak(settings, text, stem):
    # "--" keeps a line that starts with a dash from being read as an option.
    run("espeak-ng", "-v", settings["voice"], "-s", settings["speed"], "-p", settings["pitch"],
        "-w", stem + ".wav", "--", text)
    return [stem + ".wav"]


def speak_pico(settings, text, stem):
    run("pico2wave", "-l", settings["voice"], "-w", stem + ".wav", "--", text)
    return [stem + ".wav"]


def speak_rhvoice(settings, text, stem):
    # The text goes in on standard input, so nothing in it is read as an option.
    subprocess.run(["RHVoice-test", "-p", settings["voice"], "-o", stem + ".wav"],
                   input=text.encode("utf-8"), check=True, stdout=subprocess.DEVNULL)
    return [stem + ".wav"]


def speak_openjtalk(settings, text, stem):
    # The spaces that part a child's kana text into words are for the eye, not the ear.
    with open(stem + ".txt", "w", encoding="utf-8") as f:
        f.write(re.sub(r"[ \u3000]+", "", text) + "\n")
    run("open_jtalk", "-x", JTALK_DICT, "-m", hts_voice(settings["voice"]), *JTALK_TUNING,
        "-ow", stem + ".wav", stem + ".txt")
    return [stem + ".wav"]


SPEAK_ONE = {"espeak-ng": speak_espeak, "pico": speak_pico, "rhvoice": speak_rhvoice,
             "openjtalk": speak_openjtalk}


def finish(pieces, settings, out, stem):
    """The spoken pieces of one line, made ready to play, encoded to out."""
    tune = []
    if float(settings["shift"]):
        tune += ["pitch", settings["shift"]]
    if float(settings["tempo"]) != 1.0:
        tune += ["tempo", "-s", settings["tempo"]]
    # Join the sentences, trim the engine's silence at both ends (a short breath stays) and
    # tune the voice; then a touch of warmth, the level of the other sounds, no click at
    # either end. Two runs, because the fade needs the length that trimming has made; -R
    # seeds the dither, so the same text gives the same file.
    trimmed, even = stem + "-trimmed.wav", stem + "-even.wav"
    run("sox", "-R", *pieces, trimmed, "silence", "1", "0.02", "0.3%", "reverse",
        "silence", "1", "0.02", "0.3%", "reverse", *tune)
    run("sox", "-R", trimmed, even, "bass", "+2", "treble", "-2", "gain", "-n", "-3",
        "pad", "0.05", "0.1", "fade", "0.01", "-0", "0.03")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp_out = out + ".part"
    # A fixed stream serial keeps the file the same from build to build.
    run("oggenc", "--quiet", "-q", "5", "--serial", "1", "-o", tmp_out, even)
    os.replace(tmp_out, out)


def render(lines, outputs, pronunciation=()):
    """Speaks {name: out path} of the lines: festival once per voice, the rest in parallel."""
    for name in outputs:
        check_tools(lines[name][1])
    with tempfile.TemporaryDirectory() as tmp:
        stems = {name: os.path.join(tmp, str(i)) for i, name in enumerate(outputs)}
        pieces = {}
        by_voice = {}
        one_by_one = []
        for name in outputs:
            text, settings = lines[name]
            # A no-break space keeps "!" on its line in French; the engines want a plain one.
            text = spell(text.replace("\u00a0", " "), pronunciation)
            if settings["engine"] == "festival":
                by_voice.setdefault(settings["voice"], []).append((text, stems[name]))
            else:
                one_by_one.append((SPEAK_ONE[settings["engine"]], settings, text, stems[name]))
        for voice, jobs in by_voice.items():
            pieces.update(speak_festival(voice, jobs, tmp))
        # The build runs the languages side by side, so each keeps to two jobs.
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            for stem, done in [(job[3], pool.submit(*job)) for job in one_by_one]:
                pieces[stem] = done.result()
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            done = [pool.submit(finish, pieces[stems[name]], lines[name][1], out, stems[name])
                    for name, out in outputs.items()]
            for future in done:
                future.result()


def main(argv):
    if len(argv) == 3 and argv[1] == "--names":
        print("\n".join(read_lines(argv[2])))
        return
    if len(argv) == 4 and argv[1] == "--all":
        lines = read_lines(argv[2])
        render(lines, {name: os.path.join(argv[3], name + ".ogg") for name in lines},
               read_pronunciation(argv[2]))
        # A renamed or dropped line leaves no old clip behind for the game to load.
        for old in os.listdir(argv[3]):
            if old.endswith(".ogg") and old[:-4] not in lines:
                os.remove(os.path.join(argv[3], old))
        return
    if len(argv) != 4:
        sys.exit(__doc__)
    path, name, out = argv[1:]
    lines = read_lines(path)
    if name not in lines:
        sys.exit(f"{path}: no line {name}")
    render(lines, {name: out}, read_pronunciation(path))


if __name__ == "__main__":
    main(sys.argv)
