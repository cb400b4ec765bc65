#!/usr/bin/python3
"""Makes the number-format and formula fixtures of the Excel reader tests
with writers other than ours.

Needs the Debian packages python3-openpyxl, python3-xlsxwriter, python3-xlrd
and gnumeric (ssconvert), for making the fixtures only:
    apt-get install -y --no-install-recommends python3-openpyxl \\
        python3-xlsxwriter python3-xlrd gnumeric
Run from anywhere:
    /usr/bin/python3 make_excel_format_fixtures.py

Writes into ../data/excel:
- formats.openpyxl.xlsx, formats.xlsxwriter.xlsx: one column per number
  format, its code in the header: the built-in dates 14 and 22 and the time
  45, openpyxl's default for a datetime, xlsxwriter's usual yyyy-mm-dd,
  codes with a locale tag, literal text or a colour; and formats that are
  no dates (0.00, #,##0, "d"0, [Red]0.0, 0.00 "days", \\d0).
- formats.ssconvert.xlsx and formats.ssconvert.xls: gnumeric's ssconvert
  writing the openpyxl file again (its xlsx and BIFF8 writers).
- formulas.openpyxl.xlsx: formulas without computed values (openpyxl stores
  none); formulas.xlsxwriter.xlsx: formulas whose stored value is xlsxwriter's
  0, in a workbook that asks to be calculated when opened;
  formulas.ssconvert.xlsx: the openpyxl file saved by ssconvert, which
  computes the values.
- dates1904.openpyxl.xlsx, dates1904.xlsxwriter.xlsx: dates in workbooks
  that count their days from 1904 (openpyxl's CALENDAR_MAC_1904 epoch,
  xlsxwriter's date_1904); dates1904.ssconvert.xls: ssconvert's BIFF8 of the
  xlsxwriter file (its DATEMODE record).
- each file's NAME.cells: its cells as openpyxl (xlsx) or xlrd (xls) read
  them, the readers' own judgement of which formats are dates.

A .cells file holds one line per cell: column, row and text separated by
tabs (backslash, tab, CR and LF escaped). A text "@date S" stands for the date text of the serial day number S;
numbers are compared as numbers.
"""
import datetime
import os
import subprocess

import openpyxl
import xlsxwriter

from make_excel_fixtures import OUT, number_text, serial, write_cells, xlrd_cells

DATE_FORMATS = ["mm-dd-yy", "m/d/yy h:mm", "mm:ss", "yyyy-mm-dd h:mm:ss", "yyyy-mm-dd", "[$-409]d-mmm-yy;@",
                '"Day "dd', "[Red]dd/mm/yyyy"]
NUMBER_FORMATS = ["0.00", "#,##0", '"d"0', "[Red]0.0", '0.00 "days"', "\\d0"]
MOMENTS = [datetime.datetime(2026, 3, 1), datetime.datetime(2026, 3, 4, 1, 0, 0),
           datetime.datetime(1999, 12, 31, 23, 59, 30), datetime.datetime(2031, 7, 15, 12, 30, 0)]
NUMBERS = [46082, 1234.5, -7.25, 0.125]


def openpyxl_cells(path):
    cells = {}
    # The values the file stores: a formula without one reads as None.
    sheet = openpyxl.load_workbook(path, data_only=True).worksheets[0]
    for row in sheet.iter_rows():
        for cell in row:
            value = cell.value
            if value is None:
                continue
            if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
                text = "@date %r" % serial(value)
            elif isinstance(value, (int, float)):
                text = number_text(value)
            else:
                text = str(value)
            cells[(cell.column, cell.row)] = text
    return cells


def formats_openpyxl(path):
    book = openpyxl.Workbook()
    sheet = book.active
    for k, code in enumerate(DATE_FORMATS + NUMBER_FORMATS, start=1):
        sheet.cell(row=1, column=k, value=code)
        values = MOMENTS if code in DATE_FORMATS else NUMBERS
        for r, value in enumerate(values, start=2):
            cell = sheet.cell(row=r, column=k, value=value)
            cell.number_format = code
    book.save(path)


def formats_xlsxwriter(path):
    book = xlsxwriter.Workbook(path)
    sheet = book.add_worksheet()
    for k, code in enumerate(DATE_FORMATS + NUMBER_FORMATS):
        sheet.write_string(0, k, code)
        style = book.add_format({"num_format": code})
        if code in DATE_FORMATS:
            for r, value in enumerate(MOMENTS, start=1):
                sheet.write_datetime(r, k, value, style)
        else:
            for r, value in enumerate(NUMBERS, start=1):
                sheet.write_number(r, k, value, style)
    book.close()


