#!/usr/bin/env python3
"""Renders a sound recipe (see README.md) to Ogg Vorbis.

    synth.py RECIPE.txt OUT.ogg

Pure Python 3 and oggenc: the same recipe always gives the same samples.
"""
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

NOTE_OFFSETS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
WAVES = ("sine", "triangle", "soft", "bell", "marimba", "pluck", "noise")


class RecipeError(Exception):
    pass


def pitch(text):
    """A frequency in Hz from "440", "A4", "C#5" or "Bb3"."""
    m = re.fullmatch(r"([A-Ga-g])([#b]?)(-?\d)", text)
    if m:
        semis = NOTE_OFFSETS[m.group(1).upper()] + (m.group(2) == "#") - (m.group(2) == "b")
        semis += (int(m.group(3)) - 4) * 12
        return 440.0 * 2 ** (semis / 12)
    try:
        value = float(text)
    except ValueError:
        raise RecipeError(f"not a pitch: {text}")
    if value <= 0:
        raise RecipeError(f"not a pitch: {text}")
    return value


def number(params, key, default):
    if key not in params:
        return default
    try:
        return float(params[key])
    except ValueError:
        raise RecipeError(f"{key}={params[key]} is not a number")


class Song:
    def __init__(self):
        self.rate = 44100
        self.length = None
        self.tempo = None
        self.peak = 0.5
        self.loop = False
        self.lowpass = None
        self.echo = None
        self.notes = []  # (wave, start s, dur s, f0, f1, params)
        self.rng = random.Random(1)

    def seconds(self, value):
        return value * 60.0 / self.tempo if self.tempo else value


def parse_params(tokens):
    params = {}
    for tok in tokens:
        if "=" not in tok:
            raise RecipeError(f"expected key=value, got {tok}")
        k, v = tok.split("=", 1)
        params[k] = v
    return params


def parse(text):
    song = Song()
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        try:
            parse_line(song, line)
        except RecipeError as e:
            raise RecipeError(f"line {lineno}: {e}")
    if song.length is None:
        raise RecipeError("no length")
    return song


def parse_line(song, line):
    word, _, rest = line.partition(" ")
    args = rest.split()
    if word == "rate":
        song.rate = int(args[0])
    elif word == "tempo":
        song.tempo = float(args[0])
    elif word == "length":
        song.length = float(args[0])
    elif word == "peak":
        song.peak = float(args[0])
    elif word == "loop":
        song.loop = args[0] in ("on", "yes", "true")
    elif word == "lowpass":
        song.lowpass = float(args[0])
    elif word == "echo":
        song.echo = (float(args[0]), float(args[1]))
    elif word == "note":
        if len(args) < 2 or args[0] not in WAVES:
            raise RecipeError("note WAVE PITCH key=value...")
        params = parse_params(args[2:])
        add_note(song, args[0], args[1], number(params, "at", 0), number(params, "dur", 0.1),
                 params)
    elif word == "melody":
        head, sep, tail = rest.partition(":")
        hargs = head.split()
        if not sep or not hargs or hargs[0] not in WAVES:
            raise RecipeError("melody WAVE key=value... : NOTES")
        params = parse_params(hargs[1:])
        at, step = number(params, "at", 0), number(params, "step", 0.5)
        times = int(number(params, "times", 1))
        tokens = tail.split()
        span = sum(step * token_beats(tok) for tok in tokens)
        for rep in range(times):
            t = at + rep * span
            for tok in tokens:
                beats = token_beats(tok)
                name = tok.split(":")[0]
                if name != "-":
                    for p in name.split("+"):
                        add_note(song, hargs[0], p, t, step * beats * number(params, "legato", 0.9),
                                 params)
                t += step * beats
    else:
        raise RecipeError(f"unknown word {word}")


def token_beats(tok):
    if ":" in tok:
        return float(tok.split(":")[1])
    return 1.0


def add_note(song, wave_name, pitch_text, at, dur, params):
    f0 = pitch(pitch_text)
    f1 = pitch(params["to"]) if "to" in params else f0
    song.notes.append((wave_name, song.seconds(at), song.seconds(dur), f0, f1, params))


def envelope(n_gate, n_total, rate, attack, decay, sustain, release):
    """Per-sample levels: attack, decay to the sustain level while held, then a soft release.
    Exponential segments step by a constant factor, which keeps rendering fast."""
    levels = [0.0] * n_total
    n_attack = min(int(attack * rate), n_gate)
    for i in range(n_attack):
        levels[i] = (i / (attack * rate)) ** 2
    over = 1.0
    k_decay = math.exp(-1 / (decay * rate)) if decay > 0 else 0.0
    for i in range(n_attack, n_gate):
        levels[i] = sustain + (1 - sustain) * over
        over *= k_decay
    level = levels[n_gate - 1] if n_gate > 0 else 0.0
    k_release = math.exp(-5 / (release * rate)) if release > 0 else 0.0
    for i in range(n_gate, n_total):
        level *= k_release
        levels[i] = level
    return levels


