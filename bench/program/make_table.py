#!/usr/bin/python3
"""Writes the benchmark table: an identifier column and 20 numbers per row
(or COLUMNS), three latent factors plus noise, from a fixed seed, so every
run and every machine reads the same bytes. Usage: make_table.py ROWS
OUT.csv [COLUMNS]"""
import sys

import numpy as np


def main():
    rows, out = int(sys.argv[1]), sys.argv[2]
    columns = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    rng = np.random.default_rng(20240140)
    loadings = rng.normal(size=(3, columns))
    chunk = 100_000
    with open(out, "w", newline="\n") as f:
        f.write("ID," + ",".join(f"x{j + 1}" for j in range(columns)) + "\n")
        for start in range(0, rows, chunk):
            n = min(chunk, rows - start)
            latent = rng.normal(size=(n, 3)) * np.array([3.0, 2.0, 1.2])
            x = latent @ loadings + rng.normal(scale=0.5, size=(n, columns)) + 10.0
            ids = np.char.add("O", np.arange(start + 1, start + n + 1).astype(str))
            body = np.char.mod("%.5f", x)
            lines = [i + "," + ",".join(r) for i, r in zip(ids, body)]
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
