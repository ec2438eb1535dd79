"""What the art scripts share: the house colours and the SVG frame every picture is written in."""

import argparse
import os

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
ART = os.path.join(ASSETS, "resources", "art")  # the committed art, which scripts also read

INK = "#6B4A3A"    # the one outline colour
EYE = "#3A2A22"
CHEEK = "#FF9EB8"


def svg(w, h, body, comment, made_by, defs=""):
    """A whole document of w x h pixels (100 pixels are one world unit in the game)."""
    d = f"  <defs>\n{defs}  </defs>\n" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n'
            f'  <!-- Made by tools/art/{made_by}; change it there and run it again. -->\n'
            f'  <!-- {comment} -->\n{d}{body}</svg>\n')


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def arguments(description):
    """The scripts' command line: --out names the assets folder to write into, so that a test
    can compare what a script writes with what is committed."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", default=ASSETS,
                        help="the assets folder to write into (default: the repository's)")
    return parser


def art_out(args):
    return os.path.join(args.out, "resources", "art")