def render_note(song, out, note):
    wave_name, start, dur, f0, f1, params = note
    rate = song.rate
    gain = number(params, "gain", 0.3)
    attack = number(params, "attack", 0.005)
    decay = number(params, "decay", 0.2)
    sustain = number(params, "sustain", 0.7)
    release = number(params, "release", 0.1)
    cutoff = number(params, "cutoff", 4000)
    cutoff_to = number(params, "cutoff_to", cutoff)
    highpass = number(params, "highpass", 0)
    vib_rate, vib_cents = 0.0, 0.0
    if "vibrato" in params:
        a, _, b = params["vibrato"].partition(":")
        vib_rate, vib_cents = float(a), float(b or 0)
    first = int(start * rate)
    n_gate = max(1, int(dur * rate))
    n = min(n_gate + int(release * rate), len(out) - first)
    if n <= 0:
        return
    env = envelope(n_gate, n, rate, attack, decay, sustain, release)
    two_pi = 2 * math.pi
    # Frequency per sample: a glide from f0 to f1 over the note, and vibrato.
    glide = (f1 / f0) ** (1 / n_gate) if f1 != f0 else 1.0
    phase, f, lp = 0.0, f0, 0.0
    rng = song.rng
    sin, exp = math.sin, math.exp
    if wave_name == "noise":
        c, c_step = cutoff, (cutoff_to / cutoff) ** (1 / n_gate)
        # A one-pole high-pass after the low-pass leaves a band: hiss for shakers and hats.
        a_hp = exp(-two_pi * highpass / rate) if highpass > 0 else 0.0
        hp, prev = 0.0, 0.0
        for i in range(n):
            k = 1 - exp(-two_pi * c / rate)
            lp += k * (rng.uniform(-1, 1) - lp)
            if i < n_gate:
                c *= c_step
            s = lp
            if a_hp:
                hp = a_hp * (hp + lp - prev)
                prev = lp
                s = hp * 2
            out[first + i] += gain * env[i] * s * 2.5
        return
    # Partials: (frequency ratio, level, decay per second), normalised to a peak near 1.
    partials = {
        "sine": [(1, 1, 0)],
        "bell": [(1, 1, 0), (2.76, 0.45, 7), (5.4, 0.2, 12)],
        "marimba": [(1, 1, 5), (4, 0.35, 30)],
        "pluck": [(1, 1, 4), (2, 0.5, 14), (3, 0.25, 22)],
    }.get(wave_name)
    if partials:
        norm = sum(p[1] for p in partials)
        levels = [p[1] / norm for p in partials]
        steps = [exp(-p[2] / rate) for p in partials]
        ratios = [p[0] for p in partials]
    for i in range(n):
        fi = f
        if vib_cents:
            fi *= 2 ** (vib_cents / 1200 * sin(two_pi * vib_rate * i / rate))
        phase += fi / rate
        if i < n_gate:
            f *= glide
        if partials:
            s = 0.0
            for j in range(len(ratios)):
                s += levels[j] * sin(two_pi * ratios[j] * phase)
                levels[j] *= steps[j]
        elif wave_name == "triangle":
            s = 4 * abs(phase % 1.0 - 0.5) - 1
        else:  # soft: a rounded square
            s = math.tanh(2.5 * sin(two_pi * phase)) / math.tanh(2.5)
        out[first + i] += gain * env[i] * s


def render(song):
    length = int(round(song.seconds(song.length) * song.rate))
    tail = int(3 * song.rate)  # room for releases and echoes past the end
    out = [0.0] * (length + tail)
    for note in song.notes:
        if int(note[1] * song.rate) < length + tail:
            render_note(song, out, note)
    if song.echo:
        d = int(song.seconds(song.echo[0]) * song.rate)
        fb = song.echo[1]
        if d > 0:
            for i in range(d, len(out)):
                out[i] += out[i - d] * fb
    if song.lowpass:
        k = 1 - math.exp(-2 * math.pi * song.lowpass / song.rate)
        y = 0.0
        for i in range(len(out)):
            y += k * (out[i] - y)
            out[i] = y
    if song.loop:
        # What rings past the loop's end is heard again at its start, so the seam is seamless.
        for i in range(length, len(out)):
            out[i % length] += out[i]
        out = out[:length]
    else:
        end = len(out)
        while end > length and abs(out[end - 1]) < 1e-4:
            end -= 1
        out = out[:end]
        fade = min(len(out), int(0.005 * song.rate))  # no click at the very end
        for i in range(fade):
            out[len(out) - 1 - i] *= i / fade
    peak = max((abs(v) for v in out), default=0.0)
    if peak <= 0:
        raise RecipeError("the recipe renders silence")
    scale = song.peak / peak
    return [v * scale for v in out]


def write_wav(path, samples, rate):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
                               for v in samples))


def encode(wav_path, ogg_path):
    if not shutil.which("oggenc"):
        sys.exit("tools/audio: oggenc not found; install vorbis-tools")
    os.makedirs(os.path.dirname(os.path.abspath(ogg_path)), exist_ok=True)
    tmp = ogg_path + ".part"
    subprocess.run(["oggenc", "--quiet", "-q", "5", "-o", tmp, wav_path], check=True)
    os.replace(tmp, ogg_path)


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    recipe, out = argv[1], argv[2]
    try:
        with open(recipe, encoding="utf-8") as f:
            song = parse(f.read())
        samples = render(song)
    except (RecipeError, OSError, ValueError, IndexError) as e:
        sys.exit(f"{recipe}: {e}")
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "render.wav")
        write_wav(wav_path, samples, song.rate)
        encode(wav_path, out)


if __name__ == "__main__":
    main(sys.argv)
