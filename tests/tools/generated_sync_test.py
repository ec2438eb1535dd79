"""The generated assets are what their generators write: each generator runs into a temporary
assets folder, and every file it writes must equal the committed one. Folders a generator owns
whole must hold nothing else, so a picture it no longer makes does not linger."""

import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(REPO, "assets")

# (generator, the folders under assets/ it owns whole, the files it writes among others').
GENERATORS = [
    ("tools/scenes/make_frame_scenes.py", [],
     ["scenes/StartMenu.json", "scenes/Map.json", "scenes/PlayGround.json", "scenes/Catalog.json"]),
    ("tools/art/cafe_art.py", ["resources/art/cafe", "resources/art/food", "resources/art/ui_cafe"],
     []),
    ("tools/art/catalog_art.py", ["resources/art/catalog"], []),
    ("tools/art/screens_art.py", ["resources/art/menu", "resources/art/map", "resources/art/ads"], []),
    ("tools/guests/make_guests.py", ["resources/art/customer"],
     ["resources/skeletons/customer.json"]),
]


def files_under(root, folder=""):
    out = set()
    for dirpath, _, names in os.walk(os.path.join(root, folder)):
        out.update(os.path.relpath(os.path.join(dirpath, n), root).replace(os.sep, "/")
                   for n in names)
    return out


def stamps(root):
    return {rel: os.stat(os.path.join(root, rel)).st_mtime_ns for rel in files_under(root)}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def first_difference(a, b):
    ours, theirs = read(a).split(b"\n"), read(b).split(b"\n")
    for number, (x, y) in enumerate(zip(ours, theirs), 1):
        if x != y:
            return "line %d" % number
    return "line %d (one is longer)" % (min(len(ours), len(theirs)) + 1)


def differences(script, owned, files, out):
    """What is wrong between the committed assets and what script wrote into out."""
    written = files_under(out)
    problems = []
    for rel in sorted(written):
        committed = os.path.join(ASSETS, rel)
        if not os.path.exists(committed):
            problems.append("assets/%s: written by %s but not committed" % (rel, script))
        elif read(committed) != read(os.path.join(out, rel)):
            problems.append("assets/%s: differs from what %s writes (first at %s); run it again, "
                            "or edit the script, not its output" % (
                                rel, script, first_difference(committed, os.path.join(out, rel))))
    expected = set(files).union(*(files_under(ASSETS, f) for f in owned))
    for rel in sorted(expected - written):
        problems.append("assets/%s: committed but %s no longer writes it" % (rel, script))
    return problems


class GeneratedAssets(unittest.TestCase):
    def test_every_generator_writes_the_committed_files(self):
        before = stamps(ASSETS)
        for script, owned, files in GENERATORS:
            with self.subTest(script), tempfile.TemporaryDirectory() as out:
                run = subprocess.run([sys.executable, os.path.join(REPO, script), "--out", out],
                                     cwd=out, capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stderr)
                problems = differences(script, owned, files, out)
                self.assertEqual(problems, [], "\n" + "\n".join(problems))
        # A generator that ignored --out would have rewritten the committed files.
        changed = sorted(rel for rel, t in stamps(ASSETS).items() if before.get(rel) != t)
        self.assertEqual(changed, [], "generators wrote into the repository's assets")

    def test_a_hand_edit_and_a_leftover_are_named(self):
        script, owned, files = GENERATORS[-1]
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(REPO, script), "--out", out], cwd=out,
                           check=True, capture_output=True)
            skeleton = os.path.join(out, files[0])
            with open(skeleton) as f:
                lines = f.read().split("\n")
            lines[2] += " "
            with open(skeleton, "w") as f:
                f.write("\n".join(lines))
            picture = sorted(files_under(out, owned[0]))[0]
            os.remove(os.path.join(out, picture))
            self.assertEqual(differences(script, owned, files, out), [
                "assets/%s: differs from what %s writes (first at line 3); run it again, or "
                "edit the script, not its output" % (files[0], script),
                "assets/%s: committed but %s no longer writes it" % (picture, script)])


if __name__ == "__main__":
    unittest.main()
