#!/usr/bin/env python3
"""Every offered language has every text and every voice line, and each line is a sound a child
can hear: the text tables against the English one, the voice files against the tables, and the
built clips against the English clips.

    languages_test.py SOURCE_DIR ASSETS_DIR
"""
import array
import json
import os
import re
import subprocess
import sys
import unittest

SOURCE = ASSETS = ""
FULL_SCALE = 32768


def source(*parts):
    return os.path.join(SOURCE, *parts)


def offered():
    with open(source("assets", "resources", "ProjectSettings.json"), encoding="utf-8") as f:
        return json.load(f)["available_languages"]


def table(language):
    path = source("assets", "resources", "LanguageText", f"Text{language.lower()}.json")
    with open(path, encoding="utf-8") as f:
        entries = json.load(f)["data"]
    return [(e["key"], e["text"]) for e in entries]


def voice_lines(language):
    """{name: text} of tools/audio/voices/LANGUAGE.txt (settings and comments skipped)."""
    lines = {}
    with open(source("tools", "audio", "voices", f"{language}.txt"), encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if line and not line.startswith("#") and "=" in line:
                name, text = (part.strip() for part in line.split("=", 1))
                lines[name] = text
    return lines


class Clip:
    def __init__(self, path):
        self.rate = int(subprocess.run(["soxi", "-r", path], capture_output=True, text=True,
                                       check=True).stdout)
        raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1",
                              "-"], capture_output=True, check=True).stdout
        self.pcm = array.array("h")
        self.pcm.frombytes(raw)
        self.seconds = len(self.pcm) / self.rate

    def peak(self, samples=None):
        return max((abs(v) for v in (samples if samples is not None else self.pcm)), default=0)

    def ends(self):
        n = self.rate // 100  # 10 ms at each end
        return self.peak(self.pcm[:n]), self.peak(self.pcm[-n:])


def clip(language, name):
    return Clip(os.path.join(ASSETS, "resources", "Sounds", "MultiLanguage", language,
                             name + ".ogg"))


class TextTables(unittest.TestCase):
    def test_the_eight_languages_are_offered_in_order(self):
        self.assertEqual(offered(), ["English", "Russian", "Spanish", "French", "German",
                                     "Italian", "Portuguese", "Japanese"])

    def test_every_table_has_exactly_the_english_keys_each_once_with_a_text(self):
        english = table("English")
        english_keys = [k for k, _ in english]
        for language in offered():
            with self.subTest(language=language):
                entries = table(language)
                keys = [k for k, _ in entries]
                self.assertEqual(len(keys), len(set(keys)), "a key twice")
                self.assertEqual(sorted(set(english_keys) - set(keys)), [], "missing keys")
                self.assertEqual(sorted(set(keys) - set(english_keys)), [], "keys English lacks")
                for key, text in entries:
                    self.assertTrue(text.strip(), f"{key} is empty")

    def test_placeholders_of_the_english_text_stay(self):
        english = dict(table("English"))
        for language in offered():
            for key, text in table(language):
                for placeholder in re.findall(r"\{\d+\}", english[key]):
                    self.assertIn(placeholder, text, f"{language} {key}")

    def test_the_rating_prompt_has_a_line_per_language(self):
        with open(source("assets", "resources", "RateMeModuleRes", "RateMeText.txt"),
                  encoding="utf-8") as f:
            prompts = dict(line.rstrip("\n").split(":", 1) for line in f if ":" in line)
        for language in offered():
            self.assertEqual(prompts.get(language), dict(table(language))["voice_rateme"],
                             language)


class VoiceLines(unittest.TestCase):
    def test_every_language_speaks_the_english_lines_and_shows_what_it_says(self):
        english = voice_lines("English")
        for language in offered():
            with self.subTest(language=language):
                lines = voice_lines(language)
                self.assertEqual(sorted(lines), sorted(english))
                texts = dict(table(language))
                for name, text in lines.items():
                    # The caption a screen shows is the sentence the voice says.
                    if "voice_" + name in texts:
                        self.assertEqual(texts["voice_" + name], text, name)
                    if language != "English":
                        self.assertNotEqual(text, english[name], f"{name} left in English")

    def test_every_clip_is_audible_unclipped_with_silent_ends_and_near_the_english_length(self):
        english = {name: clip("English", name) for name in voice_lines("English")}
        for language in offered():
            for name in voice_lines(language):
                with self.subTest(language=language, line=name):
                    c = english[name] if language == "English" else clip(language, name)
                    self.assertGreater(c.seconds, 0.3)
                    self.assertLessEqual(c.seconds, 3 * english[name].seconds)
                    self.assertLess(c.seconds, 6.0)  # the next step waits for the line
                    self.assertGreater(c.peak(), FULL_SCALE // 8)  # heard over the music
                    self.assertLess(c.peak(), 32000)
                    start, end = c.ends()
                    self.assertLess(start, FULL_SCALE // 50)
                    self.assertLess(end, FULL_SCALE // 50)
                    if language != "English":
                        # Not the English clip under another name.
                        self.assertFalse(c.rate == english[name].rate
                                         and c.pcm == english[name].pcm, "the English clip")

    def test_the_rating_dialogue_finds_its_prompt_in_each_language(self):
        for language in offered():
            path = os.path.join(ASSETS, "resources", "RateMeModuleRes", f"rateme_{language}.ogg")
            self.assertTrue(os.path.isfile(path), path)


class Fonts(unittest.TestCase):
    def test_the_japanese_faces_are_cut_small(self):
        for weight in ("Regular", "Bold"):
            path = os.path.join(ASSETS, "resources", "fonts", f"NotoSansJP-{weight}.otf")
            self.assertTrue(os.path.isfile(path), path)
            self.assertLess(os.path.getsize(path), 1 << 20)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SOURCE, ASSETS = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=1)
