#!/usr/bin/env python3
"""Reads a report written as a web archive with Python's own email package.

    check_report_archive.py ARCHIVE

Succeeds (prints "pictures N") when the archive is one multipart/related
message whose root part (the one its "start" names, else the first) is
text/html, every other part is an image/png whose body is a PNG picture,
and every picture the page shows is one of those parts (matched by
Content-Location, resolved against the root's and percent-decoded)."""
import email
import email.policy
import html.parser
import sys
import urllib.parse


class Pictures(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.sources = []

    def handle_starttag(self, tag, attrs):
        if tag == "img":
            for name, value in attrs:
                if name == "src" and value:
                    self.sources.append(value)


def main():
    with open(sys.argv[1], "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    if message.get_content_type() != "multipart/related":
        sys.exit("not multipart/related: " + message.get_content_type())
    parts = list(message.iter_parts())
    start = message.get_param("start")
    root = parts[0] if parts else None
    if start:
        for part in parts:
            if part["Content-ID"] and part["Content-ID"].strip() == start.strip():
                root = part
    if root is None or root.get_content_type() != "text/html":
        sys.exit("the root part is not text/html")
    base = root["Content-Location"] or ""
    locations = set()
    for part in parts:
        if part is root:
            continue
        if part.get_content_type() != "image/png":
            sys.exit("a part is " + part.get_content_type())
        if not part.get_payload(decode=True).startswith(b"\x89PNG\r\n\x1a\n"):
            sys.exit("the part " + str(part["Content-Location"]) + " is not a PNG picture")
        locations.add(urllib.parse.unquote(urllib.parse.urljoin(base, part["Content-Location"] or "")))
    page = Pictures()
    page.feed(root.get_content())
    if not page.sources:
        sys.exit("the page shows no picture")
    for src in page.sources:
        if urllib.parse.unquote(urllib.parse.urljoin(base, src)) not in locations:
            sys.exit("the picture " + src + " has no part")
    print("pictures", len(locations))


main()
