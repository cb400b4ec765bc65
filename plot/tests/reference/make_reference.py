#!/usr/bin/python3
"""Reference values for plot_tests, computed with Python's own libraries.

Writes, under ../data/:
  x11_colors.txt      every colour of the X11 colour table (/etc/X11/rgb.txt,
                      Debian package x11-common) as "lowercasename RRGGBB",
                      names without blanks;
  compare_doubles.txt the tolerant comparison rule of the plot layer worked
                      out with math.frexp and math.ldexp: "a b epsilon result",
                      doubles in hexadecimal notation;
  local_hours.txt     "zone hour" of the instant 3600 s after 1970 as GNU
                      date -d @3600 +%H prints it in that zone;
  hsv_ramps.txt       colour ramps built with colorsys: "begin end count
                      colour..." as 0xRRGGBB, each channel floor(255 c).

Run: /usr/bin/python3 plot/tests/reference/make_reference.py
"""
import colorsys
import math
import os
import random
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")


def x11_colors():
    table = {}
    with open("/etc/X11/rgb.txt") as source:
        for line in source:
            if not line.strip() or line.startswith("!"):
                continue
            parts = line.split()
            r, g, b = (int(v) for v in parts[:3])
            name = "".join(parts[3:]).lower()
            table.setdefault(name, "%02X%02X%02X" % (r, g, b))
    with open(os.path.join(DATA, "x11_colors.txt"), "w") as out:
        for name in sorted(table):
            out.write("%s %s\n" % (name, table[name]))


def compare(a, b, epsilon):
    x = a if abs(b) < abs(a) else b
    _, exponent = math.frexp(x)
    delta = math.ldexp(epsilon, exponent)
    d = a - b
    if d > delta:
        return 1
    if d < -delta:
        return -1
    return 0


def compare_doubles():
    eps = 2.0 ** -23
    pairs = [
        (0.0, 0.0, eps), (1.0, 1.0 + 2.0 ** -24, eps), (1.0, 1.0000005, eps),
        (0.0, 1e-8, eps), (1e-8, 0.0, eps), (1000.0, 1000.1, 0.0001),
        (1000.1, 1000.0, 0.0001), (-1.0, -1.0 - 2.0 ** -23, eps), (-5.0, 5.0, eps),
        (1e300, 1.0000001e300, eps), (5e-324, 0.0, eps), (2.0, 2.0 + 2.0 ** -21, eps),
        (0.5, 0.5 + 2.0 ** -25, eps), (123.456, 123.456 + 1e-5, 5e-6), (-0.0, 0.0, eps),
    ]
    rng = random.Random(90)
    for _ in range(200):
        a = rng.uniform(-1e3, 1e3) * 10.0 ** rng.randint(-12, 12)
        b = a * (1.0 + rng.choice([-1, 1]) * 10.0 ** rng.uniform(-9, -4))
        e = rng.choice([eps, 0.0001, 5e-6])
        pairs.append((a, b, e))
    with open(os.path.join(DATA, "compare_doubles.txt"), "w") as out:
        for a, b, e in pairs:
            out.write("%s %s %s %d\n" % (float.hex(a), float.hex(b), float.hex(e), compare(a, b, e)))


def ramp(begin, end, count):
    def hsv(rgb):
        r, g, b = ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0
        return colorsys.rgb_to_hsv(r, g, b)

    hb, sb, vb = hsv(begin)
    he, se, ve = hsv(end)
    steps = count - 1
    dh, ds, dv = (he - hb) / steps, (se - sb) / steps, (ve - vb) / steps
    h, s, v = hb, sb, vb
    colours = [begin]
    for i in range(1, count - 1):
        # Repeated addition, as the ramp is specified.
        h, s, v = h + dh, s + ds, v + dv
        r, g, b = colorsys.hsv_to_rgb(h, s, v)
        colours.append((math.floor(255 * r) << 16) | (math.floor(255 * g) << 8) | math.floor(255 * b))
    colours.append(end)
    return colours


def hsv_ramps():
    cases = [(0xFF0000, 0x0000FF, 3), (0xFF0000, 0x0000FF, 5), (0xFF0000, 0xFFFF00, 4),
             (0x00FF00, 0xFF00FF, 6), (0x800000, 0x0000FF, 3)]
    with open(os.path.join(DATA, "hsv_ramps.txt"), "w") as out:
        for begin, end, count in cases:
            out.write("%06X %06X %d %s\n" % (begin, end, count, " ".join("%06X" % c for c in ramp(begin, end, count))))


def local_hours():
    with open(os.path.join(DATA, "local_hours.txt"), "w") as out:
        for zone in ("UTC", "Asia/Kolkata"):
            env = dict(os.environ, TZ=zone, LC_ALL="C")
            hour = subprocess.run(["date", "-d", "@3600", "+%H"], env=env, check=True,
                                  capture_output=True, text=True).stdout.strip()
            out.write("%s %s\n" % (zone, hour))


if __name__ == "__main__":
    os.makedirs(DATA, exist_ok=True)
    x11_colors()
    compare_doubles()
    hsv_ramps()
    local_hours()
