#!/usr/bin/env python3
"""Key hashes of the identifier indexes, computed independently.

32-bit FNV-1 over the text with ASCII letters upper-cased: start at
2166136261; per byte multiply by 16777619 modulo 2**32, then exclusive-or the
byte taken as a signed 8-bit value widened to 32 bits. Prints C++ table rows.
"""

def fnv1_upper(data: bytes) -> int:
    h = 2166136261
    for b in data:
        if ord('a') <= b <= ord('z'):
            b -= 32
        h = (h * 16777619) & 0xFFFFFFFF
        signed = b - 256 if b >= 128 else b
        h ^= signed & 0xFFFFFFFF
    return h

CASES = [b"", b"A", b"a", b"Obs 1", b"obs 1", b"\xc3\xa9t\xc3\xa9", b"x" * 70]

for text in CASES:
    literal = ''.join(chr(c) if 32 <= c < 127 and c != 0x22 and c != 0x5c else '\\x%02X' % c for c in text)
    print('      {"%s", 0x%08Xu},' % (literal, fnv1_upper(text)))
