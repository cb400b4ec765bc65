#!/usr/bin/env python3
"""Reads a web archive with Python's own email package and compares its
parts with the files they were made from.

    check_archive.py ARCHIVE FILE...

Succeeds (prints "parts N") when the archive is one multipart/related
message whose first part is text/html and whose other parts decode to the
bytes of exactly the FILEs given, matched by the file named in each part's
Content-Location (a file: address)."""
import email
import email.policy
import sys
import urllib.parse
import urllib.request


def main():
    archive, files = sys.argv[1], sys.argv[2:]
    with open(archive, "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    if message.get_content_type() != "multipart/related":
        sys.exit("not multipart/related: " + message.get_content_type())
    parts = list(message.iter_parts())
    if not parts or parts[0].get_content_type() != "text/html":
        sys.exit("the first part is not text/html")
    wanted = {}
    for name in files:
        with open(name, "rb") as f:
            wanted[name] = f.read()
    found = {}
    for part in parts[1:]:
        location = part["Content-Location"]
        path = urllib.request.url2pathname(urllib.parse.urlparse(location).path)
        found[path] = part.get_payload(decode=True)
    for name, data in wanted.items():
        match = [p for p in found if p.endswith(name.replace("\\", "/").split("/")[-1]) and found[p] == data]
        if not match:
            sys.exit("no part holds the bytes of " + name)
    if len(found) != len(wanted):
        sys.exit("parts %d, files %d" % (len(found), len(wanted)))
    print("parts", len(found))


main()
