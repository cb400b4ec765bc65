#!/usr/bin/python3
"""Writes the import road's tables of dates, number formats, formulas and
encodings with programs other than ours.

Each case is one table, written by the writers that can hold it:

  .openpyxl.xlsx   python3-openpyxl, the case's number format set on the
                   cells of its formatted column (for a datetime openpyxl's
                   own default, yyyy-mm-dd h:mm:ss)
  .xlsxwriter.xlsx python3-xlsxwriter, the same number format
  .ssconvert.xlsx  gnumeric's ssconvert, from the openpyxl file (xlsx and
  .ssconvert.xls   BIFF8 writers)
  .csv, .tsv       Python's csv module (dates as ISO texts; the Latin-1
                   header in Latin-1)

and CASE.expected holds the table the project must show, as
make_import_road_fixtures.py writes it, with two more kinds of content:
a date cell is "@date SERIAL YEAR" (the program shows the spreadsheet day
number SERIAL in the user's date representation, its year YEAR in four
digits), and "told TEXT" lines name what the run must tell on stderr.
Debian packages: python3-openpyxl, python3-xlsxwriter, gnumeric. Run from
anywhere:

    /usr/bin/python3 make_import_road_format_fixtures.py

The tests never run this script; they read the files it wrote.
"""
import csv
import datetime
import os
import random
import subprocess

import openpyxl
import xlsxwriter

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "import_roads")
EPOCH = datetime.datetime(1899, 12, 30)

FORMULAS_WITHOUT_VALUES = ("The file holds formulas without computed values: 8 formula cells (the first is D2 of "
                           "sheet \"Sheet\") hold no value and are read as empty.")
FORMULAS_UNCALCULATED = ("The file holds formulas whose values no spreadsheet program has computed: it asks to be "
                         "calculated when it is opened, and the values stored for 8 formula cells (the first is D2 "
                         "of sheet \"Sheet1\") need not be their results.")
SAVE_AGAIN = ("Open the file in a spreadsheet program and save it there to store the computed values, then import it "
              "again.")
READ_AS_LATIN1 = ("The file is not UTF-8 text: it was read as Latin-1 (Windows-1252). If its names or texts look "
                  "wrong, save the file as UTF-8 text and import it again.")


def serial(moment):
    return (moment - EPOCH).total_seconds() / 86400.0


def text_of(value):
    if value is None:
        return ""
    if isinstance(value, str):
        return value
    if isinstance(value, datetime.datetime):
        return "@date %r %d" % (serial(value), value.year)
    if isinstance(value, int) or float(value).is_integer():
        return str(int(value))
    return repr(float(value))


def measurements(rng, count):
    return [[round(rng.uniform(0, 50), 3), round(rng.uniform(100, 300), 2)] for _ in range(count)]


