#!/usr/bin/env python3
"""Draws Verbarium's icons, a blue book under a magnifying glass, pixel by pixel.

Small icons are drawn by hand rather than scaled from the SVG so that every edge falls on a
whole pixel. Run it after changing a picture; it rewrites verbarium-32.png and verbarium-16.png
beside itself. With --cpp FILE it writes the 32 pixel icon instead, as the rows and palette of
the window icon built into the program (the build runs it for app/DefaultIcon.cpp). Needs only
Python's standard library.

At 48 pixels and more the SVG's curves render cleanly, so verbarium-48.png is the SVG itself:
    convert -background none -density 288 verbarium.svg -resize 48x48 -depth 8 -strip \
        PNG32:verbarium-48.png
(ImageMagick's own SVG renderer.)
"""

import os
import struct
import sys
import zlib

# One character per pixel; each letter is one colour of PALETTE.
ICON_32 = [
    "................................",
    "................................",
    "...KKKKKKKKKKKKKKKKKKKK.........",
    "...KSSSKBBBBBBBBBBBBBBKK........",
    "...KSSSKBBBBBBBBBBBBBBKPK.......",
    "...KHHHKBBLLLLLLLLLLBBKPPK......",
    "...KSSSKBBLLLLLLLLLLBBKppK......",
    "...KSSSKBBLLKKKKKKLLBBKPPK......",
    "...KSSSKBBLLLLLLLLLLBBKppK......",
    "...KSSSKBBLLKKKKLLLLBBKPPK......",
    "...KSSSKBBLLLLLLLLLLBBKppK......",
    "...KSSSKBBBBBBBBBKKKKKKPPK......",
    "...KSSSKBBBBBBBKKRRRRRRKKK......",
    "...KSSSKBBBBBBKRRRRRRRRRRK......",
    "...KSSSKBBBBBKRRRggggggRRRK.....",
    "...KSSSKBBBBBKRRgwwgggggRRK.....",
    "...KSSSKBBBBKRRgwggggggggRRK....",
    "...KSSSKBBBBKRRwgggggggggRRK....",
    "...KSSSKBBBBKRRwgggggggggRRK....",
    "...KSSSKBBBBKRRggggggggggRRK....",
    "...KSSSKBBBBKRRggggggggggRRK....",
    "...KHHHKBBBBKRRggggggggggRRK....",
    "...KSSSKBBBBBKRRggggggggRRK.....",
    "...KSSSKBBBBBKRRRggggggRRRK.....",
    "...KKKKKKKKKKKKRRRRRRRRRRKdh....",
    "....KPpPpPpPpPpKKRRRRRRKKdhhh...",
    ".....KpPpPpPpPpPpKKKKKKppKdhhh..",
    "......KKKKKKKKKKKKKKKKKKK..dhhh.",
    "............................dhh.",
    ".............................dh.",
    "................................",
    "................................",
]

ICON_16 = [
    "................",
    ".KKKKKKKKKK.....",
    ".KSSBBBBBBKK....",
    ".KSSBLLLLBKPK...",
    ".KSSBLLLLBKPK...",
    ".KSSBBBBBBKPK...",
    ".KSSBBBBKKKKK...",
    ".KSSBBBKRRRRK...",
    ".KSSBBKRwgggRK..",
    ".KSSBBKRwgggRK..",
    ".KSSBBKRggggRK..",
    ".KSSBBKRggggRK..",
    ".KKKKKKKRRRRKh..",
    "..KPPPPPKKKKKdh.",
    "...KKKKKKKKK..dh",
    "...............h",
]

PALETTE = {
    ".": (0, 0, 0, 0),  # transparent
    "K": (28, 36, 72, 255),  # outlines and the label's lines
    "B": (52, 86, 168, 255),  # cover
    "S": (34, 58, 124, 255),  # spine
    "H": (120, 150, 220, 255),  # bands on the spine
    "L": (240, 228, 176, 255),  # label
    "P": (252, 250, 240, 255),  # page edges
    "p": (214, 208, 186, 255),  # lines between the pages
    "R": (206, 156, 44, 255),  # brass rim of the lens
    "g": (198, 226, 248, 255),  # glass
    "w": (255, 255, 255, 255),  # glint on the glass
    "h": (128, 80, 36, 255),  # handle
    "d": (84, 50, 22, 255),  # shaded side of the handle
}


def png(rows):
    """An RGBA PNG of the character grid."""
    size = len(rows)
    if any(len(row) != size for row in rows):
        raise ValueError("an icon must be square")
    raw = b"".join(b"\0" + bytes(c for ch in row for c in PALETTE[ch]) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def cpp(rows):
    """The rows and palette of an icon as C++ initialisers."""
    lines = ["const char* const kIcon[kDefaultIconSize] = {"]
    lines += ['    "%s",' % row for row in rows]
    lines += ["};", "", "const Colour kPalette[] = {"]
    lines += ["    {'%s', {%d, %d, %d, %d}}," % ((key,) + rgba) for key, rgba in PALETTE.items()]
    lines += ["};"]
    return "\n".join(lines)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--cpp":
        with open(sys.argv[2], "w") as f:
            f.write(cpp(ICON_32) + "\n")
        return
    here = os.path.dirname(os.path.abspath(__file__))
    for rows in (ICON_32, ICON_16):
        path = os.path.join(here, "verbarium-%d.png" % len(rows))
        with open(path, "wb") as f:
            f.write(png(rows))
        print("wrote", path)


if __name__ == "__main__":
    main()
