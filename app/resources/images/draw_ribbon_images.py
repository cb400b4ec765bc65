#!/usr/bin/python3
"""Draws the ribbon's image strips: one PNG per strip, icons side by side
left to right, one slot per command (an empty slot stays clear). Every
picture is ours: a rounded tile in the colour of the command's family with
a small white motif of what the command does. Run from anywhere; it writes
next to itself. The slot lists are the frame's (app/shell/mainframe/
CommandImages.cpp); the C++ test checks that each strip's width holds its
slots."""
import os
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
SCALE = 4  # drawn larger, then reduced for smooth edges


def z(n):
    return [0] * n


# strip: (icon width, icon height, ids in slot order)
STRIPS = {
    29096: (16, 15, [57696, 29223, 29321, 29322, 29001, 29003, 29002, 29194, 29193, 29195, 29196, 29199,
                     29197, 29192, 29323, 29218, 29219, 29213]),
    29100: (16, 15, [29337, 29335, 57604, 57635, 57634, 57637, 57643, 29204, 29355, 29383]),
    195: (16, 16, [57600, 57601, 57604, 57635, 57634, 57637, 57643, 57644, 57607, 32847, 32934, 57665, 33027,
                   32994, 33001, 33019, 33034, 29383, 33029] + z(7) + [32921, 32926, 32930, 0, 57632]),
    194: (16, 16, [57636] + z(9) + [33038, 33039, 33040] + z(4) + [33028, 0]),
    103: (16, 16, z(16) + [9155, 9156, 0, 0, 33032, 0, 0, 32794, 0, 0]),
    186: (32, 32, [57637, 57636, 57600, 57601, 57602, 33055, 33029, 57607, 57606, 57609, 57612, 32818, 32819,
                   32820, 32823, 32822, 32921, 32926, 0, 0, 32854, 0, 0, 33034, 29219, 33036, 33021, 33033,
                   32934, 32855, 0, 0, 0, 0, 32795, 29383, 32856, 32773, 32853, 32852, 32859, 33054, 33038,
                   33039, 33040, 32990, 33076, 33093]),
    190: (32, 32, [32932, 0, 32993, 32992, 0, 32999, 32996, 32998, 0, 32815, 32930, 32920, 32923, 0, 0, 33052,
                   33063]),
    189: (32, 32, None), 193: (16, 16, None),
    187: (32, 32, None), 192: (16, 16, None),
    188: (32, 32, [32786, 32774, 32792, 32793, 32796, 32798, 32797, 32780, 32778, 32776, 32785, 32781, 32783,
                   32866, 33064, 33091]),
    196: (32, 32, [32865, 33017, 32935, 32812, 32848, 32811, 32810, 32808, 32809, 32919, 32916, 33088, 33105,
                   33106, 32953, 32954]),
    32839: (16, 16, [0, 0, 0, 29001, 29002, 29003] + z(6)),
    32841: (16, 16, [29199, 29196, 0, 29197, 29192, 0, 0, 29194, 29193, 29195] + z(4)),
    191: (100, 130, [132, 57696]),
    212: (16, 16, None), 213: (32, 32, None),
    # The warning mark of templates that do not fit the project.
    9427: (16, 16, [9427]),
    # The plot windows' tool bar and the grid's sub-plot bar (16 by 15, one
    # image per button): plain dark glyphs, no tiles, so that nothing on the
    # bar looks like a plotted or marked symbol.
    12200: (16, 15, [12653, 12665, 12666, 12667, 12663, 12652, 12659, 12649]),
    12696: (16, 15, [12704, 12701]),
    # The title pages' alignment bar: left, centre, right.
    12199: (16, 15, [12646, 12648, 12647]),
}
GLYPH_STRIPS = (12200, 12696, 12199)
PLOTS = [32891, 32879, 32883, 32885, 32881, 32878, 32899, 32880, 32887, 32900, 32897, 32895, 32898, 32886, 32892,
         32901, 32902, 0, 33026, 33035, 33022, 59410, 33031, 33024, 33037, 0, 33018, 33028, 0, 32894, 32875,
         32873, 32872, 32874, 32876, 33058, 33084]
FILTERS = [32830, 32834, 32829, 32833, 32827, 32832, 32828, 32825]
TOOLS = [12653, 12695, 12696, 12697, 12698, 12666, 12661, 12660, 12662, 12667]
for strip, ids in ((189, PLOTS), (193, PLOTS), (187, FILTERS), (192, FILTERS), (212, TOOLS), (213, TOOLS)):
    STRIPS[strip] = (STRIPS[strip][0], STRIPS[strip][1], ids)

