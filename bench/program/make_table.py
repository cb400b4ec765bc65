#!/usr/bin/python3
"""Writes the benchmark table: an identifier column and 20 numbers per row,
three latent factors plus noise, from a fixed seed, so every run and every
machine reads the same bytes. Usage: make_table.py ROWS OUT.csv"""
import sys

import numpy as np


def main():
    rows, out = int(sys.argv[1]), sys.argv[2]
    rng = np.random.default_rng(20240140)
    loadings = rng.normal(size=(3, 20))
    chunk = 100_000
    with open(out, "w", newline="\n") as f:
        f.write("ID," + ",".join(f"x{j + 1}" for j in range(20)) + "\n")
        for start in range(0, rows, chunk):
            n = min(chunk, rows - start)
            latent = rng.normal(size=(n, 3)) * np.array([3.0, 2.0, 1.2])
            x = latent @ loadings + rng.normal(scale=0.5, size=(n, 20)) + 10.0
            ids = np.char.add("O", np.arange(start + 1, start + n + 1).astype(str))
            body = np.char.mod("%.5f", x)
            lines = [i + "," + ",".join(r) for i, r in zip(ids, body)]
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
