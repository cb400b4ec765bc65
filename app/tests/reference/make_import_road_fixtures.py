#!/usr/bin/python3
"""Writes the tables of the import road test with programs other than ours.

Every case below is one table: its header (or none), its rows (numbers,
texts, None for a missing cell) and what the project made from it must hold:
which columns are observation identifiers (the observations' secondary
identifiers; with a template that names none, the primary ones are numbered
1, 2, ...), and how many rows right under the header are taken for
secondary variable identifiers (an axis). Each case is written in every format whose writer
can hold it:

  .csv            Python's csv module
  .tsv            Python's csv module, tab-delimited
  .dif            the DIF layout (TABLE, VECTORS, TUPLES, DATA, then
                  BOT/EOD tuples), written here line by line
  .openpyxl.xlsx  python3-openpyxl
  .xlsxwriter.xlsx python3-xlsxwriter
  .ssconvert.xls  gnumeric's ssconvert (BIFF8), from the openpyxl file;
                  .biff7.ssconvert.xls (BIFF7) and .ssconvert.xlsx the same
                  converter's other writers
  .mat5.mat       scipy.io.savemat, level 5; the header as a VARNAM array
  .mat4.mat       scipy.io.savemat, level 4, tables without a header only
  .sqlite3.db     Python's sqlite3 module: a SQLite database of one table
                  "t", for the tables with names (read through unixODBC
                  and libsqliteodbc, as the create page's database import
                  reads it)
  .jcamp.jdx      a compound JCAMP-DX file of six spectra, written here
                  from the published layout (spectra.jcamp.jdx only)
  chromatogram_N.cdf  python3-netcdf4, the ANDI template: three
                  chromatograms, read as one table (chromatograms.expected)
  .netcdf4.nc     python3-netcdf4, the MVACDF template (names, decimal
                  times and values under column headers), for the table
                  of named measurements

and CASE.expected holds the table the project must show (see
write_expected). Debian packages: python3-scipy, python3-numpy,
python3-openpyxl, python3-xlsxwriter, python3-netcdf4, gnumeric. Run from anywhere:

    /usr/bin/python3 make_import_road_fixtures.py [CASE ...]

with case names to write only those cases' files (the spreadsheet writers
stamp the time into their files: the others stay as they are).

The tests never run this script; they read the files it wrote.
"""
import csv
import os
import random
import sqlite3
import subprocess
import sys
import tempfile

import netCDF4
import numpy as np
import openpyxl
import scipy.io as sio
import xlsxwriter

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "import_roads")
IRIS = os.path.join(HERE, "..", "..", "..", "examples", "iris.csv")


def iris_rows(count):
    with open(IRIS, newline="") as f:
        rows = list(csv.reader(f))[1:count + 1]
    return [[float(v) for v in r[1:5]] for r in rows]


