#!/usr/bin/env python3
"""Lists every character the game can show, for cutting the font down to them.

    glyphs.py OUT ROOT...   writes to OUT the printable ASCII characters and every other
                            character in the texts under each ROOT: C++ sources and headers
                            (the game's own texts) and JSON tables (every string in them)

A text the game shows comes from its code or its tables, so a character missing from the cut
font would be one that neither holds.
"""
import json
import pathlib
import sys


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def main():
    out, roots = sys.argv[1], sys.argv[2:]
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F)
            elif path.suffix == ".json":
                for s in strings(json.loads(path.read_text(encoding="utf-8"))):
                    chars.update(c for c in s if ord(c) >= 0x20)
    chars.discard("\ufeff")
    pathlib.Path(out).write_text("".join(sorted(chars)), encoding="utf-8")


if __name__ == "__main__":
    main()