# The motif of each command; anything not named is a plain tile.
MOTIFS = {
    "page": [57600, 57601, 57602, 57604, 32818, 32819, 33052, 32932, 33064, 29337, 29335, 33055, 33001, 33019],
    "printer": [57607, 57606, 57609],
    "mail": [32820, 57612, 32822, 32823, 33093],
    "scissors": [57635],
    "copy": [57634, 57637, 57632],
    "arrow_left": [57643, 33040, 32798],
    "arrow_right": [57644, 29204, 32934, 33076, 32990, 33036, 33033, 33029],
    "scatter": [32891, 32883, 32885, 33037, 32785, 32781, 32783, 33018, 32895, 32887, 32875, 32874, 32786],
    "bars": [32878, 32899, 33024, 33028, 32776, 33091, 32880, 32900, 32898, 33058, 32774, 32901, 32886],
    "line": [32879, 32881, 33031, 32778, 32897, 32876, 32892, 32873, 32872, 32894, 32902, 32791],
    "table": [33026, 33035, 33022, 59410, 32780, 33084, 32865, 33017, 32935, 32919, 32916, 32810, 32808, 32809,
              32953, 32954],
    "funnel": FILTERS + [32826, 32793],
    "gear": [32792, 32795, 32853, 32856, 32855, 32854, 32920, 32796, 32797, 33027, 32847],
    "plus": [32852, 32921, 32848, 32993, 29219, 32773, 33105, 33106],
    "minus": [32859, 32926, 32812, 32811, 32992, 33021, 33088],
    "sort_up": [33038], "sort_down": [33039],
    "lens": [57636, 12667, 12661, 12660, 12662, 12666],
    "select": [12653, 12695, 12696, 12697, 12698],
    "letters": [57696, 29223, 29321, 29322, 29001, 29002, 29003, 29323, 29218, 29213, 29355, 29383],
    "align": [29194, 29193, 29195, 29196, 29199, 29197, 29192],
    "lock": [32994, 9155, 9156],
    "crosshair": [12663], "regression": [12652], "rotate": [12659], "zone": [12649],
    "arrow_left_glyph": [12704], "arrow_right_glyph": [12701], "text_glyph": [12665],
    "align_left": [12646], "align_center": [12648], "align_right": [12647],
    "star": [132, 33034, 32930, 32923, 33063, 32996, 32998, 32999, 32815, 57665, 33032, 32794, 33054, 32866],
}
FAMILY_COLOURS = [(39, 110, 176), (0, 128, 96), (205, 92, 0), (128, 60, 160), (170, 40, 60), (60, 120, 40),
                  (30, 130, 150), (110, 90, 60)]


