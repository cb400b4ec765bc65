#!/usr/bin/python3
"""Checks a report written by ozmira's "/r" as a browser would see it.

  check_report.py REPORT.html [--chromium]

- the page parses as HTML (xmllint --html --noout);
- no placeholder is left unfilled (no element of class "OvPlaceholder");
- each quality value shown (R2XCum, R2YCum, Q2Cum, NoiseLevel) is a
  percentage from 0 to 100 or "N/A" (a model without Y has no R2Y and no Q2
  over Y: the example's PCA shows N/A for both);
- every picture names an existing PNG file beside the report;
- with --chromium: headless Chromium renders the page, and the first
  picture (the scores plot) shows in the rendering with its coloured
  pixels (the symbols and axis lines) where its box lies.
Exit status 0 when all hold; otherwise 1 with the reason on stderr.
Needs /usr/bin/python3 (numpy and gi's GdkPixbuf) for --chromium.
"""
import html.parser
import os
import subprocess
import sys
import tempfile


def fail(text):
    sys.stderr.write("check_report: %s\n" % text)
    sys.exit(1)


QUALITY = ("R2XCum", "R2YCum", "Q2Cum", "NoiseLevel")


class Walk(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.unfilled = []
        self.images = []
        self.quality = {}
        self.inside = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "OvPlaceholder" in (a.get("class") or "").split():
            self.unfilled.append(a.get("placeholderid") or a.get("data") or "?")
        if tag == "img":
            self.images.append(a.get("src") or "")
        if "OvUpdatedPlaceholder" in (a.get("class") or "").split() and a.get("placeholderid") in QUALITY:
            self.inside = a.get("placeholderid")
            self.quality[self.inside] = ""

    def handle_data(self, data):
        if self.inside is not None:
            self.quality[self.inside] += data

    def handle_endtag(self, tag):
        if tag == "span":
            self.inside = None


def pixels(path):
    import gi

    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf
    import numpy as np

    pb = GdkPixbuf.Pixbuf.new_from_file(path)
    data = np.frombuffer(pb.get_pixels(), dtype=np.uint8)
    rows = data[: pb.get_rowstride() * (pb.get_height() - 1) + pb.get_width() * pb.get_n_channels()]
    out = np.zeros((pb.get_height(), pb.get_width(), 3), dtype=np.int16)
    for y in range(pb.get_height()):
        start = y * pb.get_rowstride()
        line = rows[start : start + pb.get_width() * pb.get_n_channels()]
        out[y] = line.reshape(pb.get_width(), pb.get_n_channels())[:, :3]
    return out


def saturated(image):
    return (image.max(axis=2) - image.min(axis=2)) > 96


def check_rendering(report, picture):
    import numpy as np

    shot = os.path.join(tempfile.mkdtemp(prefix="ozreport-shot-"), "page.png")
    command = ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
               "--force-device-scale-factor=1", "--window-size=1200,4000", "--screenshot=" + shot,
               "file://" + os.path.abspath(report)]
    run = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
    if run.returncode != 0 or not os.path.exists(shot):
        fail("chromium could not render %s" % report)
    page = pixels(shot)
    plot = pixels(picture)
    coloured = saturated(plot)
    if not coloured.any():
        fail("the picture %s has no coloured pixels" % picture)
    # Find the picture in the rendering: its first coloured pixel, then the
    # whole box compared within a small tolerance.
    py, px = np.argwhere(coloured)[0]
    h, w = plot.shape[:2]
    candidates = np.argwhere(np.abs(page - plot[py, px]).max(axis=2) <= 8)
    for cy, cx in candidates:
        top, left = cy - py, cx - px
        if top < 0 or left < 0 or top + h > page.shape[0] or left + w > page.shape[1]:
            continue
        box = page[top : top + h, left : left + w]
        if np.abs(box[py : py + 8, px : px + 8] - plot[py : py + 8, px : px + 8]).max() > 8:
            continue
        shown = saturated(box)
        agree = np.count_nonzero(shown & coloured) / np.count_nonzero(coloured)
        if agree >= 0.95:
            print("rendered: %s shows at (%d, %d), %.1f%% of its coloured pixels in place"
                  % (os.path.basename(picture), left, top, agree * 100.0))
            return
    fail("the rendering does not show %s" % picture)


def main():
    args = sys.argv[1:]
    chromium = "--chromium" in args
    args = [a for a in args if a != "--chromium"]
    if len(args) != 1:
        fail("usage: check_report.py REPORT.html [--chromium]")
    report = args[0]
    lint = subprocess.run(["xmllint", "--html", "--noout", report], capture_output=True, text=True)
    if lint.returncode != 0 or lint.stderr.strip():
        fail("xmllint: %s" % (lint.stderr.strip() or "status %d" % lint.returncode))
    walk = Walk()
    with open(report, encoding="utf-8-sig") as f:
        walk.feed(f.read())
    if walk.unfilled:
        fail("unfilled placeholders: %s" % ", ".join(walk.unfilled))
    for name, text in sorted(walk.quality.items()):
        text = text.strip()
        if text == "N/A":
            continue
        if not (text.endswith("%") and text[:-1].isdigit() and 0 <= int(text[:-1]) <= 100):
            fail("the placeholder %s shows %r, neither a percentage nor N/A" % (name, text))
    if not walk.images:
        fail("the report has no pictures")
    folder = os.path.dirname(os.path.abspath(report))
    for src in walk.images:
        path = os.path.join(folder, src)
        if os.path.isabs(src) or not os.path.isfile(path):
            fail("the picture %s is not a file beside the report" % src)
        with open(path, "rb") as f:
            if f.read(8) != b"\x89PNG\r\n\x1a\n":
                fail("the picture %s is not a PNG file" % src)
    shown = ", ".join("%s %s" % (k, v.strip()) for k, v in sorted(walk.quality.items()))
    print("checked: %s, %d pictures beside it, no placeholder left%s"
          % (report, len(walk.images), "; " + shown if shown else ""))
    if chromium:
        check_rendering(report, os.path.join(folder, walk.images[0]))


if __name__ == "__main__":
    main()
