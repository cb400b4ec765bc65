#!/usr/bin/python3
"""Makes the far-cell fixtures: small files whose table extent, as the file
states it, is far larger than the cells they hold.

Needs the Debian package python3-openpyxl (fixture making only, not the
build):  apt-get install -y --no-install-recommends python3-openpyxl
Run from this folder:
    /usr/bin/python3 make_far_cell_fixtures.py

Writes into ../data/far:
- far_cell.xlsx: a valid workbook written by openpyxl whose only cell is
  the number 42.5 at XFD1048576, the sheet's last column and row.
- far_dimension.xlsb: a binary workbook whose dimension record claims
  A1:XFD1048576 and whose one cell (7) lies at B2.
- far_dimension.xls: a BIFF4 worksheet whose DIMENSIONS record claims
  65535 rows and 16384 columns, one cell (3.25) at A1.
- far_range.wk1: a Lotus worksheet whose RANGE claims A1 to the largest
  column and row a word holds, one cell (1.25) at A1.
- far_header.dif: a DIF file whose header claims 16384 vectors and
  1048576 tuples, holding one tuple of one number (5).
(The text file of the same kind is written by the test itself.)
"""
import os
import struct
import sys

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_excel_fixtures as excel  # noqa: E402  (record layouts shared with the Excel fixtures)

OUT = os.path.join(HERE, "..", "data", "far")


def far_xlsx():
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Far"
    sheet["XFD1048576"] = 42.5
    path = os.path.join(OUT, "far_cell.xlsx")
    book.save(path)
    # What openpyxl reads back: the cell and the extent it implies.
    check = openpyxl.load_workbook(path).active
    assert check.max_row == 1048576 and check.max_column == 16384
    assert check["XFD1048576"].value == 42.5


def far_xlsb():
    excel.OUT = OUT
    body = (excel.xlsb_record(129) + excel.xlsb_record(148, struct.pack("<IIII", 0, 1048575, 0, 16383)) +
            excel.xlsb_record(145) + excel.xlsb_record(0, struct.pack("<I", 1) + b"\x00" * 13) +
            excel.xlsb_record(5, excel.xlsb_cell(1, 0, struct.pack("<d", 7.0))) + excel.xlsb_record(146) +
            excel.xlsb_record(130))
    excel.xlsb_book("far_dimension.xlsb", [("Far", body)], shared=[], formats=[], xfs=[0])


def far_xls():
    record = excel.record
    # BIFF4 DIMENSIONS: first row, last row + 1, first column, last column + 1.
    data = (record(0x0409, struct.pack("<HHH", 0x0000, 0x0010, 0)) +
            record(0x0200, struct.pack("<HHHHH", 0, 0xFFFF, 0, 16384, 0)) +
            record(0x0203, struct.pack("<HHHd", 0, 0, 0, 3.25)) + record(0x000A, b""))
    with open(os.path.join(OUT, "far_dimension.xls"), "wb") as target:
        target.write(data)


def far_wk1():
    lotus_record, lotus_cell = excel.lotus_record, excel.lotus_cell
    data = (lotus_record(0, struct.pack("<H", 0x0406)) + lotus_record(6, struct.pack("<hhhh", 0, 0, 0x7FFF, 0x7FFF)) +
            lotus_record(14, lotus_cell(0, 0, struct.pack("<d", 1.25))) + lotus_record(1, b""))
    with open(os.path.join(OUT, "far_range.wk1"), "wb") as target:
        target.write(data)


def far_dif():
    text = ('TABLE\r\n0,1\r\n"far"\r\nVECTORS\r\n0,16384\r\n""\r\nTUPLES\r\n0,1048576\r\n""\r\n'
            'DATA\r\n0,0\r\n""\r\n-1,0\r\nBOT\r\n0,5\r\nV\r\n-1,0\r\nEOD\r\n')
    with open(os.path.join(OUT, "far_header.dif"), "w", newline="") as target:
        target.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    far_xlsx()
    far_xlsb()
    far_xls()
    far_wk1()
    far_dif()


if __name__ == "__main__":
    main()
