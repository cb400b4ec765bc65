#!/usr/bin/env python3
"""Digests of long runs of 'x' for CryptoTest.cpp, computed with hashlib."""
import hashlib

for n in (55, 56, 63, 64, 1023, 1024, 1025):
    print(f'      {{{n}, "{hashlib.md5(b"x" * n).hexdigest()}"}},')
