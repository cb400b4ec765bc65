#!/usr/bin/python3
"""Writes iris.csv and iris_new.csv: Fisher's (Anderson's) iris measurements,
150 flowers of three species, as R's datasets::iris holds them (the values
below are that public table, row by row; the column sums are checked so a
slip in the transcription cannot pass unnoticed).

iris_new.csv holds six flowers to add as a prediction set: the first two of
each species, versicolor first, named "new1" ... "new6". (A first data row
whose numbers fall evenly, as those of the first setosa do, looks like a
row of wavelengths to the layout detection of a short file.)

Run from anywhere: /usr/bin/python3 examples/make_iris.py
"""
import os

SETOSA = """
5.1 3.5 1.4 0.2|4.9 3.0 1.4 0.2|4.7 3.2 1.3 0.2|4.6 3.1 1.5 0.2|5.0 3.6 1.4 0.2
5.4 3.9 1.7 0.4|4.6 3.4 1.4 0.3|5.0 3.4 1.5 0.2|4.4 2.9 1.4 0.2|4.9 3.1 1.5 0.1
5.4 3.7 1.5 0.2|4.8 3.4 1.6 0.2|4.8 3.0 1.4 0.1|4.3 3.0 1.1 0.1|5.8 4.0 1.2 0.2
5.7 4.4 1.5 0.4|5.4 3.9 1.3 0.4|5.1 3.5 1.4 0.3|5.7 3.8 1.7 0.3|5.1 3.8 1.5 0.3
5.4 3.4 1.7 0.2|5.1 3.7 1.5 0.4|4.6 3.6 1.0 0.2|5.1 3.3 1.7 0.5|4.8 3.4 1.9 0.2
5.0 3.0 1.6 0.2|5.0 3.4 1.6 0.4|5.2 3.5 1.5 0.2|5.2 3.4 1.4 0.2|4.7 3.2 1.6 0.2
4.8 3.1 1.6 0.2|5.4 3.4 1.5 0.4|5.2 4.1 1.5 0.1|5.5 4.2 1.4 0.2|4.9 3.1 1.5 0.2
5.0 3.2 1.2 0.2|5.5 3.5 1.3 0.2|4.9 3.6 1.4 0.1|4.4 3.0 1.3 0.2|5.1 3.4 1.5 0.2
5.0 3.5 1.3 0.3|4.5 2.3 1.3 0.3|4.4 3.2 1.3 0.2|5.0 3.5 1.6 0.6|5.1 3.8 1.9 0.4
4.8 3.0 1.4 0.3|5.1 3.8 1.6 0.2|4.6 3.2 1.4 0.2|5.3 3.7 1.5 0.2|5.0 3.3 1.4 0.2
"""
VERSICOLOR = """
7.0 3.2 4.7 1.4|6.4 3.2 4.5 1.5|6.9 3.1 4.9 1.5|5.5 2.3 4.0 1.3|6.5 2.8 4.6 1.5
5.7 2.8 4.5 1.3|6.3 3.3 4.7 1.6|4.9 2.4 3.3 1.0|6.6 2.9 4.6 1.3|5.2 2.7 3.9 1.4
5.0 2.0 3.5 1.0|5.9 3.0 4.2 1.5|6.0 2.2 4.0 1.0|6.1 2.9 4.7 1.4|5.6 2.9 3.6 1.3
6.7 3.1 4.4 1.4|5.6 3.0 4.5 1.5|5.8 2.7 4.1 1.0|6.2 2.2 4.5 1.5|5.6 2.5 3.9 1.1
5.9 3.2 4.8 1.8|6.1 2.8 4.0 1.3|6.3 2.5 4.9 1.5|6.1 2.8 4.7 1.2|6.4 2.9 4.3 1.3
6.6 3.0 4.4 1.4|6.8 2.8 4.8 1.4|6.7 3.0 5.0 1.7|6.0 2.9 4.5 1.5|5.7 2.6 3.5 1.0
5.5 2.4 3.8 1.1|5.5 2.4 3.7 1.0|5.8 2.7 3.9 1.2|6.0 2.7 5.1 1.6|5.4 3.0 4.5 1.5
6.0 3.4 4.5 1.6|6.7 3.1 4.7 1.5|6.3 2.3 4.4 1.3|5.6 3.0 4.1 1.3|5.5 2.5 4.0 1.3
5.5 2.6 4.4 1.2|6.1 3.0 4.6 1.4|5.8 2.6 4.0 1.2|5.0 2.3 3.3 1.0|5.6 2.7 4.2 1.3
5.7 3.0 4.2 1.2|5.7 2.9 4.2 1.3|6.2 2.9 4.3 1.3|5.1 2.5 3.0 1.1|5.7 2.8 4.1 1.3
"""
VIRGINICA = """
6.3 3.3 6.0 2.5|5.8 2.7 5.1 1.9|7.1 3.0 5.9 2.1|6.3 2.9 5.6 1.8|6.5 3.0 5.8 2.2
7.6 3.0 6.6 2.1|4.9 2.5 4.5 1.7|7.3 2.9 6.3 1.8|6.7 2.5 5.8 1.8|7.2 3.6 6.1 2.5
6.5 3.2 5.1 2.0|6.4 2.7 5.3 1.9|6.8 3.0 5.5 2.1|5.7 2.5 5.0 2.0|5.8 2.8 5.1 2.4
6.4 3.2 5.3 2.3|6.5 3.0 5.5 1.8|7.7 3.8 6.7 2.2|7.7 2.6 6.9 2.3|6.0 2.2 5.0 1.5
6.9 3.2 5.7 2.3|5.6 2.8 4.9 2.0|7.7 2.8 6.7 2.0|6.3 2.7 4.9 1.8|6.7 3.3 5.7 2.1
7.2 3.2 6.0 1.8|6.2 2.8 4.8 1.8|6.1 3.0 4.9 1.8|6.4 2.8 5.6 2.1|7.2 3.0 5.8 1.6
7.4 2.8 6.1 1.9|7.9 3.8 6.4 2.0|6.4 2.8 5.6 2.2|6.3 2.8 5.1 1.5|6.1 2.6 5.6 1.4
7.7 3.0 6.1 2.3|6.3 3.4 5.6 2.4|6.4 3.1 5.5 1.8|6.0 3.0 4.8 1.8|6.9 3.1 5.4 2.1
6.7 3.1 5.6 2.4|6.9 3.1 5.1 2.3|5.8 2.7 5.1 1.9|6.8 3.2 5.9 2.3|6.7 3.3 5.7 2.5
6.7 3.0 5.2 2.3|6.3 2.5 5.0 1.9|6.5 3.0 5.2 2.0|6.2 3.4 5.4 2.3|5.9 3.0 5.1 1.8
"""

