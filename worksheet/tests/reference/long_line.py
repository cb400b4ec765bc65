#!/usr/bin/python3
"""Reference for the text reader's long-line case.

Writes the file the C++ test writes (one line of 200 tab-separated fields
of 1,000 characters each, field k made of the letter 'a' + k % 26 with its
number in front, then a second short line ending in CR LF) and reads it
back with Python's csv module. Prints the numbers the test checks.
"""
import csv
import hashlib
import sys
import tempfile


def field(k):
    head = "%d:" % k
    return head + chr(ord("a") + k % 26) * (1000 - len(head))


def write(path):
    with open(path, "w", newline="") as f:
        f.write("\t".join(field(k) for k in range(200)) + "\n")
        f.write("x\ty\r\n")


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else tempfile.mktemp()
    write(path)
    with open(path, newline="") as f:
        rows = list(csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE))
    first = rows[0]
    print("lines", len(rows))
    print("fields", len(first))
    print("length", sum(len(x) for x in first) + len(first) - 1)
    print("md5", hashlib.md5("|".join(first).encode()).hexdigest())
    print("second", rows[1])


if __name__ == "__main__":
    main()
