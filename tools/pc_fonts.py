"""Rendering of the PC ROM faces of Debian's fonts-pc packages into bitmaps.

The outlines of these faces sit on whole pixels at their native size, so a
1-bit render at that size gives the original ROM bitmaps.  Shared by
make_rom_fonts.py and make_font_file.py.
"""

import struct
import sys

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/pc"

# Code page 437 puts graphic characters where ASCII has control codes.
CONTROL_GLYPHS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def cp437_code_points():
    """The Unicode code point shown by each of the 256 CP437 byte values."""
    points = []
    for byte in range(256):
        if byte == 0:
            points.append(None)  # blank cell
        elif byte < 32:
            points.append(ord(CONTROL_GLYPHS[byte - 1]))
        elif byte == 127:
            points.append(ord("⌂"))
        else:
            points.append(ord(bytes([byte]).decode("cp437")))
    return points


def _cmap_code_points(path):
    """Code points mapped by the font's Unicode cmap (format 4 or 12)."""
    with open(path, "rb") as f:
        data = f.read()
    num_tables = struct.unpack_from(">H", data, 4)[0]
    cmap = None
    for i in range(num_tables):
        tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        if tag == b"cmap":
            cmap = offset
    if cmap is None:
        raise SystemExit(f"{path}: no cmap table")
    count = struct.unpack_from(">H", data, cmap + 2)[0]
    points = set()
    for i in range(count):
        platform, encoding, sub = struct.unpack_from(">HHI", data, cmap + 4 + 8 * i)
        if not (platform == 0 or (platform == 3 and encoding in (1, 10))):
            continue
        base = cmap + sub
        fmt = struct.unpack_from(">H", data, base)[0]
        if fmt == 4:
            segs = struct.unpack_from(">H", data, base + 6)[0] // 2
            ends = struct.unpack_from(f">{segs}H", data, base + 14)
            starts = struct.unpack_from(f">{segs}H", data, base + 16 + 2 * segs)
            for s, e in zip(starts, ends):
                if s != 0xFFFF:
                    points.update(range(s, e + 1))
        elif fmt == 12:
            groups = struct.unpack_from(">I", data, base + 12)[0]
            for g in range(groups):
                s, e, _ = struct.unpack_from(">III", data, base + 16 + 12 * g)
                points.update(range(s, e + 1))
    return points


def _native_size(path, height):
    """The pixel size at which the face has 8-pixel cells of the given height."""
    for size in range(6, 40):
        font = ImageFont.truetype(path, size)
        ascent, descent = font.getmetrics()
        if font.getlength("A") == 8 and ascent + descent == height:
            return font
    raise SystemExit(f"{path}: no size gives 8x{height} cells")


def render_face(file_name, height):
    """256 glyphs of `height` row bytes each (bit 7 leftmost), CP437 order."""
    path = f"{FONT_DIR}/{file_name}"
    font = _native_size(path, height)
    mapped = _cmap_code_points(path)
    glyphs = []
    for byte, point in enumerate(cp437_code_points()):
        if point is None or point == 0xA0:
            glyphs.append(bytes(height))
            continue
        if point not in mapped:
            raise SystemExit(f"{file_name}: no glyph for byte {byte} (U+{point:04X})")
        # An anti-aliased render shows whether the outline really sits on the
        # pixel grid; any grey pixel would make the 1-bit bitmap a guess.
        grey = Image.new("L", (8, height), 0)
        ImageDraw.Draw(grey).text((0, 0), chr(point), font=font, fill=255)
        values = set(grey.getdata())
        if not values <= {0, 255}:
            raise SystemExit(f"{file_name}: byte {byte} is not pixel-aligned")
        rows = []
        for y in range(height):
            b = 0
            for x in range(8):
                if grey.getpixel((x, y)) == 255:
                    b |= 0x80 >> x
            rows.append(b)
        glyphs.append(bytes(rows))
    return b"".join(glyphs)


def ascii_art(table, height, codes):
    """Side-by-side drawing of the given glyphs, for a look by eye."""
    lines = ["  ".join(f"{c:<8d}" for c in codes)]
    for y in range(height):
        cells = []
        for c in codes:
            b = table[c * height + y]
            cells.append("".join("#" if b & (0x80 >> x) else "." for x in range(8)))
        lines.append("  ".join(cells))
    return "\n".join(lines)


def show(table, height, codes=(248, 196, 24, 25, 26, 27, 142, 200, 65)):
    print(ascii_art(table, height, codes), file=sys.stderr)
