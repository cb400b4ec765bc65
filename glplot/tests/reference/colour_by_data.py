#!/usr/bin/python3
"""Expected colours of the colour-by-data tests: linear in hue, saturation and
value between the begin and end colours, as colorsys converts them."""
import colorsys


def rgb(c):
    return ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0


def hsv_mix(a, b, t):
    ha, sa, va = colorsys.rgb_to_hsv(*rgb(a))
    hb, sb, vb = colorsys.rgb_to_hsv(*rgb(b))
    r, g, bl = colorsys.hsv_to_rgb(ha + (hb - ha) * t, sa + (sb - sa) * t, va + (vb - va) * t)
    return (round(r * 255) << 16) | (round(g * 255) << 8) | round(bl * 255)


for t in (0.5, 0.25):
    print("blue to red at %.2f: 0x%06X" % (t, hsv_mix(0x0000FF, 0xFF0000, t)))