def family(command):
    # Neighbouring commands share a family colour.
    return FAMILY_COLOURS[(command // 7) % len(FAMILY_COLOURS)]


def motif_of(command):
    for name, ids in MOTIFS.items():
        if command in ids:
            return name
    return "tile"


def draw_motif(d, name, x0, y0, w, h):
    white = (255, 255, 255, 255)
    u = min(w, h) / 16.0
    L, T = x0 + 3 * u, y0 + 3 * u
    R, B = x0 + w - 3 * u, y0 + h - 3 * u
    lw = max(1, int(1.4 * u))
    if name == "page":
        d.polygon([(L + 1 * u, T), (R - 3 * u, T), (R, T + 3 * u), (R, B), (L + 1 * u, B)], outline=white, width=lw)
    elif name == "printer":
        d.rectangle([L, T + 4 * u, R, B - 2 * u], outline=white, width=lw)
        d.rectangle([L + 2 * u, T, R - 2 * u, T + 4 * u], fill=white)
    elif name == "mail":
        d.rectangle([L, T + 2 * u, R, B - 1 * u], outline=white, width=lw)
        d.line([(L, T + 2 * u), ((L + R) / 2, (T + B) / 2), (R, T + 2 * u)], fill=white, width=lw)
    elif name == "scissors":
        d.ellipse([L, B - 4 * u, L + 4 * u, B], outline=white, width=lw)
        d.ellipse([R - 4 * u, B - 4 * u, R, B], outline=white, width=lw)
        d.line([(L + 3 * u, B - 3 * u), (R - 1 * u, T)], fill=white, width=lw)
        d.line([(R - 3 * u, B - 3 * u), (L + 1 * u, T)], fill=white, width=lw)
    elif name == "copy":
        d.rectangle([L, T, R - 3 * u, B - 3 * u], outline=white, width=lw)
        d.rectangle([L + 3 * u, T + 3 * u, R, B], fill=white)
    elif name in ("arrow_left", "arrow_right"):
        m = (T + B) / 2
        if name == "arrow_left":
            d.polygon([(L, m), (L + 4 * u, T + 1 * u), (L + 4 * u, B - 1 * u)], fill=white)
            d.line([(L + 3 * u, m), (R, m)], fill=white, width=lw + 1)
        else:
            d.polygon([(R, m), (R - 4 * u, T + 1 * u), (R - 4 * u, B - 1 * u)], fill=white)
            d.line([(L, m), (R - 3 * u, m)], fill=white, width=lw + 1)
    elif name == "scatter":
        for fx, fy in ((0.15, 0.7), (0.35, 0.45), (0.55, 0.6), (0.7, 0.25), (0.85, 0.5), (0.4, 0.8)):
            cx, cy = L + fx * (R - L), T + fy * (B - T)
            r = 1.3 * u
            d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=white)
    elif name == "bars":
        n = 4
        bw = (R - L) / (2 * n - 1)
        for i, f in enumerate((0.5, 0.9, 0.3, 0.7)):
            x = L + 2 * i * bw
            d.rectangle([x, B - f * (B - T), x + bw, B], fill=white)
    elif name == "line":
        pts = [(L + f * (R - L), T + g * (B - T)) for f, g in ((0, 0.8), (0.25, 0.4), (0.5, 0.65), (0.75, 0.1), (1, 0.5))]
        d.line(pts, fill=white, width=lw + 1, joint="curve")
    elif name == "table":
        d.rectangle([L, T, R, B], outline=white, width=lw)
        for f in (1 / 3, 2 / 3):
            d.line([(L, T + f * (B - T)), (R, T + f * (B - T))], fill=white, width=lw)
        d.line([((L + R) / 2, T), ((L + R) / 2, B)], fill=white, width=lw)
    elif name == "funnel":
        d.polygon([(L, T), (R, T), ((L + R) / 2 + 1.5 * u, (T + B) / 2), ((L + R) / 2 + 1.5 * u, B),
                   ((L + R) / 2 - 1.5 * u, B), ((L + R) / 2 - 1.5 * u, (T + B) / 2)], fill=white)
    elif name == "gear":
        cx, cy, r = (L + R) / 2, (T + B) / 2, (R - L) / 2
        for i in range(8):
            import math
            a = i * math.pi / 4
            d.line([(cx, cy), (cx + r * math.cos(a), cy + r * math.sin(a))], fill=white, width=lw + 1)
        d.ellipse([cx - 0.65 * r, cy - 0.65 * r, cx + 0.65 * r, cy + 0.65 * r], fill=white)
        col = (0, 0, 0, 0)
        d.ellipse([cx - 0.25 * r, cy - 0.25 * r, cx + 0.25 * r, cy + 0.25 * r], fill=col)
    elif name in ("plus", "minus"):
        m, c = (T + B) / 2, (L + R) / 2
        d.rectangle([L, m - 1.2 * u, R, m + 1.2 * u], fill=white)
        if name == "plus":
            d.rectangle([c - 1.2 * u, T, c + 1.2 * u, B], fill=white)
    elif name in ("sort_up", "sort_down"):
        for i in range(3):
            y = T + i * 3.5 * u
            length = (i + 1) / 3 if name == "sort_up" else (3 - i) / 3
            d.rectangle([L, y, L + length * (R - L), y + 2 * u], fill=white)
    elif name == "lens":
        d.ellipse([L, T, L + 7 * u, T + 7 * u], outline=white, width=lw + 1)
        d.line([(L + 6 * u, T + 6 * u), (R, B)], fill=white, width=lw + 2)
    elif name == "select":
        d.polygon([(L, T), (R - 2 * u, (T + B) / 2), ((L + R) / 2, (T + B) / 2 + 1 * u), (L + 2 * u, B)], fill=white)
    elif name == "letters":
        d.line([(L, B), ((L + R) / 2, T), (R, B)], fill=white, width=lw + 1)
        d.line([(L + 2.5 * u, B - 3.5 * u), (R - 2.5 * u, B - 3.5 * u)], fill=white, width=lw)
    elif name == "align":
        for i, f in enumerate((1.0, 0.6, 0.85, 0.5)):
            y = T + i * 2.8 * u
            d.rectangle([L, y, L + f * (R - L), y + 1.4 * u], fill=white)
    elif name in ("align_left", "align_center", "align_right"):
        # Lines of text of unequal lengths against the left edge, the
        # middle or the right edge.
        for i, f in enumerate((1.0, 0.55, 0.8, 0.45)):
            y = T + i * 2.8 * u
            width = f * (R - L)
            left = L if name == "align_left" else R - width if name == "align_right" else (L + R - width) / 2
            d.rectangle([left, y, left + width, y + 1.4 * u], fill=white)
    elif name == "lock":
        d.rectangle([L + 1 * u, (T + B) / 2, R - 1 * u, B], fill=white)
        d.arc([L + 3 * u, T, R - 3 * u, (T + B) / 2 + 3 * u], 180, 360, fill=white, width=lw + 1)
    elif name == "star":
        import math
        cx, cy, r = (L + R) / 2, (T + B) / 2, (R - L) / 2
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        d.polygon(pts, fill=white)
    elif name == "crosshair":
        c, m = (L + R) / 2, (T + B) / 2
        d.line([(c, T), (c, B)], fill=white, width=lw)
        d.line([(L, m), (R, m)], fill=white, width=lw)
        d.ellipse([c - 3 * u, m - 3 * u, c + 3 * u, m + 3 * u], outline=white, width=lw)
    elif name == "regression":
        for fx, fy in ((0.1, 0.75), (0.35, 0.45), (0.6, 0.55), (0.85, 0.15)):
            cx, cy = L + fx * (R - L), T + fy * (B - T)
            d.ellipse([cx - 1.2 * u, cy - 1.2 * u, cx + 1.2 * u, cy + 1.2 * u], fill=white)
        d.line([(L, B), (R, T)], fill=white, width=lw)
    elif name == "rotate":
        d.arc([L, T, R, B], 30, 320, fill=white, width=lw + 1)
        d.polygon([(R, T + 1 * u), (R, T + 6 * u), (R - 5 * u, T + 5 * u)], fill=white)
    elif name == "zone":
        d.rectangle([L, T + 3 * u, R, B - 3 * u], outline=white, width=lw)
        d.line([(L, (T + B) / 2), (R, (T + B) / 2)], fill=white, width=lw)
    elif name in ("arrow_left_glyph", "arrow_right_glyph"):
        m = (T + B) / 2
        if name == "arrow_left_glyph":
            d.polygon([(L + 1 * u, m), (R - 2 * u, T), (R - 2 * u, B)], fill=white)
        else:
            d.polygon([(R - 1 * u, m), (L + 2 * u, T), (L + 2 * u, B)], fill=white)
    elif name == "text_glyph":
        d.line([(L, T), (R, T)], fill=white, width=lw + 1)
        d.line([((L + R) / 2, T), ((L + R) / 2, B)], fill=white, width=lw + 1)
    else:
        d.line([(L, B), (R, T)], fill=white, width=lw + 1)


def draw_warning(w, h):
    big = Image.new("RGBA", (w * SCALE, h * SCALE), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    W, H = w * SCALE, h * SCALE
    d.polygon([(W / 2, SCALE), (W - SCALE, H - SCALE), (SCALE, H - SCALE)], fill=(240, 180, 0, 255),
              outline=(150, 90, 0, 255))
    d.rectangle([W / 2 - SCALE, H * 0.35, W / 2 + SCALE, H * 0.68], fill=(40, 30, 0, 255))
    d.rectangle([W / 2 - SCALE, H * 0.75, W / 2 + SCALE, H * 0.84], fill=(40, 30, 0, 255))
    return big.resize((w, h), Image.LANCZOS)


def draw_glyph(command, w, h):
    # The motif alone in a dark grey, drawn in white and then tinted.
    big = Image.new("RGBA", (w * SCALE, h * SCALE), (0, 0, 0, 0))
    draw_motif(ImageDraw.Draw(big), motif_of(command), 0, 0, w * SCALE, h * SCALE)
    small = big.resize((w, h), Image.LANCZOS)
    grey = Image.new("RGBA", (w, h), (72, 72, 72, 255))
    grey.putalpha(small.getchannel("A"))
    return grey


def draw_icon(command, w, h, glyph=False):
    if glyph:
        return draw_glyph(command, w, h)
    if command == 9427:
        return draw_warning(w, h)
    big = Image.new("RGBA", (w * SCALE, h * SCALE), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    W, H = w * SCALE, h * SCALE
    r = min(W, H) // 5
    d.rounded_rectangle([SCALE // 2, SCALE // 2, W - 1 - SCALE // 2, H - 1 - SCALE // 2], radius=r,
                        fill=family(command) + (255,))
    if w >= 64:  # the tooltip pictures: a large motif on a lighter frame
        d.rounded_rectangle([W // 8, H // 8, W - W // 8, H - H // 8], radius=r, outline=(255, 255, 255, 255),
                            width=2 * SCALE)
    draw_motif(d, motif_of(command), 0, 0, W, H)
    return big.resize((w, h), Image.LANCZOS)


def draw_strip(strip):
    w, h, ids = STRIPS[strip]
    picture = Image.new("RGBA", (w * len(ids), h), (0, 0, 0, 0))
    for slot, command in enumerate(ids):
        if command:
            picture.paste(draw_icon(command, w, h, strip in GLYPH_STRIPS), (slot * w, 0))
    if strip in GLYPH_STRIPS:
        # Tool bar bitmaps are opaque: their light grey is the bar's face.
        face = Image.new("RGBA", picture.size, (192, 192, 192, 255))
        face.alpha_composite(picture)
        picture = face.convert("RGB")
    picture.save(os.path.join(HERE, "strip%d.png" % strip), optimize=True)


if __name__ == "__main__":
    for strip in sorted(STRIPS):
        draw_strip(strip)
