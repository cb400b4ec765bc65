#!/usr/bin/python3
"""Draws the picture of the maker's box (bitmap 13378, strip13378.png): it
covers the whole box, 333 x 174 dialog units, which the window layer shows
as 500 x 283 pixels. The two links (mail at 58,47 and web at 79,59 units)
and "Close" (310,163) are drawn by the box over light ground left free for
them. Ours from end to end; run from anywhere, it writes next to itself."""
import os
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 500, 283
S = 4  # drawn larger, then reduced for smooth edges


def font(size, bold=False):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(os.path.join("/usr/share/fonts/truetype/dejavu", name), size * S)


def main():
    img = Image.new("RGB", (W * S, H * S), (255, 255, 255))
    d = ImageDraw.Draw(img)
    # A soft ground from white at the left to a pale blue at the right.
    for x in range(W * S):
        t = x / (W * S)
        c = (int(255 - 20 * t), int(255 - 12 * t), 255)
        d.line([(x, 0), (x, H * S)], fill=c)
    # The band along the foot, above which "Close" sits on the light ground.
    d.rectangle([0, 250 * S, W * S, 256 * S], fill=(33, 86, 150))
    # The wordmark and its line.
    d.text((24 * S, 14 * S), "Nordveil", font=font(34, True), fill=(33, 86, 150))
    d.text((26 * S, 56 * S), "Multivariate analysis of measured data", font=font(10), fill=(90, 110, 140))
    # Where the links stand: labels to their left.
    d.text((24 * S, 77 * S), "Mail", font=font(9), fill=(90, 110, 140))
    d.text((24 * S, 97 * S), "Web", font=font(9), fill=(90, 110, 140))
    # A scores motif at the right: axes, points and their ellipse.
    cx, cy = 370, 140
    d.line([((cx - 100) * S, cy * S), ((cx + 100) * S, cy * S)], fill=(170, 190, 215), width=2 * S)
    d.line([(cx * S, (cy - 95) * S), (cx * S, (cy + 95) * S)], fill=(170, 190, 215), width=2 * S)
    d.ellipse([(cx - 85) * S, (cy - 45) * S, (cx + 85) * S, (cy + 45) * S], outline=(240, 190, 40), width=4 * S)
    points = [(-60, 20), (-45, 8), (-30, 18), (-20, -2), (-8, 6), (5, -8), (15, 2), (28, -14), (40, -6), (55, -22),
              (-35, -4), (22, -20), (-50, 28), (62, -10)]
    for px, py in points:
        x, y = cx + px, cy + py
        d.ellipse([(x - 5) * S, (y - 5) * S, (x + 5) * S, (y + 5) * S], fill=(33, 86, 150))
    x, y = cx + 88, cy + 62
    d.ellipse([(x - 7) * S, (y - 7) * S, (x + 7) * S, (y + 7) * S], fill=(215, 40, 50))
    img = img.resize((W, H), Image.LANCZOS)
    img.save(os.path.join(HERE, "strip13378.png"), optimize=True)


if __name__ == "__main__":
    main()
