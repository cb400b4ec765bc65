#!/usr/bin/python3
"""Asks the window manager to maximise an X window or to give it its own size
again, as its title bar's button does: a _NET_WM_STATE client message to the
root window (xdotool of this release has no such command).

Usage: maximise_window.py WINDOW_ID on|off
"""
import ctypes
import sys

from close_window import client_message, open_display


def main():
    window = int(sys.argv[1])
    on = sys.argv[2] == "on"
    x11, display = open_display()
    event = client_message(x11, display, window, b"_NET_WM_STATE")
    event.xclient.data[0] = 1 if on else 0  # add or remove
    event.xclient.data[1] = x11.XInternAtom(display, b"_NET_WM_STATE_MAXIMIZED_VERT", False)
    event.xclient.data[2] = x11.XInternAtom(display, b"_NET_WM_STATE_MAXIMIZED_HORZ", False)
    event.xclient.data[3] = 1  # from an application
    substructure = (1 << 19) | (1 << 20)  # SubstructureNotify and SubstructureRedirect
    if not x11.XSendEvent(display, x11.XDefaultRootWindow(display), False, substructure, ctypes.byref(event)):
        sys.exit("not sent")
    x11.XFlush(display)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
