#!/usr/bin/env python3
"""Writes the page the web-archive tests pack: two flat-colour PNG pictures
in two folders and a style sheet, referred to the ways report pages do
(a percent-encoded folder name with a space, a plain relative path, a LINK)."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PAGE = os.path.join(HERE, "..", "data", "page")


def png(width, height, rgb):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    row = b"\x00" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height, 9))
            + chunk(b"IEND", b""))


def write(relative, data):
    path = os.path.join(PAGE, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    write("my report_files/red.png", png(60, 60, (255, 0, 0)))
    write("pictures/blue.png", png(60, 60, (0, 0, 255)))
    write("style.css", b"body { background: #ffffff; margin: 0; }\nh1 { color: #008000; font-size: 20px; margin: 0; }\n"
                       b"img { display: block; margin: 0; }\n")
    write("page.htm", b"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Model report</title>
<link rel="stylesheet" type="text/css" href="style.css"></head>
<body><h1>Scores of M1</h1>
<p>Observation t[1] \xc3\xa9t\xc3\xa9</p>
<img id="red" src="my%20report_files/red.png" width="60" height="60">
<img id="blue" src="pictures/blue.png" width="60" height="60">
<img id="web" src="http://example.invalid/none.png">
<img id="missing" src="pictures/missing.png">
</body></html>
""")


if __name__ == "__main__":
    main()
