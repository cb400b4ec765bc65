#!/usr/bin/python3
"""Writes the benchmark table: an identifier column and 20 numbers per row
(or COLUMNS), three latent factors plus noise, from a fixed seed, so every
run and every machine reads the same bytes. With a fourth argument "text"
a qualitative column "Group" follows the numbers: one of five words
(the first latent factor's fifth), as a table with a class column has.
Usage: make_table.py ROWS OUT.csv [COLUMNS [text]]"""
import sys

import numpy as np

GROUPS = np.array(["lowest", "low", "middle", "high", "highest"])


def main():
    rows, out = int(sys.argv[1]), sys.argv[2]
    columns = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    text = len(sys.argv) > 4 and sys.argv[4] == "text"
    rng = np.random.default_rng(20240140)
    loadings = rng.normal(size=(3, columns))
    chunk = 100_000
    with open(out, "w", newline="\n") as f:
        f.write("ID," + ",".join(f"x{j + 1}" for j in range(columns)) + (",Group" if text else "") + "\n")
        for start in range(0, rows, chunk):
            n = min(chunk, rows - start)
            latent = rng.normal(size=(n, 3)) * np.array([3.0, 2.0, 1.2])
            x = latent @ loadings + rng.normal(scale=0.5, size=(n, columns)) + 10.0
            ids = np.char.add("O", np.arange(start + 1, start + n + 1).astype(str))
            body = np.char.mod("%.5f", x)
            if text:
                group = GROUPS[np.clip(np.floor(latent[:, 0] / 3.0 + 2.5), 0, 4).astype(int)]
                lines = [i + "," + ",".join(r) + "," + g for i, r, g in zip(ids, body, group)]
            else:
                lines = [i + "," + ",".join(r) for i, r in zip(ids, body)]
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
