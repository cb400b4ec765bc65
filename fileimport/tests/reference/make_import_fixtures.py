#!/usr/bin/python3
"""Makes the fixtures of the CSV and DIF tests from independent tools.

Needs the Debian packages python3-pandas and gnumeric (ssconvert):
    apt-get install -y --no-install-recommends python3-pandas gnumeric
Run from this folder, with the path of the built ozimportcells tool:
    /usr/bin/python3 make_import_fixtures.py ../../../build/bin/ozimportcells

Writes into ../data:
- pandas_semicolon.csv: a table written by pandas' to_csv(sep=';',
  decimal=',', encoding='utf-8-sig'); pandas_semicolon.cells: its cells as
  python's csv module reads them; pandas_semicolon.numbers: pandas' own
  values of the numeric cells.
- cr_only.csv and cr_only.cells: lines ended by a lone CR.
- gnumeric.dif: a table written by gnumeric's ssconvert;
  gnumeric_export.cells: the cells of ssconvert's CSV export of that file.
- dif_source.csv: a table; ours.dif: that table written by our DIF writer
  (the tool); ours_ssconvert.cells: the cells ssconvert reads from ours.dif.

A .cells file holds one line per non-empty cell: column, row and text,
separated by tabs, with backslash, tab, CR and LF in the text escaped as
\\\\, \\t, \\r and \\n; its first line is "size<TAB>columns<TAB>rows".
"""
import csv
import io
import math
import os
import subprocess
import sys
import tempfile

import pandas as pd

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def escape(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n"))


def write_cells(name, rows):
    columns = max((len(r) for r in rows), default=0)
    with open(os.path.join(DATA, name), "w", encoding="utf-8", newline="\n") as out:
        out.write("size\t%d\t%d\n" % (columns, len(rows)))
        for r, row in enumerate(rows, start=1):
            for c, text in enumerate(row, start=1):
                if text != "":
                    out.write("%d\t%d\t%s\n" % (c, r, escape(text)))


def csv_rows(path, delimiter, encoding="utf-8"):
    with open(path, encoding=encoding, newline="") as f:
        return list(csv.reader(f, delimiter=delimiter))


def pandas_fixture():
    frame = pd.DataFrame({
        "Größe": ["alpha", "semi;colon", 'say "hi" twice ""', "two\nlines", "Ünïcødé €", "", "comma,inside"],
        "Value": [1.5, -2.25, 1234.5678, 1e-05, 1234567.0, math.nan, 0.1],
        "Count": [1, 2, 3, 4, 5, 6, 7],
    })
    path = os.path.join(DATA, "pandas_semicolon.csv")
    frame.to_csv(path, sep=";", decimal=",", encoding="utf-8-sig", index=False)
    write_cells("pandas_semicolon.cells", csv_rows(path, ";", "utf-8-sig"))
    with open(os.path.join(DATA, "pandas_semicolon.numbers"), "w", newline="\n") as out:
        for r, (value, count) in enumerate(zip(frame["Value"], frame["Count"]), start=2):
            if not math.isnan(value):
                out.write("2\t%d\t%r\n" % (r, float(value)))
            out.write("3\t%d\t%r\n" % (r, float(count)))


def cr_only_fixture():
    path = os.path.join(DATA, "cr_only.csv")
    with open(path, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f, lineterminator="\r")
        writer.writerows([["a", "b", "c"], ["1", "2", "3"], ["x y", "", "z"], ["4", '"q"', "5"]])
    write_cells("cr_only.cells", csv_rows(path, ","))


def gnumeric_fixture(work):
    source = os.path.join(work, "gnumeric_source.csv")
    with open(source, "w", encoding="utf-8", newline="") as f:
        csv.writer(f).writerows([
            ["Name", "Weight", "Height"],
            ["first", "1234.5678", "12"],
            ["second", "1234567", ""],
            ["third one", "-0.5", "7"],
            ["", "3", "text"],
        ])
    dif = os.path.join(DATA, "gnumeric.dif")
    subprocess.run(["ssconvert", "--export-type=Gnumeric_dif:dif", source, dif], check=True)
    export = os.path.join(work, "gnumeric_export.csv")
    subprocess.run(["ssconvert", "--export-type=Gnumeric_stf:stf_csv", dif, export], check=True)
    write_cells("gnumeric_export.cells", csv_rows(export, ","))


def ours_fixture(tool, work):
    source = os.path.join(DATA, "dif_source.csv")
    with open(source, "w", encoding="utf-8", newline="") as f:
        csv.writer(f).writerows([
            ["Name", "Value", "Whole"],
            ["plain", "1234.5678", "1234567"],
            ["with space", "-0.25", ""],
            ["", "1e-05", "42"],
            ["last", "", "7"],
        ])
    ours = os.path.join(DATA, "ours.dif")
    subprocess.run([tool, "--write", ours, source], check=True)
    export = os.path.join(work, "ours_ssconvert.csv")
    subprocess.run(["ssconvert", "--export-type=Gnumeric_stf:stf_csv", ours, export], check=True)
    write_cells("ours_ssconvert.cells", csv_rows(export, ","))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_import_fixtures.py PATH-OF-ozimportcells")
    os.makedirs(DATA, exist_ok=True)
    pandas_fixture()
    cr_only_fixture()
    with tempfile.TemporaryDirectory() as work:
        gnumeric_fixture(work)
        ours_fixture(sys.argv[1], work)


if __name__ == "__main__":
    main()
