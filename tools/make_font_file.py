#!/usr/bin/python3
"""Writes data/kelvoran.fnt: 256 glyphs of 8x16 pixels in code page 437 order,
16 bytes a glyph, one byte a row, bit 7 the leftmost pixel, no header.

The face is the Compaq "thin" 8x16 set from Debian's fonts-pc-extra: light
single-pixel strokes that read well at 640x480 and are plainly not the VGA
face the program uses for its other text.  (Terminus in its CP437 build lacks
glyphs 7 and 14, so it would not give a complete set.)

Usage: /usr/bin/python3 tools/make_font_file.py [output]
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pc_fonts import render_face, show  # noqa: E402

SOURCE = "Px_CompaqThin_8x16.ttf"
HEIGHT = 16


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data/kelvoran.fnt")
    table = render_face(SOURCE, HEIGHT)
    show(table, HEIGHT)
    with open(out, "wb") as f:
        f.write(table)
    print(f"wrote {out} ({len(table)} bytes)", file=sys.stderr)


if __name__ == "__main__":
    main()