def make_cases():
    rng = random.Random(1905)
    cases = []

    def case(name, header, rows, formatted=None, number_format=None, writers=(), secondary=(0,), told=(),
             from1904=False):
        cases.append(dict(name=name, header=header, rows=rows, formatted=formatted, number_format=number_format,
                          writers=writers, secondary=list(secondary), told=list(told), from1904=from1904))

    start = datetime.datetime(2026, 3, 1)
    excel = ("openpyxl", "xlsxwriter", "ssconvert")
    # A date column (distinct days, some with a time of day) beside two
    # measurements, in each date format; the dates become the observations'
    # second identifiers.
    for name, number_format, hours in (("dates_default", "yyyy-mm-dd h:mm:ss", True),
                                       ("dates_iso_day", "yyyy-mm-dd", False),
                                       ("dates_builtin_14", "mm-dd-yy", False),
                                       ("dates_builtin_22", "m/d/yy h:mm", True),
                                       ("dates_locale_section", "[$-409]d-mmm-yy;@", False)):
        rows = []
        for k, values in enumerate(measurements(rng, 8)):
            moment = start + datetime.timedelta(days=3 * k + (k // 4) * 400, hours=(k if hours else 0))
            rows.append([k + 1, moment] + values)
        case(name, ["id", "when", "a", "b"], rows, formatted=1, number_format=number_format, writers=excel,
             secondary=(0, 1))
    # Numbers in formats whose letters are literal text or colours: numbers.
    for name, number_format in (("numbers_fixed", "0.00"), ("numbers_grouped", "#,##0"),
                                ("numbers_quoted_d", '"d"0'), ("numbers_red", "[Red]0.0")):
        rows = [[k + 1, 46082.25 + 3.5 * k + (k % 3)] + values for k, values in enumerate(measurements(rng, 8))]
        case(name, ["id", "count", "a", "b"], rows, formatted=1, number_format=number_format, writers=excel)
    # Dates as texts in a CSV: texts, as they are.
    rows = [[k + 1, (start + datetime.timedelta(days=k)).strftime("%Y-%m-%d")] + values
            for k, values in enumerate(measurements(rng, 8))]
    case("dates_as_texts", ["id", "when", "a", "b"], rows, writers=("csv",), secondary=(0, 1))
    # Formulas without computed values (openpyxl stores none): empty cells,
    # and the user is told why.
    rows = [[k + 1] + values + [None] for k, values in enumerate(measurements(rng, 8))]
    case("formulas_without_values", ["id", "a", "b", "twice a"], rows, writers=("openpyxl-formulas",),
         told=(FORMULAS_WITHOUT_VALUES, SAVE_AGAIN))
    # xlsxwriter stores 0 for a formula and asks for the workbook to be
    # calculated when opened: the zeros it holds, and the user is told.
    rows = [[k + 1] + values + [0] for k, values in enumerate(measurements(rng, 8))]
    case("formulas_uncalculated", ["id", "a", "b", "twice a"], rows, writers=("xlsxwriter-formulas",),
         told=(FORMULAS_UNCALCULATED, SAVE_AGAIN))
    # The same formulas computed by gnumeric when it saves the openpyxl file.
    rows = [[k + 1] + values + [values[0] * 2] for k, values in enumerate(measurements(rng, 8))]
    case("formulas_computed", ["id", "a", "b", "twice a"], rows, writers=("ssconvert-formulas",))
    # A header in Latin-1.
    rows = [[k + 1] + values + [round(rng.uniform(-1, 1), 4)] for k, values in enumerate(measurements(rng, 8))]
    case("latin1_header", ["id", "Größe", "Temp °C", "Æble"], rows, writers=("csv-latin1",), told=(READ_AS_LATIN1,))
    # Dates in workbooks that count their days from 1904.
    rows = [[k + 1, start + datetime.timedelta(days=5 * k, hours=k)] + values
            for k, values in enumerate(measurements(rng, 8))]
    case("dates_1904", ["id", "when", "a", "b"], rows, formatted=1, number_format="yyyy-mm-dd h:mm:ss", writers=excel,
         secondary=(0, 1), from1904=True)
    return cases


def all_rows(c):
    return [c["header"]] + c["rows"]


def write_openpyxl(c, path, formulas=False):
    book = openpyxl.Workbook()
    if c["from1904"]:
        from openpyxl.utils.datetime import CALENDAR_MAC_1904
        book.epoch = CALENDAR_MAC_1904
    sheet = book.active
    for r, row in enumerate(all_rows(c), start=1):
        for k, v in enumerate(row, start=1):
            if formulas and r > 1 and k == 4:
                v = "=B%d*2" % r
            if v is None:
                continue
            cell = sheet.cell(row=r, column=k, value=v)
            if r > 1 and c["formatted"] is not None and k == c["formatted"] + 1:
                cell.number_format = c["number_format"]
    book.save(path)


def write_xlsxwriter(c, path, formulas=False):
    book = xlsxwriter.Workbook(path, {"date_1904": c["from1904"]})
    sheet = book.add_worksheet()
    style = book.add_format({"num_format": c["number_format"]}) if c["number_format"] else None
    for r, row in enumerate(all_rows(c)):
        for k, v in enumerate(row):
            if formulas and r > 0 and k == 3:
                sheet.write_formula(r, k, "=B%d*2" % (r + 1))
            elif v is None:
                continue
            elif isinstance(v, datetime.datetime):
                sheet.write_datetime(r, k, v, style)
            elif r > 0 and c["formatted"] == k:
                sheet.write_number(r, k, v, style)
            else:
                sheet.write(r, k, v)
    book.close()


def ssconvert(source, target, exporter):
    subprocess.run(["ssconvert", "-T", exporter, source, target], check=True, capture_output=True)


def write_delimited(c, path, delimiter, encoding="utf-8"):
    with open(path, "w", newline="", encoding=encoding) as f:
        w = csv.writer(f, delimiter=delimiter, lineterminator="\r\n")
        for row in all_rows(c):
            w.writerow([text_of(v) for v in row])


def write_expected(c, path):
    header = c["header"]
    width = len(header)
    variables = [k for k in range(width) if k not in c["secondary"]]
    lines = ["observations\t%d" % len(c["rows"]), "variables\t%d" % len(variables),
             "\t".join(["name"] + [header[k] for k in variables])]
    for n, row in enumerate(c["rows"], start=1):
        fields = ["obs", str(n)] + [text_of(row[k]) for k in c["secondary"]] + [text_of(row[k]) for k in variables]
        lines.append("\t".join(fields))
    for told in c["told"]:
        lines.append("told\t" + told)
    with open(path, "w", newline="\n", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for c in make_cases():
        base = os.path.join(OUT, c["name"])
        writers = c["writers"]
        if "openpyxl" in writers:
            write_openpyxl(c, base + ".openpyxl.xlsx")
        if "xlsxwriter" in writers:
            write_xlsxwriter(c, base + ".xlsxwriter.xlsx")
        if "ssconvert" in writers:
            for exporter, suffix in (("Gnumeric_Excel:excel_biff8", ".ssconvert.xls"),
                                     ("Gnumeric_Excel:xlsx2", ".ssconvert.xlsx")):
                ssconvert(base + ".openpyxl.xlsx", base + suffix, exporter)
        if "csv" in writers:
            write_delimited(c, base + ".csv", ",")
            write_delimited(c, base + ".tsv", "\t")
        if "csv-latin1" in writers:
            write_delimited(c, base + ".csv", ",", "latin-1")
            write_delimited(c, base + ".tsv", "\t", "latin-1")
        if "openpyxl-formulas" in writers:
            write_openpyxl(c, base + ".openpyxl.xlsx", formulas=True)
        if "xlsxwriter-formulas" in writers:
            write_xlsxwriter(c, base + ".xlsxwriter.xlsx", formulas=True)
        if "ssconvert-formulas" in writers:
            source = base + ".source.openpyxl.xlsx"
            write_openpyxl(c, source, formulas=True)
            ssconvert(source, base + ".ssconvert.xlsx", "Gnumeric_Excel:xlsx2")
            os.remove(source)
        write_expected(c, base + ".expected")


if __name__ == "__main__":
    main()
