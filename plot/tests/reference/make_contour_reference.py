"""The colour a contour level added between two others takes: the middle of
a three-colour ramp between its neighbours, linear in hue, saturation and
value, each channel floor(255 c). Prints the fixture used by
plot/tests/pages/Plot3DSettingsDialogTest.cpp.

Run: /usr/bin/python3 plot/tests/reference/make_contour_reference.py
"""
import colorsys
import math

BELOW = (200, 40, 10)
ABOVE = (30, 120, 220)


def middle(a, b):
    ha, sa, va = colorsys.rgb_to_hsv(*(c / 255.0 for c in a))
    hb, sb, vb = colorsys.rgb_to_hsv(*(c / 255.0 for c in b))
    r, g, b = colorsys.hsv_to_rgb(ha + (hb - ha) / 2, sa + (sb - sa) / 2, va + (vb - va) / 2)
    return tuple(math.floor(255 * c) for c in (r, g, b))


print("below RGB%s above RGB%s middle RGB%s" % (BELOW, ABOVE, middle(BELOW, ABOVE)))
