#!/usr/bin/env python3
"""Looks up pictures in a web archive as a browser does, with Python's own
email package: the page's reference, resolved against the root part's
Content-Location, must equal a part's Content-Location exactly (no
decoding), and that part must hold the picture's bytes.

    check_references.py ARCHIVE ID=FILE...

ID is the id attribute of an element whose src names the picture, FILE the
file it was made from. Succeeds (prints "found N") when every one is found
and every Content-Location is plain ASCII (no encoded word)."""
import email
import email.policy
import html.parser
import sys
import urllib.parse


class Sources(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.by_id = {}

    def handle_starttag(self, tag, attrs):
        values = dict(attrs)
        if "id" in values and "src" in values:
            self.by_id[values["id"]] = values["src"]


def main():
    archive, wanted = sys.argv[1], [a.split("=", 1) for a in sys.argv[2:]]
    with open(archive, "rb") as f:
        raw = f.read()
    for line in raw.splitlines():
        if line.lower().startswith(b"content-location:") and (b"=?" in line or not line.isascii()):
            sys.exit("a Content-Location is not plain ASCII: %r" % line)
    message = email.message_from_bytes(raw, policy=email.policy.compat32)
    parts = list(message.walk())[1:]
    root = parts[0]
    page = Sources()
    page.feed(root.get_payload(decode=True).decode(root.get_content_charset() or "utf-8"))
    base = root["Content-Location"] or ""
    by_location = {str(p["Content-Location"]): p for p in parts[1:] if p["Content-Location"]}
    for key, name in wanted:
        src = page.by_id.get(key)
        if src is None:
            sys.exit("no element " + key)
        address = urllib.parse.urljoin(base, src)
        part = by_location.get(address)
        if part is None:
            sys.exit("%s: %s names no part (parts: %s)" % (key, address, sorted(by_location)))
        with open(name, "rb") as f:
            if part.get_payload(decode=True) != f.read():
                sys.exit("%s: the part does not hold the bytes of %s" % (key, name))
    print("found", len(wanted))


main()
