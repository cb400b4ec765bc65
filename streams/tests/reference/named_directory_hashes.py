#!/usr/bin/env python3
"""Hashes and table order of the names used by the named-directory tests.

A name is cut to 11 characters; its hash is 32-bit FNV-1 (multiply by the
prime, then exclusive-or the character taken as a signed byte widened to 32
bits). Entries are sorted by hash, then by the name's bytes.
"""

def stored(name: bytes) -> bytes:
    return name[:11]

def fnv1(name: bytes) -> int:
    h = 2166136261
    for b in name:
        h = (h * 16777619) & 0xFFFFFFFF
        signed = b - 256 if b >= 128 else b
        h ^= signed & 0xFFFFFFFF
    return h

names = [b"alpha", b"beta", b"gamma", b"delta", b"\xc3\xa5r", b"ExtraordinaryLongName"]
rows = sorted((fnv1(stored(n)), stored(n)) for n in names)
for h, n in rows:
    print(f"0x{h:08X}u  {n!r}")
