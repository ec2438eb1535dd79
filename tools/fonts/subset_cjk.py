#!/usr/bin/env python3
"""Cuts the Japanese face of Debian's Noto Sans CJK down to the characters the game shows.

    subset_cjk.py COLLECTION.ttc OUT.otf [--text TEXT] TEXT_FILE...

Every character of the "text" members of the JSON tables, of other text files and of each
--text (words the game shows outside the tables, such as the language's own name) is kept, with
printable ASCII for numbers; the full collection is about 19 MiB, the cut face some 60 KiB.
pyftsubset (Debian's fonttools) does the cutting.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

# Noto's CJK collections hold the JP, KR, SC, TC and HK faces in that order: JP is the first.
JAPANESE_FACE = 0


def characters(paths, extra):
    chars = {chr(c) for c in range(0x20, 0x7F)} | set(extra)
    for path in paths:
        with open(path, encoding="utf-8") as f:
            content = f.read()
        if path.endswith(".json"):
            content = "".join(entry.get("text", "") for entry in json.loads(content)["data"])
        chars.update(content)
    chars.discard("\n")
    return "".join(sorted(chars))


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    collection, out, texts, extra = argv[1], argv[2], [], ""
    rest = iter(argv[3:])
    for arg in rest:
        if arg == "--text":
            extra += next(rest, "")
        else:
            texts.append(arg)
    tool = shutil.which("pyftsubset")
    if not tool:
        sys.exit("tools/fonts: pyftsubset not found; install fonttools")
    if not os.path.isfile(collection):
        sys.exit(f"tools/fonts: {collection} not found; install fonts-noto-cjk")
    with tempfile.TemporaryDirectory() as tmp:
        text_file = os.path.join(tmp, "chars.txt")
        with open(text_file, "w", encoding="utf-8") as f:
            f.write(characters(texts, extra))
        part = out + ".part"
        # No hinting and no layout features beyond the defaults: the game draws at large sizes,
        # and kana need no shaping.
        subprocess.run([tool, collection, f"--font-number={JAPANESE_FACE}",
                        f"--text-file={text_file}", f"--output-file={part}", "--no-hinting",
                        "--desubroutinize", "--name-IDs=*", "--name-languages=*"],
                       check=True)
    os.replace(part, out)


if __name__ == "__main__":
    main(sys.argv)