def formulas_openpyxl(path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.append(["id", "a", "b", "twice a"])
    for k in range(6):
        sheet.append([k + 1, 1.5 * k + 0.25, 10.0 - k * k / 4, "=B%d*2" % (k + 2)])
    book.save(path)


def formulas_xlsxwriter(path):
    book = xlsxwriter.Workbook(path)
    sheet = book.add_worksheet()
    sheet.write_row(0, 0, ["id", "a", "b", "twice a"])
    for k in range(6):
        sheet.write_row(k + 1, 0, [k + 1, 1.5 * k + 0.25, 10.0 - k * k / 4])
        sheet.write_formula(k + 1, 3, "=B%d*2" % (k + 2))
    book.close()


def dates1904_openpyxl(path):
    from openpyxl.utils.datetime import CALENDAR_MAC_1904
    book = openpyxl.Workbook()
    book.epoch = CALENDAR_MAC_1904
    sheet = book.active
    sheet.append(["when", "x"])
    for k, moment in enumerate(MOMENTS):
        sheet.append([moment, NUMBERS[k]])
        sheet.cell(row=k + 2, column=1).number_format = "yyyy-mm-dd h:mm:ss"
    book.save(path)


def dates1904_xlsxwriter(path):
    book = xlsxwriter.Workbook(path, {"date_1904": True})
    sheet = book.add_worksheet()
    style = book.add_format({"num_format": "yyyy-mm-dd"})
    sheet.write_row(0, 0, ["when", "x"])
    for k, moment in enumerate(MOMENTS, start=1):
        sheet.write_datetime(k, 0, moment, style)
        sheet.write_number(k, 1, NUMBERS[k - 1])
    book.close()


def xlrd_1904_cells(path):
    """The cells as xlrd reads them, its dates as day numbers of the 1900
    count (xlrd keeps the file's own count and tells it as datemode)."""
    import xlrd
    book = xlrd.open_workbook(path)
    assert book.datemode == 1
    cells = xlrd_cells(path)[0][1]
    sheet = book.sheet_by_index(0)
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            if sheet.cell(r, c).ctype == xlrd.XL_CELL_DATE:
                moment = xlrd.xldate.xldate_as_datetime(sheet.cell(r, c).value, book.datemode)
                cells[(c + 1, r + 1)] = "@date %r" % serial(moment)
    return cells


def ssconvert(source, target, exporter):
    subprocess.run(["ssconvert", "-T", exporter, source, target], check=True, capture_output=True)


def main():
    files = {}
    base = os.path.join(OUT, "formats")
    formats_openpyxl(base + ".openpyxl.xlsx")
    formats_xlsxwriter(base + ".xlsxwriter.xlsx")
    ssconvert(base + ".openpyxl.xlsx", base + ".ssconvert.xlsx", "Gnumeric_Excel:xlsx2")
    ssconvert(base + ".openpyxl.xlsx", base + ".ssconvert.xls", "Gnumeric_Excel:excel_biff8")
    base = os.path.join(OUT, "formulas")
    formulas_openpyxl(base + ".openpyxl.xlsx")
    formulas_xlsxwriter(base + ".xlsxwriter.xlsx")
    ssconvert(base + ".openpyxl.xlsx", base + ".ssconvert.xlsx", "Gnumeric_Excel:xlsx2")
    base = os.path.join(OUT, "dates1904")
    dates1904_openpyxl(base + ".openpyxl.xlsx")
    dates1904_xlsxwriter(base + ".xlsxwriter.xlsx")
    ssconvert(base + ".xlsxwriter.xlsx", base + ".ssconvert.xls", "Gnumeric_Excel:excel_biff8")
    for name in ("formats.openpyxl.xlsx", "formats.xlsxwriter.xlsx", "formats.ssconvert.xlsx", "formulas.openpyxl.xlsx",
                 "formulas.xlsxwriter.xlsx", "formulas.ssconvert.xlsx", "dates1904.openpyxl.xlsx",
                 "dates1904.xlsxwriter.xlsx"):
        files[name] = openpyxl_cells(os.path.join(OUT, name))
    files["formats.ssconvert.xls"] = xlrd_cells(os.path.join(OUT, "formats.ssconvert.xls"))[0][1]
    files["dates1904.ssconvert.xls"] = xlrd_1904_cells(os.path.join(OUT, "dates1904.ssconvert.xls"))
    for name, cells in files.items():
        write_cells(name + ".cells", cells)


if __name__ == "__main__":
    main()
