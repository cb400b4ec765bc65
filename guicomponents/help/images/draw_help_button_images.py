#!/usr/bin/python3
"""Draws the help viewer's button images: Home (a house), Back and Forward
(arrows), Print (a printer) and Close (a cross), 20 x 20 pixels each, side
by side on magenta, the colour the image lists take as transparent.
strip16266.png holds them in greys (the buttons at rest), strip16262.png in
colour (the button under the pointer). Run from anywhere; it writes next to
itself."""
import os
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 20
MAGENTA = (255, 0, 255)


def house(d, x, ink, fill):
    d.polygon([(x + 2, 10), (x + 10, 2), (x + 18, 10)], fill=ink)
    d.rectangle([x + 4, 10, x + 16, 18], fill=fill, outline=ink)
    d.rectangle([x + 8, 12, x + 12, 18], fill=ink)


def arrow(d, x, ink, left):
    if left:
        d.polygon([(x + 2, 10), (x + 10, 3), (x + 10, 7), (x + 18, 7), (x + 18, 13), (x + 10, 13), (x + 10, 17)],
                  fill=ink)
    else:
        d.polygon([(x + 18, 10), (x + 10, 3), (x + 10, 7), (x + 2, 7), (x + 2, 13), (x + 10, 13), (x + 10, 17)],
                  fill=ink)


def printer(d, x, ink, fill, paper):
    d.rectangle([x + 5, 2, x + 15, 8], fill=paper, outline=ink)
    d.rectangle([x + 2, 8, x + 18, 15], fill=fill, outline=ink)
    d.rectangle([x + 5, 13, x + 15, 18], fill=paper, outline=ink)
    d.point([(x + 15, 10)], fill=paper)


def cross(d, x, ink):
    d.line([(x + 4, 4), (x + 16, 16)], fill=ink, width=3)
    d.line([(x + 16, 4), (x + 4, 16)], fill=ink, width=3)


def strip(name, colours):
    image = Image.new("RGB", (SIZE * 5, SIZE), MAGENTA)
    d = ImageDraw.Draw(image)
    house(d, 0, colours["house"], colours["wall"])
    arrow(d, SIZE, colours["arrow"], True)
    arrow(d, 2 * SIZE, colours["arrow"], False)
    printer(d, 3 * SIZE, colours["ink"], colours["printer"], (255, 255, 255))
    cross(d, 4 * SIZE, colours["cross"])
    image.save(os.path.join(HERE, name))


strip("strip16266.png", {"house": (96, 96, 96), "wall": (200, 200, 200), "arrow": (110, 110, 110),
                         "ink": (80, 80, 80), "printer": (170, 170, 170), "cross": (100, 100, 100)})
strip("strip16262.png", {"house": (170, 40, 30), "wall": (250, 220, 140), "arrow": (30, 110, 200),
                         "ink": (40, 40, 40), "printer": (120, 150, 190), "cross": (200, 30, 30)})
