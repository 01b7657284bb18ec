#!/usr/bin/python3
"""Renders data/Worldmap.raw to a PNG in the standard 16-colour palette, to
look at the geography.  Pixels of bytes equal to 0 (not drawn by the program)
come out black.

Usage: /usr/bin/python3 tools/preview_world_map.py [Worldmap.raw] [out.png] [scale]
"""

import os
import sys

from PIL import Image

PALETTE = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data/Worldmap.raw")
    out = sys.argv[2] if len(sys.argv) > 2 else "worldmap.png"
    scale = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    data = open(src, "rb").read()
    if len(data) != 153600:
        raise SystemExit(f"{src}: {len(data)} bytes, not 153600")
    image = Image.new("P", (640, 480))
    image.putpalette([c for rgb in PALETTE for c in rgb])
    pixels = []
    for byte in data:
        pixels += [byte >> 4, byte & 15]
    image.putdata(pixels)
    if scale > 1:
        image = image.resize((640 * scale, 480 * scale), Image.NEAREST)
    image.save(out)
    print(f"wrote {out}", file=sys.stderr)


if __name__ == "__main__":
    main()
