#!/usr/bin/python3
"""Cuts the game's text font down to the characters the game can show.

Collects every character of the JSON files under content/, of the string literals in the C++
sources (engine, game, ui, platform, apps) and all printable ASCII, subsets the CJK font to them
with fontTools, and checks that the result covers every one of them: a character the font lacks
would render as a blank, so the build fails instead, naming the character and where it is used.
"""

import argparse
import json
import os
import re
import sys

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("font-subset: fontTools is missing (Debian package fonttools / python3-fonttools)")

CODE_DIRS = ["engine", "game", "ui", "platform", "apps"]
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def json_strings(value, out):
    if isinstance(value, str):
        out.append(value)
    elif isinstance(value, list):
        for v in value:
            json_strings(v, out)
    elif isinstance(value, dict):
        for k, v in value.items():
            out.append(k)
            json_strings(v, out)


def collect(root):
    """Maps each character to the first file that uses it."""
    where = {}

    def add(text, path):
        for ch in text:
            if ord(ch) >= 0x20 and ch not in where:
                where[ch] = path

    for c in range(0x20, 0x7F):
        where[chr(c)] = "ASCII"
    content = os.path.join(root, "content")
    for dirpath, _, files in os.walk(content):
        for f in sorted(files):
            if not f.endswith(".json"):
                continue
            path = os.path.join(dirpath, f)
            with open(path, encoding="utf-8") as fh:
                raw = fh.read()
            try:
                strings = []
                json_strings(json.loads(raw), strings)
                for s in strings:
                    add(s, os.path.relpath(path, root))
            except ValueError:
                add(raw, os.path.relpath(path, root))
    for d in CODE_DIRS:
        for dirpath, _, files in os.walk(os.path.join(root, d)):
            for f in sorted(files):
                if not (f.endswith(".cpp") or f.endswith(".h")):
                    continue
                path = os.path.join(dirpath, f)
                with open(path, encoding="utf-8", errors="replace") as fh:
                    for m in LITERAL.finditer(fh.read()):
                        add(m.group(1), os.path.relpath(path, root))
    return where


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True, help="the source tree")
    ap.add_argument("--font", required=True, help="the full font (.ttc/.otf)")
    ap.add_argument("--font-number", type=int, default=0, help="face index in a .ttc")
    ap.add_argument("--output", required=True)
    args = ap.parse_args()

    where = collect(args.root)
    chars = "".join(sorted(where))
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    text_file = args.output + ".chars.txt"
    with open(text_file, "w", encoding="utf-8") as fh:
        fh.write(chars)
    tmp = args.output + ".tmp"
    subset.main([args.font, "--font-number=%d" % args.font_number, "--text-file=" + text_file,
                 "--output-file=" + tmp, "--layout-features=*", "--name-IDs=*", "--notdef-outline"])
    cmap = TTFont(tmp).getBestCmap()
    missing = [ch for ch in chars if ord(ch) not in cmap and not ch.isspace()]
    if missing:
        os.remove(tmp)
        for ch in missing:
            sys.stderr.write("font-subset: the font has no U+%04X %r (used in %s)\n" % (ord(ch), ch, where[ch]))
        sys.exit("font-subset: %d character(s) not covered; texts would show blanks" % len(missing))
    os.replace(tmp, args.output)
    print("font-subset: %d characters, %d bytes -> %s" % (len(chars), os.path.getsize(args.output), args.output))


if __name__ == "__main__":
    main()
