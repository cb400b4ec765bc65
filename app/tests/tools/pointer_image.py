#!/usr/bin/python3
"""Prints the X pointer's current picture as the X server shows it (the
XFixes extension; xdotool and screenshots do not see the pointer):
"WIDTHxHEIGHT hot X,Y NAME", NAME "-" for a picture without a name.

Usage: pointer_image.py   (on $DISPLAY)
"""
import ctypes
import ctypes.util
import sys


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_short),
        ("y", ctypes.c_short),
        ("width", ctypes.c_ushort),
        ("height", ctypes.c_ushort),
        ("xhot", ctypes.c_ushort),
        ("yhot", ctypes.c_ushort),
        ("cursor_serial", ctypes.c_ulong),
        ("pixels", ctypes.c_void_p),
        ("atom", ctypes.c_ulong),
        ("name", ctypes.c_char_p),
    ]


def main():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        print("cannot open the display", file=sys.stderr)
        return 2
    image = xfixes.XFixesGetCursorImage(display)
    if not image:
        print("the server has no XFixes pointer image", file=sys.stderr)
        return 3
    c = image.contents
    name = c.name.decode() if c.name else "-"
    print("%dx%d hot %d,%d %s" % (c.width, c.height, c.xhot, c.yhot, name or "-"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