COLUMNS = ["Sepal.Length", "Sepal.Width", "Petal.Length", "Petal.Width"]
# Column sums of the published table (tenths), per species.
SUMS = {"setosa": (2503, 1714, 731, 123), "versicolor": (2968, 1385, 2130, 663),
        "virginica": (3294, 1487, 2776, 1013)}


def flowers():
    rows = []
    for species, text in (("setosa", SETOSA), ("versicolor", VERSICOLOR), ("virginica", VIRGINICA)):
        group = []
        for line in text.strip().splitlines():
            for cells in line.split("|"):
                values = cells.split()
                assert len(values) == 4, cells
                group.append(values)
        assert len(group) == 50, (species, len(group))
        sums = tuple(sum(round(float(r[i]) * 10) for r in group) for i in range(4))
        assert sums == SUMS[species], (species, sums)
        rows += [(values, species) for values in group]
    return rows


def write(path, header, rows):
    with open(path, "w", newline="\n") as out:
        out.write(",".join(header) + "\n")
        for row in rows:
            out.write(",".join(row) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = flowers()
    write(os.path.join(here, "iris.csv"), ["Flower"] + COLUMNS + ["Species"],
          [[str(n + 1)] + values + [species] for n, (values, species) in enumerate(rows)])
    picks = [50, 51, 100, 101, 0, 1]
    write(os.path.join(here, "iris_new.csv"), ["Flower"] + COLUMNS + ["Species"],
          [["new%d" % (k + 1)] + rows[n][0] + [rows[n][1]] for k, n in enumerate(picks)])


if __name__ == "__main__":
    main()
