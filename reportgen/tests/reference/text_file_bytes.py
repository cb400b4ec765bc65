#!/usr/bin/env python3
"""Byte sequences the text-file tests expect, from Python's own codecs.

Prints one line per case: name, then the bytes in hex. The C++ tests keep
these as constants (reportgen/tests/TextFileTest.cpp)."""
import codecs

cases = [
    ("bom_utf8", codecs.BOM_UTF8),
    ("bom_utf16le", codecs.BOM_UTF16_LE),
    ("bom_utf16be", codecs.BOM_UTF16_BE),
    ("e_acute_utf8", codecs.BOM_UTF8 + "\u00e9".encode("utf-8")),
    ("e_acute_utf16be", codecs.BOM_UTF16_BE + "\u00e9".encode("utf-16-be")),
    ("e_acute_utf16le", codecs.BOM_UTF16_LE + "\u00e9".encode("utf-16-le")),
    ("e_acute_cp1252", "\u00e9".encode("cp1252")),
    ("grin_utf8", codecs.BOM_UTF8 + "\U0001F600".encode("utf-8")),
    ("grin_utf16le", codecs.BOM_UTF16_LE + "\U0001F600".encode("utf-16-le")),
    # The 6-byte form: each UTF-16 surrogate written as its own 3-byte sequence.
    ("grin_cesu8", codecs.BOM_UTF8 + "".join(chr(u) for u in (0xD83D, 0xDE00)).encode("utf-8", "surrogatepass")),
    ("euro_cp1252", "\u20ac".encode("cp1252")),
]
for name, data in cases:
    print(name, data.hex())
