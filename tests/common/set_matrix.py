#!/usr/bin/env python3
"""Writes a display matrix into the first track header of an MP4 or QuickTime file, as a phone
does for a clip filmed upright: set_matrix.py FILE A B C D (the matrix's a, b, c and d)."""
import struct
import sys

path = sys.argv[1]
a, b, c, d = (int(v) for v in sys.argv[2:6])
with open(path, "r+b") as f:
    data = f.read()
    at = data.find(b"tkhd")
    if at < 0 or data[at + 4] != 0:
        sys.exit(f"{path}: no version 0 track header")
    width = struct.unpack(">I", data[at + 80:at + 84])[0] >> 16
    height = struct.unpack(">I", data[at + 84:at + 88])[0] >> 16
    # The translation moves the turned picture back into view, as QuickTime expects.
    x = width * (a < 0) + height * (c < 0)
    y = height * (d < 0) + width * (b < 0)
    fixed = lambda v: struct.pack(">i", v * 65536)
    matrix = (fixed(a) + fixed(b) + struct.pack(">i", 0) + fixed(c) + fixed(d) +
              struct.pack(">i", 0) + fixed(x) + fixed(y) + struct.pack(">i", 1 << 30))
    f.seek(at + 44)
    f.write(matrix)