def make_cases():
    rng = random.Random(184)
    cases = []

    def case(name, header, rows, secondary=(), axis_rows=0):
        cases.append(dict(name=name, header=header, rows=rows, secondary=list(secondary), axis_rows=axis_rows,
                          before=[], set_apart=[], dropped=[], merged=[], told=[], xlsx_only=False))

    # Steps between neighbours above 99 in the first rows: data, not an axis.
    rows = [[k + 1, round(rng.uniform(0, 50), 3), round(rng.uniform(150, 900), 3)] for k in range(3)]
    for k in range(9):
        a = round(rng.uniform(0, 900), 3)
        rows.append([k + 4, a, round(a + rng.uniform(-50, 50), 3)])
    case("two_columns", ["id", "a", "b"], rows, secondary=[0])

    # A first data row with two numbers in a wide row.
    rows = [[1, 3.5, None, None, 812.25, None, None]]
    rows += [[k + 2] + [round(rng.uniform(-5, 5), 4) for _ in range(6)] for k in range(9)]
    case("two_numbers_wide", ["id", "v1", "v2", "v3", "v4", "v5", "v6"], rows, secondary=[0])

    # An axis under the names: the one row of secondary variable identifiers.
    rows = [[None, 0, 10, 20, 30, 40]]
    rows += [[k + 1] + [round(rng.uniform(0, 2), 4) for _ in range(5)] for k in range(8)]
    case("axis_row", ["id", "w1", "w2", "w3", "w4", "w5"], rows, secondary=[0], axis_rows=1)

    # Names, missing cells and a text column of repeated classes.
    kinds = ["red", "green", "blue"]
    rows = []
    for k in range(12):
        a = None if k in (3, 7) else round(rng.uniform(-10, 10), 3)
        b = None if k == 5 else round(rng.uniform(100, 200), 2)
        rows.append([k + 1, a, kinds[k % 3], b])
    case("texts_and_gaps", ["id", "a", "kind", "b"], rows, secondary=[0])

    # Large whole-number identifiers: every digit must stay.
    rows = [[100000001 + k, round(rng.uniform(0, 1), 5), round(rng.uniform(0, 1), 5)] for k in range(30)]
    case("large_ids", ["id", "x", "y"], rows, secondary=[0])

    # A repeated whole-number first column: a secondary identifier.
    rows = [[1 + k // 3, round(rng.uniform(0, 1), 4), round(rng.uniform(10, 20), 4)] for k in range(12)]
    case("repeated_first", ["batch", "x", "y"], rows, secondary=[0])

    # Named measurements with their times, as the netCDF template holds
    # them: a text column of names, a column of decimal times, the values.
    rows = [["s%02d" % (k + 1), 45000.25 + k / 4] + r for k, r in enumerate(iris_rows(30))]
    case("named_measurements", ["Name", "Decimal Time", "SL", "SW", "PL", "PW"], rows, secondary=[0])

    # Tables without a header: random doubles, and the first 30 rows of the
    # iris measurements with their first column as it is and rounded.
    rows = [[rng.uniform(0, 1000) for _ in range(4)] for _ in range(10)]
    case("no_header_random", None, rows)
    case("no_header_iris", None, iris_rows(30))
    rounded = [[float(round(r[0]))] + r[1:] for r in iris_rows(30)]
    case("no_header_iris_rounded", None, rounded)
    return cases + make_left_out_cases()


def make_left_out_cases():
    """Tables with cells a row or a column of names leaves empty, and every
    kind of row and column the import leaves out. Each keeps its data (a
    column without a name gets one, "Variable_N" after its place among the
    variables) or is told: the run's lines to find on standard error are
    the case's "told"."""
    rng = random.Random(192)
    cases = []

    def case(name, header, rows, secondary=(0,), axis_rows=0, before=(), set_apart=(), dropped=(), merged=(),
             told=(), xlsx_only=False):
        cases.append(dict(name=name, header=header, rows=rows, secondary=list(secondary), axis_rows=axis_rows,
                          before=list(before), set_apart=list(set_apart), dropped=list(dropped),
                          merged=list(merged), told=list(told), xlsx_only=xlsx_only))

    def numbers(count, width):
        return [[k + 1] + [round(rng.uniform(0, 10), 3) for _ in range(width)] for k in range(count)]

    # One empty cell in a header of four: the header names the columns.
    case("empty_header_narrow", ["ID", "a", None, "c"], numbers(6, 3))
    # The same over a first row that steps evenly, numbered like the rows
    # below it: the first observation, not an axis.
    rows = [[1, 0.5, 1.5, 2.5]] + numbers(6, 3)[1:]
    case("empty_header_even_first", ["ID", "a", None, "c"], rows)
    # One unnamed column among ten, and one among five.
    case("empty_header_wide", ["ID", "a", "b", "c", "d", None, "f", "g", "h", "i"], numbers(8, 9))
    case("empty_header_five", ["ID", "a", None, "c", "d"], numbers(6, 4))
    # A heading merged over two columns (openpyxl's merge_cells("B1:C1")
    # leaves C1 empty), and one merged over the last two.
    case("merged_header", ["ID", "a", None, "c"], numbers(6, 3), merged=["B1:C1"], xlsx_only=True)
    case("merged_header_last", ["ID", "a", "b", None], numbers(6, 3), merged=["C1:D1"], xlsx_only=True)
    # A title over the names.
    case("title_row", ["ID", "a", "b", "c"], numbers(6, 3), before=[["Plant 4, March", None, None, None]],
         told=["Row set apart, not imported as an observation: row 1 (Plant 4, March)."])
    # A row and a column of remarks ("/").
    rows = numbers(6, 3)
    for r in rows:
        r[2] = "z"
    rows.insert(2, ["/ checked by the lab", None, None, None])
    case("remarks", ["ID", "a", "/note", "c"], rows, set_apart=[2], dropped=[2],
         told=["Row set apart, not imported as an observation: row 4 (/ checked by the lab).",
               "Column not imported: column 3 (/note, z, z, z, z, ...)."])
    # Rows without a number among the data: a name alone, a note.
    rows = numbers(6, 3)
    rows[4:4] = [["s7", None, None, None], ["note", "none", None, None]]
    case("rows_without_numbers", ["ID", "a", "b", "c"], rows, set_apart=[4, 5],
         told=["Rows set apart, not imported as observations: row 6 (s7), row 7 (note, none)."])
    # A row longer than the header: its extra field is left out, and told.
    rows = [r + [None] for r in numbers(6, 3)]
    rows[1][4] = 9
    case("long_row", ["ID", "a", "b", "c", None], rows, dropped=[4], told=["Column not imported: column 5 (9)."])
    return cases


def text_of(value):
    if value is None:
        return ""
    if isinstance(value, str):
        return value
    if isinstance(value, int) or float(value).is_integer():
        return str(int(value))
    return repr(float(value))


def all_rows(c):
    return c.get("before", []) + ([c["header"]] if c["header"] else []) + c["rows"]


def write_delimited(c, path, delimiter):
    with open(path, "w", newline="") as f:
        w = csv.writer(f, delimiter=delimiter, lineterminator="\r\n")
        for row in all_rows(c):
            w.writerow([text_of(v) for v in row])


def write_dif(c, path):
    rows = all_rows(c)
    columns = max(len(r) for r in rows)
    lines = ["TABLE", "0,1", '""', "VECTORS", "0,%d" % columns, '""', "TUPLES", "0,%d" % len(rows), '""',
             "DATA", "0,0", '""']
    for row in rows:
        lines += ["-1,0", "BOT"]
        for k in range(columns):
            v = row[k] if k < len(row) else None
            if v is None:
                lines += ["1,0", '""']
            elif isinstance(v, str):
                lines += ["1,0", '"%s"' % v]
            else:
                lines += ["0,%s" % text_of(v), "V"]
    lines += ["-1,0", "EOD"]
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


def write_openpyxl(c, path):
    book = openpyxl.Workbook()
    sheet = book.active
    for r, row in enumerate(all_rows(c), start=1):
        for k, v in enumerate(row, start=1):
            if v is not None:
                sheet.cell(row=r, column=k, value=v)
    for cells in c.get("merged", []):
        sheet.merge_cells(cells)
    book.save(path)


def write_xlsxwriter(c, path):
    book = xlsxwriter.Workbook(path)
    sheet = book.add_worksheet()
    for r, row in enumerate(all_rows(c)):
        for k, v in enumerate(row):
            if v is not None:
                sheet.write(r, k, v)
    book.close()


def numeric_only(c):
    return all(v is None or not isinstance(v, str) for r in c["rows"] for v in r)


def matrix(c):
    return np.array([[np.nan if v is None else float(v) for v in r] for r in c["rows"]])


def write_mat5(c, path):
    arrays = {"X": matrix(c)}
    if c["header"]:
        arrays["VARNAM"] = np.array(c["header"])
    sio.savemat(path, arrays)


def write_mat4(c, path):
    sio.savemat(path, {"X": matrix(c)}, format="4")


def write_netcdf(c, path):
    """The MVACDF template: one observation per measurement (sequence_no),
    its name and decimal time, the values under their column headers."""
    data = netCDF4.Dataset(path, "w", format="NETCDF3_CLASSIC")
    data.mva_template_revision = "1.0"
    data.raw_data_mva_format = "double"
    points = len(c["header"]) - 2
    data.createDimension("number_data_points", points)
    data.createDimension("sequence_no", len(c["rows"]))
    data.createDimension("string_len", 32)
    observation = data.createVariable("observation", "f8", ("sequence_no", "number_data_points"))
    observation[:] = np.array([r[2:] for r in c["rows"]], dtype=float)
    names = data.createVariable("name_of_measurement", "S1", ("sequence_no", "string_len"))
    names[:] = netCDF4.stringtochar(np.array([r[0] for r in c["rows"]], dtype="S32"))
    times = data.createVariable("dectime_of_measurement", "f8", ("sequence_no",))
    times[:] = np.array([r[1] for r in c["rows"]], dtype=float)
    headers = data.createVariable("column_headers", "S1", ("number_data_points", "string_len"))
    headers[:] = netCDF4.stringtochar(np.array(c["header"][2:], dtype="S32"))
    data.close()


def write_sqlite(c, path):
    """One table "t" of the case's columns (INTEGER, REAL or TEXT by what
    they hold; NULL for a missing cell), its rows in order."""
    if os.path.exists(path):
        os.remove(path)
    columns = []
    for k, name in enumerate(c["header"]):
        values = [r[k] for r in c["rows"] if r[k] is not None]
        if any(isinstance(v, str) for v in values):
            kind = "TEXT"
        elif all(isinstance(v, int) for v in values):
            kind = "INTEGER"
        else:
            kind = "REAL"
        columns.append('"%s" %s' % (name, kind))
    connection = sqlite3.connect(path)
    connection.execute("CREATE TABLE t (%s)" % ", ".join(columns))
    connection.executemany("INSERT INTO t VALUES (%s)" % ", ".join("?" * len(columns)), c["rows"])
    connection.commit()
    connection.close()


def write_jcamp_spectra(base):
    """A compound JCAMP-DX file (a LINK block of six infrared spectra of
    twelve points, X++(Y..Y) rows), written from the published layout, and
    the table its project must hold: one observation per spectrum, numbered
    after the reader's own row of the x values, with its title; the x
    values label the variables ("t 400") and are their second identifiers."""
    rng = random.Random(1841)
    points = [400 + 2 * k for k in range(12)]
    lines = ["##TITLE=import road", "##JCAMP-DX=5.01", "##DATA TYPE=LINK", "##BLOCKS=6"]
    spectra = []
    for b in range(6):
        ys = [rng.randint(-500, 1500) for _ in points]
        spectra.append(ys)
        lines += ["##TITLE=spectrum %d" % (b + 1), "##JCAMP-DX=5.01", "##BLOCK_ID=%d" % (b + 1),
                  "##DATA TYPE=INFRARED SPECTRUM", "##XUNITS=1/CM", "##YUNITS=ABSORBANCE", "##NPOINTS=12",
                  "##FIRSTX=400", "##LASTX=422", "##DELTAX=2", "##XFACTOR=1", "##YFACTOR=0.001",
                  "##FIRSTY=%s" % repr(ys[0] / 1000), "##XYDATA=(X++(Y..Y))"]
        for k in range(0, 12, 4):
            lines.append("%d %s" % (points[k], " ".join(str(y) for y in ys[k:k + 4])))
        lines.append("##END=")
    lines.append("##END=")
    with open(base + ".jcamp.jdx", "w", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    # The reader labels each point "t %g" of its x; the x values follow in
    # the row below.
    names = ["t %d" % x for x in points]
    out = ["observations\t6", "variables\t12", "\t".join(["name"] + names),
           "\t".join(["axis"] + [str(x) for x in points])]
    for b, ys in enumerate(spectra, start=1):
        out.append("\t".join(["obs", str(b), str(b + 1), "Infrared spectrum : spectrum %d" % b] +
                             [repr(y / 1000) for y in ys]))
    with open(base + ".expected", "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def write_andi_chromatograms(folder):
    """Three chromatograms of the ANDI (AIA) template, one file each, by
    python3-netcdf4, and the table their project must hold when the three
    files are imported at once: the reader's row of retention times, then
    one observation per file, numbered by the reader and named by the file
    and its sample; the retention times label the variables ("t 0.5")."""
    rng = random.Random(1842)
    times = [0.5 * k for k in range(8)]
    rows = []
    for n in range(1, 4):
        values = [round(rng.uniform(900, 1700) * 4) / 4 for _ in times]
        rows.append(values)
        data = netCDF4.Dataset(os.path.join(folder, "chromatogram_%d.cdf" % n), "w", format="NETCDF3_CLASSIC")
        data.netcdf_revision = "2.3.2"
        data.aia_template_revision = "1.0"
        data.dataset_completeness = "C1+C2"
        data.sample_name = "Sample %d" % n
        data.retention_unit = "seconds"
        data.createDimension("point_number", len(times))
        for name, value in (("actual_run_time_length", 0.5 * len(times)), ("actual_sampling_interval", 0.5),
                            ("actual_delay_time", 0.0)):
            data.createVariable(name, "f4", ()).assignValue(value)
        ordinate = data.createVariable("ordinate_values", "f4", ("point_number",))
        ordinate.uniform_sampling_flag = "Y"
        ordinate[:] = np.array(values, dtype=float)
        data.close()
    # The reader's table: "Primary ID" and "Name" over its own numbers, the
    # row of retention times first (an observation of its own, as the
    # reader offers it), then one row per file.
    out = ["observations\t4", "variables\t%d" % len(times), "\t".join(["name"] + ["t %g" % t for t in times]),
           "\t".join(["obs", "1", "Retention Time(seconds)"] + ["%g" % t for t in times])]
    for n, values in enumerate(rows, start=1):
        out.append("\t".join(["obs", str(n + 1), "chromatogram_%d: Sample %d" % (n, n)] + [repr(v) for v in values]))
    with open(os.path.join(folder, "chromatograms.expected"), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def write_expected(c, path):
    """Lines, tab-separated: "observations N", "variables K", then
    "name" and the variables' names, "axis" and each axis row's texts (the
    variables' second identifiers), and per observation "obs", its primary
    identifier, its secondary identifiers and its values (a number's
    Python repr, a text as it is, nothing for a missing cell)."""
    header = c["header"]
    width = max(len(r) for r in c["rows"])
    dropped = c.get("dropped", [])
    variables = [k for k in range(width) if k not in c["secondary"] and k not in dropped]
    # A column without a name gets one from the import, by its place
    # among the variables.
    names = [(header[k] or "Variable_%d" % (n + 1)) if header else "Var_%d" % (n + 1)
             for n, k in enumerate(variables)]
    set_apart = c.get("set_apart", [])
    data = [r for n, r in enumerate(c["rows"]) if n >= c["axis_rows"] and n not in set_apart]
    lines = ["observations\t%d" % len(data), "variables\t%d" % len(variables), "\t".join(["name"] + names)]
    for axis in c["rows"][:c["axis_rows"]]:
        lines.append("\t".join(["axis"] + [text_of(axis[k]) for k in variables]))
    for told in c.get("told", []):
        lines.append("told\t" + told)
    for n, row in enumerate(data, start=1):
        fields = ["obs", str(n)] + [text_of(row[k]) for k in c["secondary"]]
        fields += [text_of(row[k]) for k in variables]
        lines.append("\t".join(fields))
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main(names):
    os.makedirs(OUT, exist_ok=True)
    for c in make_cases():
        if names and c["name"] not in names:
            continue
        base = os.path.join(OUT, c["name"])
        if not c["xlsx_only"]:
            write_delimited(c, base + ".csv", ",")
            write_delimited(c, base + ".tsv", "\t")
            write_dif(c, base + ".dif")
        write_openpyxl(c, base + ".openpyxl.xlsx")
        if not c["xlsx_only"]:
            write_xlsxwriter(c, base + ".xlsxwriter.xlsx")
        # Not the same converter's DIF writer: it prints numbers with six
        # digits (100000001 as 1e+08), so its file does not hold the table.
        for exporter, suffix in (("Gnumeric_Excel:excel_biff8", ".ssconvert.xls"),
                                 ("Gnumeric_Excel:excel_biff7", ".biff7.ssconvert.xls"),
                                 ("Gnumeric_Excel:xlsx2", ".ssconvert.xlsx")):
            subprocess.run(["ssconvert", "-T", exporter, base + ".openpyxl.xlsx", base + suffix], check=True,
                           capture_output=True)
        # A table with a row or a column the import leaves out, or a
        # column without a name, is not one of numbers and names alone.
        whole = not (c["before"] or c["set_apart"] or c["dropped"] or c["xlsx_only"] or
                     (c["header"] and None in c["header"]))
        if numeric_only(c) and whole:
            write_mat5(c, base + ".mat5.mat")
            if not c["header"]:
                write_mat4(c, base + ".mat4.mat")
        if c["header"] and whole:
            write_sqlite(c, base + ".sqlite3.db")
        if c["name"] == "named_measurements":
            write_netcdf(c, base + ".netcdf4.nc")
        write_expected(c, base + ".expected")
    if not names:
        write_jcamp_spectra(os.path.join(OUT, "spectra"))
        write_andi_chromatograms(OUT)


if __name__ == "__main__":
    main(sys.argv[1:])
