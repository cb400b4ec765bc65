#!/usr/bin/env python3
"""Writes tests/data/forged-free-list.otp: a compound file built byte by byte
from the block layout, whose stored free list carries a valid directory
digest but marks every block of its two streams, "alpha" and "beta", free.

Layout (1024-byte blocks, little-endian):
  block 1     directory block: "alpha", "beta", "nordveil_block_file_free_list"
  blocks 2-4  "alpha", 2500 bytes (1003 + 1003 + 494)
  blocks 5-6  "beta", 1500 bytes (1003 + 497)
  block 7     the free list: digest, M = 7, map 0,1,0,0,0,0,0,1

Stream bytes: alpha[i] = (31 i + 7) mod 251, beta[i] = (17 i + 3) mod 253.
Run from this folder:  python3 make_forged_free_list.py
"""
import hashlib
import os
import struct

BLOCK = 1024
PAYLOAD = 1003
TIME = b"Sat Dec 19 09:00:00 2026\n"
FREE_LIST = b"nordveil_block_file_free_list"


def alpha(i):
    return (31 * i + 7) % 251


def beta(i):
    return (17 * i + 3) % 253


def header(number, used, nxt):
    return struct.pack("<IB", number, used) + b"BlockFile\0" + struct.pack("<I", nxt)


def data_block(number, nxt, payload, used_bytes):
    body = header(number, 1, nxt) + struct.pack("<H", used_bytes) + payload.ljust(PAYLOAD, b"\0")
    assert len(body) == BLOCK
    return body


def entry(name, first, size):
    return (name.ljust(257, b"\0") + TIME.ljust(26, b"\0") + TIME.ljust(26, b"\0") +
            struct.pack("<II", first, size))


def chain_blocks(first, content):
    """The data blocks of a stream whose chain runs first, first + 1, ..."""
    count = len(content) // PAYLOAD + 1
    blocks = []
    for k in range(count):
        piece = content[k * PAYLOAD:(k + 1) * PAYLOAD]
        nxt = first + k + 1 if k + 1 < count else 0
        blocks.append(data_block(first + k, nxt, piece, len(piece)))
    return blocks


def directory_digest(entries):
    md5 = hashlib.md5()
    md5.update(struct.pack("<IB", 1, 1) + b"BlockFile" + struct.pack("<I", 0))
    for name, first, size in entries:
        md5.update(name + TIME + TIME + struct.pack("<II", first, size))
    md5.update(b"OvCompoundFile" + bytes(21) + bytes(16) + struct.pack("<H", 0))
    return md5.digest()


def main():
    a = bytes(alpha(i) for i in range(2500))
    b = bytes(beta(i) for i in range(1500))
    highest = 7
    entries = [(b"alpha", 2, len(a)), (b"beta", 5, len(b)), (FREE_LIST, 7, highest + 21)]

    directory = header(1, 1, 0) + b"".join(entry(*e) for e in entries)
    directory += b"OvCompoundFile\0" + bytes(21) + bytes(16) + struct.pack("<H", 0)
    assert len(directory) == BLOCK

    used = [0] * (highest + 1)
    used[1] = 1  # the directory block
    used[7] = 1  # the free list itself; the blocks of alpha (2-4) and beta (5-6) stay 0
    free_list = directory_digest(entries) + struct.pack("<I", highest) + bytes(used)

    blocks = [directory] + chain_blocks(2, a) + chain_blocks(5, b) + [data_block(7, 0, free_list, 0)]
    assert len(blocks) == highest
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "data", "forged-free-list.otp"), "wb") as out:
        out.write(b"".join(blocks))


if __name__ == "__main__":
    main()
