#!/usr/bin/python3
# Writes HsvReference.inc: HSV -> RGB bytes by Python's colorsys, each
# fraction truncated to a byte (floor(255 c)), for the colour tests.
import colorsys, math, os

rows = []
for h in range(0, 360, 15):
    for s in (0.25, 0.5, 0.75, 1.0):
        for v in (0.3, 0.5, 0.7, 1.0):
            r, g, b = colorsys.hsv_to_rgb(h / 360.0, s, v)
            rows.append((h, s, v) + tuple(int(math.floor(255 * c)) for c in (r, g, b)))

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "HsvReference.inc")
with open(out, "w") as f:
    f.write("// Made by reference/make_hsv_reference.py (colorsys, truncated bytes).\n")
    for row in rows:
        f.write("{%d, %.2f, %.2f, %d, %d, %d},\n" % row)
print(len(rows), "rows")
