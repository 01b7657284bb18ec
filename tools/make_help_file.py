#!/usr/bin/python3
"""Writes data/Kelvoran.hlp from tools/help.txt.

The help file is a row of 60-character records in code page 437, 15 records
a topic: topic t owns records (t-1)*15+1 .. t*15. A topic's text runs to its
first all-blank record, so each topic has at most 14 lines, padded with
spaces to 60, and the rest of its block is blank.

Usage: /usr/bin/python3 tools/make_help_file.py [help.txt] [output]
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pc_fonts import cp437_code_points  # noqa: E402

WIDTH = 60
BLOCK = 15
TOPICS = 13

# Unicode -> CP437 byte, graphic characters of the control range included
# (the arrows 24-27 are the ones help texts use).
ENCODING = {point: byte for byte, point in enumerate(cp437_code_points()) if point}


def encode(text, where):
    try:
        return bytes(ENCODING[ord(ch)] for ch in text)
    except KeyError as e:
        raise SystemExit(f"{where}: {chr(e.args[0])!r} is not in code page 437")


def read_topics(path):
    topics = {}
    current = None
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.rstrip("\n").rstrip()
        where = f"{path}:{number}"
        if line.startswith("##"):
            continue
        if line.startswith("@topic"):
            current = int(line.split()[1])
            if not 1 <= current <= TOPICS or current in topics:
                raise SystemExit(f"{where}: bad or repeated topic {current}")
            topics[current] = []
            continue
        if current is None:
            if line:
                raise SystemExit(f"{where}: text before the first topic")
            continue
        topics[current].append((line, where))
    result = {}
    for topic, lines in topics.items():
        while lines and not lines[-1][0]:
            lines.pop()
        for text, where in lines:
            if not text.strip():
                raise SystemExit(f"{where}: a blank line would end topic {topic} here")
            if len(text) > WIDTH:
                raise SystemExit(f"{where}: {len(text)} characters, more than {WIDTH}")
        if not lines:
            raise SystemExit(f"topic {topic} is empty")
        if len(lines) > BLOCK - 1:
            raise SystemExit(f"topic {topic}: {len(lines)} lines, more than {BLOCK - 1}")
        result[topic] = [encode(text, where) for text, where in lines]
    missing = set(range(1, TOPICS + 1)) - set(result)
    if missing:
        raise SystemExit(f"topics missing: {sorted(missing)}")
    return result


def main():
    tools = os.path.dirname(os.path.abspath(__file__))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(tools, "help.txt")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(tools), "data", "Kelvoran.hlp")
    topics = read_topics(src)
    data = bytearray()
    for topic in range(1, TOPICS + 1):
        lines = topics[topic]
        block = [line.ljust(WIDTH) for line in lines]
        block += [b" " * WIDTH] * (BLOCK - len(block))
        data += b"".join(block)
    with open(out, "wb") as f:
        f.write(data)
    print(f"wrote {out} ({len(data)} bytes, {TOPICS} topics)", file=sys.stderr)


if __name__ == "__main__":
    main()
