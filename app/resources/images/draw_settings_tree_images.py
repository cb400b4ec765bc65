#!/usr/bin/python3
"""Draws the pictures of the plot settings tree: one 16 x 16 PNG per node
(cube, axis, header, footer, legend, symbols, regions, labels, colours) and
the picture of the nodes without one of their own; and the strip of the
title tab's alignment bar (left, centre, right), the same three glyphs as
the chart title pages' bar (strip12199.png, drawn by draw_ribbon_images.py). Every picture is ours:
a small motif of what the node edits in a few plain colours. Black is the
tree's transparent colour, so the motifs use none; the background stays
clear. Run from anywhere; it writes next to itself as stripN.png (the
program's bitmap resource N)."""
import os
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
SCALE = 4  # drawn larger, then reduced for smooth edges

INK = (48, 48, 64, 255)
BLUE = (40, 90, 200, 255)
RED = (210, 50, 40, 255)
GREEN = (40, 150, 60, 255)
ORANGE = (235, 150, 30, 255)
GREY = (150, 150, 160, 255)
PAPER = (250, 250, 245, 255)


def canvas():
    image = Image.new("RGBA", (16 * SCALE, 16 * SCALE), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def box(x0, y0, x1, y1):
    return [x0 * SCALE, y0 * SCALE, x1 * SCALE - 1, y1 * SCALE - 1]


def line(draw, points, colour, width=1):
    draw.line([(x * SCALE, y * SCALE) for x, y in points], fill=colour, width=width * SCALE)


def page(draw):
    draw.rectangle(box(2, 1, 14, 15), fill=PAPER, outline=INK, width=SCALE)


def item():
    image, draw = canvas()
    draw.ellipse(box(4, 4, 12, 12), fill=GREY, outline=INK, width=SCALE)
    return image


def cube():
    image, draw = canvas()
    front = [(2, 6), (10, 6), (10, 14), (2, 14)]
    top = [(2, 6), (6, 2), (14, 2), (10, 6)]
    side = [(10, 6), (14, 2), (14, 10), (10, 14)]
    for face, colour in ((front, (120, 160, 230, 255)), (top, (180, 205, 245, 255)), (side, (80, 120, 200, 255))):
        draw.polygon([(x * SCALE, y * SCALE) for x, y in face], fill=colour, outline=INK)
    return image


def axis():
    image, draw = canvas()
    line(draw, [(3, 1.5), (3, 13), (14.5, 13)], INK, 1)
    for x in (6, 9, 12):
        line(draw, [(x, 12), (x, 14.5)], INK, 1)
    for y in (4, 7, 10):
        line(draw, [(1.5, y), (4, y)], INK, 1)
    return image


def titled(at_top):
    image, draw = canvas()
    page(draw)
    y = 3 if at_top else 11
    draw.rectangle(box(4, y, 12, y + 2), fill=BLUE)
    for row in ((7, 8) if at_top else (4, 7)):
        draw.rectangle(box(4, row, 12, row + 1), fill=GREY)
    return image


def legend():
    image, draw = canvas()
    page(draw)
    for y, colour in ((3, RED), (7, GREEN), (11, BLUE)):
        draw.rectangle(box(4, y, 7, y + 2), fill=colour)
        draw.rectangle(box(8, y + 0.5, 12, y + 1.5), fill=GREY)
    return image


def symbols():
    image, draw = canvas()
    draw.ellipse(box(1, 2, 7, 8), fill=RED, outline=INK, width=SCALE)
    draw.rectangle(box(9, 3, 14, 8), fill=BLUE, outline=INK, width=SCALE)
    draw.polygon([(4.5 * SCALE, 9 * SCALE), (8 * SCALE, 15 * SCALE), (1 * SCALE, 15 * SCALE)], fill=GREEN,
                 outline=INK)
    return image


def regions():
    image, draw = canvas()
    draw.ellipse(box(1, 3, 11, 13), fill=(120, 200, 130, 255), outline=INK, width=SCALE)
    draw.ellipse(box(6, 1, 15, 10), fill=(240, 190, 110, 255), outline=INK, width=SCALE)
    return image


def labels():
    image, draw = canvas()
    draw.polygon([(x * SCALE, y * SCALE) for x, y in ((1, 8), (5, 3), (15, 3), (15, 13), (5, 13))], fill=PAPER,
                 outline=INK)
    draw.ellipse(box(4, 7, 6, 9), fill=INK)
    for y in (6, 9):
        draw.rectangle(box(8, y, 13, y + 1), fill=BLUE)
    return image


def colours():
    image, draw = canvas()
    for (x0, y0), colour in (((1, 1), RED), ((8, 1), ORANGE), ((1, 8), GREEN), ((8, 8), BLUE)):
        draw.rectangle(box(x0, y0, x0 + 7, y0 + 7), fill=colour, outline=INK, width=SCALE)
    return image


PICTURES = {
    15131: item,
    15132: cube,
    15125: axis,
    15130: lambda: titled(True),
    15133: lambda: titled(False),
    15129: legend,
    15126: symbols,
    15134: regions,
    15127: labels,
    15135: colours,
}

for number, draw_picture in PICTURES.items():
    picture = draw_picture().resize((16, 16), Image.LANCZOS)
    # The tree takes black for clear: a motif's pixel that came out black
    # is lifted to the darkest ink.
    pixels = picture.load()
    for y in range(16):
        for x in range(16):
            r, g, b, a = pixels[x, y]
            if a and (r, g, b) == (0, 0, 0):
                pixels[x, y] = (1, 1, 1, a)
    picture.save(os.path.join(HERE, "strip%d.png" % number))

# The title tab's alignment bar: left, centre, right, as strip 12199 has them.
Image.open(os.path.join(HERE, "strip12199.png")).save(os.path.join(HERE, "strip15099.png"))

# The tree's background (bitmap 12003), tiled behind the items: pale paper
# with a faint diagonal hatch every 8 pixels, light enough for the items'
# texts and seamless at the tile's edges (64 is a multiple of 8).
TILE = 64
PALE = (248, 250, 253)
HATCH = (236, 241, 248)
background = Image.new("RGB", (TILE, TILE), PALE)
hatch = background.load()
for y in range(TILE):
    for x in range(TILE):
        if (x + y) % 8 == 0:
            hatch[x, y] = HATCH
background.save(os.path.join(HERE, "strip12003.png"))
