#!/usr/bin/env python3
"""Packs each language's voice lines for the browser build: one file per language, the lines
one after another, and a list of them that the page's code reads (src/platform/web/
voice_packages.js), so a page fetches only the voices of the language being played.

  pack_voices.py VOICES_DIR SITE_DIR MOUNT LIST_JS

VOICES_DIR holds a folder per language; the packages go to SITE_DIR/voices/<Language>.data;
MOUNT is where the files appear in the page's file system; LIST_JS is the list, as JavaScript.
"""
import hashlib
import json
import os
import sys


def main(voices_dir, site_dir, mount, list_js):
    out_dir = os.path.join(site_dir, 'voices')
    os.makedirs(out_dir, exist_ok=True)
    packages = []
    for language in sorted(os.listdir(voices_dir)):
        folder = os.path.join(voices_dir, language)
        if not os.path.isdir(folder):
            continue
        files, blob = [], bytearray()
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                continue
            with open(path, 'rb') as f:
                data = f.read()
            files.append([name, len(data)])
            blob += data
        target = os.path.join(out_dir, language + '.data')
        write(target, bytes(blob))
        # The content's hash in the address: a browser may keep a package as long as it likes.
        version = hashlib.sha256(blob).hexdigest()[:12]
        packages.append({'name': language, 'url': f'voices/{language}.data?v={version}',
                         'size': len(blob), 'folder': f'{mount}/{language}', 'files': files})
    text = ('// Made by tools/web/pack_voices.py: the voice packages, one per language.\n'
            "Module['rcVoicePackages'] = " + json.dumps(packages, separators=(',', ':')) + ';\n')
    write(list_js, text.encode())


def write(path, data):
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


if __name__ == '__main__':
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
