#!/usr/bin/env python3
"""Every character the game's text can show is in the browser build's font.

The browser build carries the interface font cut to the ranges in packaging/web/font_chars; a
character outside them is dropped without a trace (the level map's stars once were). This reads
every string literal of the sources and checks each character beyond ASCII against the ranges.

Usage: font_chars_check.py SOURCE_DIR
"""
import pathlib
import re
import sys


def ranges(path):
    out = []
    for part in path.read_text().replace("\n", ",").split(","):
        part = part.strip()
        if not part:
            continue
        m = re.fullmatch(r"U\+([0-9A-Fa-f]+)(?:-([0-9A-Fa-f]+))?", part)
        if not m:
            raise SystemExit(f"{path}: cannot read {part!r}")
        lo = int(m.group(1), 16)
        out.append((lo, int(m.group(2), 16) if m.group(2) else lo))
    return out


def literals(text):
    """The string literals of C++ source `text` (comments and character literals skipped)."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delim = text[i + 2:open_paren]
            end = text.find(")" + delim + '"', open_paren)
            yield text[open_paren + 1:end]
            i = end + len(delim) + 2
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            if c == '"':
                yield decode(text[i + 1:j])
            i = j + 1
        else:
            i += 1


def decode(body):
    """The characters a literal's body stands for (its \\u and \\U escapes read)."""
    body = re.sub(r"\\U([0-9A-Fa-f]{8})", lambda m: chr(int(m.group(1), 16)), body)
    return re.sub(r"\\u([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), body)


def main():
    root = pathlib.Path(sys.argv[1])
    allowed = ranges(root / "packaging/web/font_chars")
    missing = {}
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for literal in literals(path.read_text(encoding="utf-8")):
            for ch in literal:
                if ord(ch) > 0x7E and not any(lo <= ord(ch) <= hi for lo, hi in allowed):
                    missing.setdefault(f"U+{ord(ch):04X} {ch!r}", set()).add(str(path.relative_to(root)))
    for ch, files in sorted(missing.items()):
        print(f"{ch} is not in the browser font (packaging/web/font_chars): {', '.join(sorted(files))}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
