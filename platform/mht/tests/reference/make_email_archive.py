#!/usr/bin/env python3
"""Writes data/email_unescaped.mht: a web archive as Python's own email
package writes one when a program hands it file names as they are. The page
refers to "bild 1.png" and "bild ö 1.png" without escapes, and the parts are
filed under the same raw names, the second (not ASCII) as the header
encoding of the email package's default policy makes it."""
import email.policy
import os
from email.message import EmailMessage

from make_page import png

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.join(HERE, "..", "data", "email_unescaped.mht")
PICTURES = [("plain", "bild 1.png", (0, 160, 0)), ("umlaut", "bild \u00f6 1.png", (200, 160, 0))]


def main():
    archive = EmailMessage(policy=email.policy.default)
    archive["MIME-Version"] = "1.0"
    images = "".join('<img id="%s" src="%s" width="8" height="8">\n' % (key, name) for key, name, _ in PICTURES)
    archive.set_content("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Bilder</title></head>\n"
                        "<body><p>Gr\u00fc\u00dfe</p>\n" + images + "</body></html>\n", subtype="html")
    archive.make_related()
    archive.set_boundary("ozmira-fixture")  # the same bytes every time the script runs
    for _, name, rgb in PICTURES:
        archive.add_related(png(8, 8, rgb), maintype="image", subtype="png",
                            headers=["Content-Location: " + name])
    with open(TARGET, "wb") as f:
        f.write(archive.as_bytes(policy=email.policy.default))


if __name__ == "__main__":
    main()
