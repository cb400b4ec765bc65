#!/usr/bin/python3
"""Writes ../data/gdi2d_hatch.txt: the 16 x 16 picture that each fill style
of the plot engine gives through the GDI+ 2D drawing context (foreground 1,
background 0), tiled from the 8 x 8 hatch cells anchored at the origin.

The fill style -> hatch table is the drawing context's; each hatch cell is
written here from the description of its lines and dots, independently of
the C++ table."""
import os
import numpy as np

FILL_TO_HATCH = {2: "25Percent", 3: "50Percent", 4: "75Percent", 5: "NarrowHorizontal",
                 6: "NarrowVertical", 7: "LightDownwardDiagonal", 8: "LightUpwardDiagonal",
                 9: "DiagonalCross", 10: "SmallGrid", 11: "WideUpwardDiagonal", 12: "Cross",
                 13: "DiagonalCross", 14: "ForwardDiagonal", 15: "Horizontal", 16: "Vertical",
                 17: "05Percent"}

y, x = np.mgrid[0:8, 0:8]
CELLS = {
    "Horizontal": y == 0,                     # one line across the top
    "Vertical": x == 0,                       # one line down the left
    "ForwardDiagonal": x == y,                # top left to bottom right
    "BackwardDiagonal": x + y == 7,
    "Cross": (x == 0) | (y == 0),
    "DiagonalCross": (x == y) | (x + y == 7),
    "05Percent": ((x == 0) & (y == 0)) | ((x == 4) & (y == 4)),  # 2 of 64
    "25Percent": np.where(y % 2 == 0, x % 4 == 0, x % 4 == 2),  # 16 of 64
    "50Percent": (x + y) % 2 == 0,            # checker board
    "75Percent": ~np.where(y % 2 == 0, x % 4 == 0, x % 4 == 2),
    "LightDownwardDiagonal": (x - y) % 4 == 0,
    "LightUpwardDiagonal": (x + y) % 4 == 3,
    "WideUpwardDiagonal": (x + y) % 8 >= 5,   # three pixels wide
    "NarrowVertical": x % 2 == 0,
    "NarrowHorizontal": y % 2 == 0,
    "SmallGrid": (x % 4 == 0) | (y % 4 == 0),
}

assert CELLS["05Percent"].sum() == 2 and CELLS["25Percent"].sum() == 16
assert CELLS["50Percent"].sum() == 32 and CELLS["75Percent"].sum() == 48

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "gdi2d_hatch.txt")
with open(out, "w") as f:
    f.write("# fill style, then 16 rows of 16 pixels (1 foreground); made by reference/make_gdi2d_hatch.py\n")
    for style, name in FILL_TO_HATCH.items():
        picture = np.tile(CELLS[name], (2, 2)).astype(int)
        f.write("%d %s\n" % (style, name))
        for row in picture:
            f.write("".join(str(v) for v in row) + "\n")
