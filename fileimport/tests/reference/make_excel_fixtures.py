#!/usr/bin/python3
"""Makes the workbook fixtures of the Excel reader tests.

Needs the Debian packages python3-openpyxl, python3-xlsxwriter, python3-xlwt
and python3-xlrd (fixture making only, not the build):
    apt-get install -y --no-install-recommends python3-openpyxl \
        python3-xlsxwriter python3-xlwt python3-xlrd
Run from this folder:
    /usr/bin/python3 make_excel_fixtures.py

Writes into ../data/excel:
- openpyxl_chart.xlsx: a chartsheet before the first worksheet, no spans,
  dates and times with number formats 14 and 45, a rich-text shared string (runs put
  in after openpyxl wrote the file); openpyxl_chart.cells: its cells as
  openpyxl reads them.
- xlsxwriter_inline.xlsx: written in constant_memory mode (inline strings,
  no shared strings), a formula with a text result; its .cells by openpyxl.
- DATA.XLSX: openpyxl_chart.xlsx under an upper-case name.
- hand-made workbooks (hand_*.xlsx) with the layouts the tests need: three
  sheets 5, 3 and 4 columns wide; two sheets of 10 and 7 rows; empty
  sheetData; sheet parts named out of list order with a hidden sheet;
  typed cells; an external entity and nested entities.
- xlwt_book.xls: several sheets (one empty), a string table long enough for
  CONTINUE records, RK numbers, dates; xlwt_book_N.cells: sheet N as xlrd
  reads it. xlwt_merge.xls: four sheets for the merge cases.
  xlwt_filepass.xls: xlwt_merge.xls with a FILEPASS record in place of its
  CODEPAGE record; xlwt_nostream.xls: its stream renamed.
- biff2.xls and biff4.xls: worksheets made here from the BIFF records; their
  .cells by xlrd. biff4_truncated.xls: biff4.xls cut inside a record.
- binary workbooks (binary*.xlsb) made here from the XLSB record layouts:
  three sheets, the second hidden, parts out of list order, every cell
  record, error codes, cell formats by identifier and text, records not
  read; a shared-string index beyond the table; a sheet without sheet
  data; a string running past its record.
- Lotus worksheets made here from the record layouts: range.wk1 (RANGE
  A1:C10, integer, number, label prefixes, formulas with a value, a NaN and
  an infinity, a cell beyond the range), the same without its EOF record
  (noeof.wk1), with a record of type 300 (type300.wk1), with a length of
  32768 or more (long.wk1), without RANGE (norange.wk1); a 3.0 header
  (v3.wk3), a Symphony file (symphony.wrk) and a 26-byte BOF of version
  0404 (long404.wks).

A .cells file holds one line per cell: column, row and text separated by
tabs (backslash, tab, CR and LF escaped). A text "@date S" stands for the
date text of the serial day number S; numbers are compared as numbers.
"""
import datetime
import io
import os
import shutil
import struct
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "excel")
EPOCH = datetime.datetime(1899, 12, 30)


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n")


def write_cells(name, cells):
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as out:
        for (c, r), text in sorted(cells.items(), key=lambda item: (item[0][1], item[0][0])):
            out.write("%d\t%d\t%s\n" % (c, r, escape(text)))


def number_text(value):
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return repr(value)


def serial(value):
    if isinstance(value, datetime.time):
        return (value.hour * 3600 + value.minute * 60 + value.second) / 86400.0
    if isinstance(value, datetime.date) and not isinstance(value, datetime.datetime):
        value = datetime.datetime(value.year, value.month, value.day)
    return (value - EPOCH).total_seconds() / 86400.0


def openpyxl_cells(path):
    import openpyxl
    from openpyxl.styles.numbers import BUILTIN_FORMATS_REVERSE
    book = openpyxl.load_workbook(path, data_only=True)
    sheets = []
    for sheet in book.worksheets:
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                value = cell.value
                if value is None:
                    continue
                if isinstance(value, bool):
                    text = "TRUE" if value else "FALSE"
                elif isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
                    fmt = BUILTIN_FORMATS_REVERSE.get(cell.number_format, -1)
                    # The built-in formats of dates and times (14 to 22, 45 to
                    # 47) are dates to the reader; others keep the number.
                    date = 14 <= fmt <= 22 or 45 <= fmt <= 47
                    text = "@date %r" % serial(value) if date else number_text(serial(value))
                elif isinstance(value, (int, float)):
                    text = number_text(value)
                else:
                    text = str(value)
                cells[(cell.column, cell.row)] = text
        sheets.append(cells)
    return sheets


def rewrite_part(path, part, change):
    with zipfile.ZipFile(path) as source:
        items = [(info, source.read(info.filename)) for info in source.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for info, data in items:
            if info.filename == part:
                data = change(data.decode("utf-8")).encode("utf-8")
            target.writestr(info.filename, data)


def openpyxl_fixture():
    import openpyxl
    from openpyxl.chart import BarChart, Reference
    book = openpyxl.Workbook()
    data = book.active
    data.title = "Data"
    data.append(["Name", "Value", "When", "Clock"])
    rows = [("alpha", 1.5, datetime.date(2020, 1, 1), datetime.time(0, 12, 30)),
            ("RICHTEXT", -3, datetime.date(1999, 12, 31), datetime.time(0, 0, 45)),
            ("gamma ä€", 0.25, datetime.date(2021, 6, 15), datetime.time(0, 59, 59))]
    for name, value, day, clock in rows:
        data.append([name, value, day, clock])
    for r in range(2, 5):
        data.cell(row=r, column=3).number_format = "mm-dd-yy"  # built-in 14
        data.cell(row=r, column=4).number_format = "mm:ss"  # built-in 45
    data["F7"] = True
    data["G7"] = 12345678
    chart_sheet = book.create_chartsheet("Chart", 0)
    chart = BarChart()
    chart.add_data(Reference(data, min_col=2, min_row=2, max_row=4))
    chart_sheet.add_chart(chart)
    path = os.path.join(OUT, "openpyxl_chart.xlsx")
    book.save(path)
    # This openpyxl writes inline strings: one cell becomes a rich-text
    # shared string (runs "RICH" and "TEXT", and a phonetic run left out).
    rewrite_part(path, "xl/worksheets/sheet1.xml", lambda xml: xml.replace(
        '<c r="A3" t="inlineStr"><is><t>RICHTEXT</t></is></c>', '<c r="A3" t="s"><v>0</v></c>'))
    rewrite_part(path, "[Content_Types].xml", lambda xml: xml.replace(
        "</Types>", '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-'
        'officedocument.spreadsheetml.sharedStrings+xml"/></Types>'))
    rewrite_part(path, "xl/_rels/workbook.xml.rels", lambda xml: xml.replace(
        "</Relationships>", '<Relationship Type="%s/sharedStrings" Target="sharedStrings.xml" Id="rId9"/>'
        "</Relationships>" % REL_NS))
    with zipfile.ZipFile(path, "a", zipfile.ZIP_DEFLATED) as z:
        z.writestr("xl/sharedStrings.xml", '<?xml version="1.0"?><sst xmlns="%s" count="1" uniqueCount="1"><si>'
                   '<r><rPr><b/></rPr><t>RICH</t></r><r><t>TEXT</t></r><rPh sb="0" eb="1"><t>ph</t></rPh></si>'
                   '</sst>' % MAIN_NS)
    write_cells("openpyxl_chart.cells", openpyxl_cells(path)[0])
    shutil.copyfile(path, os.path.join(OUT, "DATA.XLSX"))


def xlsxwriter_fixture():
    import xlsxwriter
    path = os.path.join(OUT, "xlsxwriter_inline.xlsx")
    book = xlsxwriter.Workbook(path, {"constant_memory": True})
    sheet = book.add_worksheet("Inline")
    sheet.write_row(0, 0, ["id", "text", "number", "formula"])
    for r in range(1, 40):
        sheet.write_number(r, 0, r)
        sheet.write_string(r, 1, "row %d <&> \u00e9" % r)
        sheet.write_number(r, 2, r * 0.125)
        sheet.write_formula(r, 3, '=B%d&"!"' % (r + 1), None, "row %d <&> \u00e9!" % r)
    sheet.write_boolean(41, 5, False)
    book.close()
    write_cells("xlsxwriter_inline.cells", openpyxl_cells(path)[0])


CONTENT_TYPES = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
                 'package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>')
REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"


def hand_book(name, sheets, shared=None, styles=None, targets=None, states=None):
    """sheets: list of (name, sheet xml body inside <worksheet>)."""
    path = os.path.join(OUT, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        entries, rels = [], []
        for i, (sheet_name, body) in enumerate(sheets):
            target = targets[i] if targets else "worksheets/sheet%d.xml" % (i + 1)
            state = ' state="%s"' % states[i] if states and states[i] else ""
            entries.append('<sheet name="%s" sheetId="%d"%s r:id="rId%d"/>' % (sheet_name, i + 1, state, i + 1))
            rels.append('<Relationship Id="rId%d" Type="%s/worksheet" Target="%s"/>' % (i + 1, REL_NS, target))
            part = target[1:] if target.startswith("/") else "xl/" + target
            z.writestr(part, '<?xml version="1.0" encoding="UTF-8"?>' + body)
        z.writestr("xl/workbook.xml", '<?xml version="1.0"?><workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets>'
                   '</workbook>' % (MAIN_NS, REL_NS, "".join(entries)))
        z.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/relationships">%s</Relationships>' % "".join(rels))
        if shared is not None:
            z.writestr("xl/sharedStrings.xml", '<?xml version="1.0"?><sst xmlns="%s">%s</sst>' % (
                MAIN_NS, "".join("<si><t>%s</t></si>" % s for s in shared)))
        if styles is not None:
            z.writestr("xl/styles.xml", '<?xml version="1.0"?><styleSheet xmlns="%s"><cellStyleXfs count="1">'
                       '<xf numFmtId="99"/></cellStyleXfs><cellXfs>%s</cellXfs></styleSheet>' % (
                           MAIN_NS, "".join('<xf numFmtId="%d"/>' % f for f in styles)))


def sheet_xml(rows, prefix=""):
    """rows: list of (r, spans or None, [(ref, attrs, inner)])."""
    out = ['<worksheet xmlns="%s">%s<sheetData>' % (MAIN_NS, prefix)]
    for r, spans, cells in rows:
        out.append('<row r="%d"%s>' % (r, ' spans="%s"' % spans if spans else ""))
        for ref, attrs, inner in cells:
            out.append('<c r="%s"%s>%s</c>' % (ref, attrs, inner))
        out.append("</row>")
    out.append("</sheetData></worksheet>")
    return "".join(out)


def block(columns, rows, tag):
    letters = "ABCDEFGHIJ"
    return [(r, None, [("%s%d" % (letters[c - 1], r), "", "<v>%d</v>" % (r * 100 + c)) for c in range(1, columns + 1)])
            for r in range(1, rows + 1)] if tag else []


def hand_fixtures():
    hand_book("hand_widths.xlsx", [("five", sheet_xml(block(5, 2, 1))), ("three", sheet_xml(block(3, 2, 1))),
                                    ("four", sheet_xml(block(4, 2, 1)))])
    hand_book("hand_heights.xlsx", [("ten", sheet_xml(block(2, 10, 1))), ("seven", sheet_xml(block(2, 7, 1)))])
    hand_book("hand_empty.xlsx", [("a", sheet_xml([])), ("b", sheet_xml([]))])
    # The parts lie in reverse list order and the first sheet is hidden:
    # only the relationships tell which part is which sheet.
    hand_book("hand_order.xlsx", [("Hidden", sheet_xml([(1, "1:1", [("A1", "", "<v>1</v>")])])),
                                  ("Visible", sheet_xml([(1, "1:1", [("A1", "", "<v>2</v>")])]))],
              targets=["worksheets/sheet2.xml", "/xl/worksheets/sheet1.xml"], states=["hidden", None])
    typed = sheet_xml([
        (2, None, [("B2", ' t="b"', "<v>1</v>"), ("C2", ' t="b"', "<v>0</v>"), ("D2", ' t="e"', "<v>#N/A</v>")]),
        (5, "1:3", [("C5", ' t="s"', "<v>2</v>"), ("A5", ' t="s"', "<v>99</v>"), ("B5", ' s="1"', "<v>43831</v>")]),
        (6, None, [("A6", ' s="2"', "<v>43831</v>"), ("B6", ' s="7"', "<v>7.5</v>"), ("AB6", ' t="str"', "<v>f</v>"),
                   ("C6", ' t="inlineStr"', "<is><t>in</t></is>")]),
    ], prefix='<dimension ref="A1:AD6"/>')
    hand_book("hand_typed.xlsx", [("typed", typed)], shared=["zero", "one", "two"], styles=[0, 14, 45])
    hand_book("hand_xxe.xlsx", [("x", '<!DOCTYPE worksheet [<!ENTITY ext SYSTEM "file:///etc/hostname">]>' +
                                 sheet_xml([(1, None, [("A1", ' t="inlineStr"', "<is><t>&ext;</t></is>")])]))])
    lol = "".join('<!ENTITY l%d "%s">' % (i, "&l%d;" % (i - 1) * 10) for i in range(1, 10))
    hand_book("hand_nested.xlsx", [("x", '<!DOCTYPE worksheet [<!ENTITY l0 "lol">%s]>' % lol +
                                    sheet_xml([(1, None, [("A1", ' t="inlineStr"', "<is><t>&l9;</t></is>")])]))])
    with open(os.path.join(OUT, "openpyxl_chart.xlsx"), "rb") as source:
        data = source.read()
    with open(os.path.join(OUT, "truncated.xlsx"), "wb") as target:
        target.write(data[:len(data) * 2 // 3])


def xlrd_cells(path):
    import xlrd
    book = xlrd.open_workbook(path)
    sheets = []
    for sheet in book.sheets():
        cells = {}
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    text = cell.value
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    text = "@date %r" % cell.value
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    text = number_text(cell.value)
                else:
                    raise ValueError("a cell kind the fixtures do not use: %r" % cell)
                cells[(c + 1, r + 1)] = text
        sheets.append((sheet.name, cells))
    return sheets


def xlwt_fixtures():
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    numbers = book.add_sheet("Numbers")
    day = xlwt.easyxf(num_format_str="M/D/YY")  # built-in format 14
    custom = xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm")  # a FORMAT record
    hours = xlwt.easyxf(num_format_str="0.00 h")  # one date letter: no date
    numbers.write(0, 0, "int")
    numbers.write(0, 1, "cents")
    numbers.write(0, 2, "double")
    numbers.write(0, 3, "day")
    numbers.write(0, 4, "stamp")
    numbers.write(0, 5, "hours")
    for r in range(1, 30):
        numbers.write(r, 0, r * 1000 - 7)  # RK integers
        numbers.write(r, 1, r / 100.0)  # RK hundredths
        numbers.write(r, 2, r * 1234.5678e7)  # NUMBER
        numbers.write(r, 3, datetime.date(2000, 1, r), day)
        numbers.write(r, 4, datetime.datetime(2010, 5, r, 13, r), custom)
        numbers.write(r, 5, r + 0.25, hours)
    words = book.add_sheet("Strings")
    for r in range(300):
        # Long and partly 16-bit texts: the table runs over several CONTINUE records.
        words.write(r, 0, "text number %04d with some padding to fill the table" % r)
        words.write(r, 1, "\u00fcmlaut \u20ac %d \u4e2d\u6587" % r)
    book.add_sheet("Empty")
    small = book.add_sheet("Small")
    small.write(0, 0, "only")
    small.write(2, 3, 42)
    path = os.path.join(OUT, "xlwt_book.xls")
    book.save(path)
    for index, (name, cells) in enumerate(xlrd_cells(path)):
        if cells:
            write_cells("xlwt_book_%d.cells" % index, cells)

    # The Part's merge cases: A is 3 rows by 2 columns, D 5 rows by 4.
    merge = xlwt.Workbook()
    for name, rows, columns in (("A", 3, 2), ("B", 1, 1), ("C", 1, 1), ("D", 5, 4)):
        sheet = merge.add_sheet(name)
        for r in range(rows):
            for c in range(columns):
                sheet.write(r, c, "%s%d%d" % (name, r + 1, c + 1))
    merge.save(os.path.join(OUT, "xlwt_merge.xls"))

    with open(os.path.join(OUT, "xlwt_merge.xls"), "rb") as source:
        data = source.read()
    # FILEPASS in place of the CODEPAGE record (same length): a protected book.
    codepage = bytes([0x42, 0x00, 0x02, 0x00, 0xB0, 0x04])
    assert data.count(codepage) == 1
    with open(os.path.join(OUT, "xlwt_filepass.xls"), "wb") as target:
        target.write(data.replace(codepage, bytes([0x2F, 0x00, 0x02, 0x00, 0xB0, 0x04])))
    # A compound file whose one stream has another name.
    name = "Workbook".encode("utf-16-le")
    assert data.count(name) == 1
    with open(os.path.join(OUT, "xlwt_nostream.xls"), "wb") as target:
        target.write(data.replace(name, "Wrkbook_".encode("utf-16-le")))


def record(kind, payload):
    return struct.pack("<HH", kind, len(payload)) + payload


def biff_fixtures():
    # BIFF2 worksheet: INTEGER, NUMBER and LABEL cells.
    cells = [record(0x0002, struct.pack("<HH3sH", 0, 0, b"\0\0\0", 40000)),
             record(0x0003, struct.pack("<HH3sd", 1, 0, b"\0\0\0", -2.5)),
             record(0x0004, struct.pack("<HH3sB", 2, 1, b"\0\0\0", 5) + b"label"),
             record(0x0003, struct.pack("<HH3sd", 3, 2, b"\0\0\0", 1e-3))]
    biff2 = (record(0x0009, struct.pack("<HH", 0x0002, 0x0010)) + record(0x0000, struct.pack("<HHHH", 0, 4, 0, 3)) +
             b"".join(cells) + record(0x000A, b""))
    # BIFF4 worksheet: NUMBER, LABEL and RK cells.
    cells = [record(0x0203, struct.pack("<HHHd", 0, 0, 0, 3.25)),
             record(0x0204, struct.pack("<HHHH", 0, 1, 0, 6) + b"biff 4"),
             record(0x027E, struct.pack("<HHHI", 1, 0, 0, (1234 << 2) | 2)),
             record(0x027E, struct.pack("<HHHI", 1, 1, 0, (1234 << 2) | 3)),
             record(0x027E, struct.pack("<HHHI", 2, 2, 0, 0x3FF00000))]
    biff4 = (record(0x0409, struct.pack("<HHH", 0x0000, 0x0010, 0)) + record(0x0200, struct.pack("<HHHHH", 0, 3, 0, 3, 0)) +
             b"".join(cells) + record(0x000A, b""))
    for name, data in (("biff2.xls", biff2), ("biff4.xls", biff4)):
        path = os.path.join(OUT, name)
        with open(path, "wb") as target:
            target.write(data)
        write_cells(name.replace(".xls", ".cells"), xlrd_cells(path)[0][1])
    with open(os.path.join(OUT, "biff4_truncated.xls"), "wb") as target:
        target.write(biff4[:len(biff4) - 20])


def lotus_record(kind, payload):
    return struct.pack("<hH", kind, len(payload)) + payload


def lotus_cell(col, row, tail, fmt=0xFF):
    return struct.pack("<BHH", fmt, col, row) + tail


def lotus_fixtures():
    """WK1 files from the record layouts of the early Lotus format."""
    cells = (lotus_record(13, lotus_cell(0, 0, struct.pack("<h", -5))) +
             lotus_record(14, lotus_cell(1, 0, struct.pack("<d", 1.25))) +
             lotus_record(15, lotus_cell(2, 0, b"'abc\0")) +
             lotus_record(15, lotus_cell(0, 1, b"^centred\0")) +
             lotus_record(16, lotus_cell(1, 1, struct.pack("<d", 2.5) + b"\x03\x00\x01\x02\x03")) +
             lotus_record(16, lotus_cell(2, 1, struct.pack("<Q", 0xFFF8000000000000) + b"\x00\x00")) +
             lotus_record(16, lotus_cell(0, 2, struct.pack("<Q", 0x7FF0000000000000) + b"\x00\x00")) +
             lotus_record(14, lotus_cell(3, 0, struct.pack("<d", 9.0))) +   # column D: outside A1:C10
             lotus_record(14, lotus_cell(2, 9, struct.pack("<d", 10.0))))   # C10: the last cell in range
    head = (lotus_record(0, struct.pack("<H", 0x0406)) + lotus_record(6, struct.pack("<hhhh", 0, 0, 2, 9)) +
            lotus_record(0x2D, b"\x00" * 3))  # a formatting record, skipped
    files = {
        "range.wk1": head + cells + lotus_record(1, b""),
        "noeof.wk1": head + cells,
        "type300.wk1": head + lotus_record(300, b"xx") + cells + lotus_record(1, b""),
        "long.wk1": head + struct.pack("<hH", 15, 40000) + b"x" * 20,
        "norange.wk1": lotus_record(0, struct.pack("<H", 0x0404)) + cells + lotus_record(1, b""),
        "v3.wk3": lotus_record(0, bytes([0x00, 0x10]) + b"\x00" * 24) + lotus_record(1, b""),
        "symphony.wrk": lotus_record(0, struct.pack("<H", 0x0405)) + lotus_record(6, struct.pack("<hhhh", 0, 0, 0, 0)) +
        lotus_record(14, lotus_cell(0, 0, struct.pack("<d", 7.0))) + lotus_record(1, b""),
        "long404.wks": lotus_record(0, bytes([0x04, 0x04]) + b"\x00" * 24),
    }
    for name, data in files.items():
        with open(os.path.join(OUT, name), "wb") as target:
            target.write(data)


def xlsb_record(kind, payload=b""):
    head = bytes([kind]) if kind < 128 else bytes([(kind & 0x7F) | 0x80, kind >> 7])
    size, out = len(payload), bytearray()
    while True:
        byte = size & 0x7F
        size >>= 7
        out.append(byte | (0x80 if size else 0))
        if not size:
            break
    return head + bytes(out) + payload


def xlsb_string(text):
    data = text.encode("utf-16-le")
    return struct.pack("<I", len(data) // 2) + data


def xlsb_cell(column, style, tail=b""):
    return struct.pack("<II", column, style) + tail


def xlsb_book(name, sheets, shared, formats, xfs, hidden=(), order=None):
    """sheets: list of (name, records bytes); parts are numbered by `order`."""
    order = order or list(range(1, len(sheets) + 1))
    path = os.path.join(OUT, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        book, rels = xlsb_record(131), []
        book += xlsb_record(143)
        for i, (sheet_name, body) in enumerate(sheets):
            rel = "rId%d" % (i + 1)
            book += xlsb_record(156, struct.pack("<II", 1 if i in hidden else 0, i + 1) + xlsb_string(rel) +
                                xlsb_string(sheet_name))
            rels.append('<Relationship Id="%s" Type="%s/worksheet" Target="worksheets/sheet%d.bin"/>' % (
                rel, REL_NS, order[i]))
            z.writestr("xl/worksheets/sheet%d.bin" % order[i], body)
        book += xlsb_record(144) + xlsb_record(132)
        z.writestr("xl/workbook.bin", book)
        z.writestr("xl/_rels/workbook.bin.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/relationships">%s</Relationships>' % "".join(rels))
        sst = xlsb_record(159, struct.pack("<II", len(shared), len(shared)))
        for text in shared:
            sst += xlsb_record(19, b"\x00" + xlsb_string(text))
        z.writestr("xl/sharedStrings.bin", sst + xlsb_record(160))
        styles = xlsb_record(278) + xlsb_record(615, struct.pack("<I", len(formats)))
        for ident, text in formats:
            styles += xlsb_record(44, struct.pack("<H", ident) + xlsb_string(text))
        styles += xlsb_record(616) + xlsb_record(617, struct.pack("<I", len(xfs)))
        for ident in xfs:
            styles += xlsb_record(47, struct.pack("<Hh", 0, ident) + b"\x00" * 12)
        z.writestr("xl/styles.bin", styles + xlsb_record(618) + xlsb_record(279))


def xlsb_sheet(rows, columns, cells):
    """cells: list of (row, record bytes) in row order."""
    body = xlsb_record(129) + xlsb_record(148, struct.pack("<IIII", 0, rows - 1, 0, columns - 1)) + xlsb_record(145)
    current = None
    for row, rec in cells:
        if row != current:
            body += xlsb_record(0, struct.pack("<I", row) + b"\x00" * 13)
            current = row
        body += rec
    return body + xlsb_record(146) + xlsb_record(130)


def xlsb_fixtures():
    cells = [
        (0, xlsb_record(2, xlsb_cell(0, 0x01000005, struct.pack("<I", (7 << 2) | 2)))),  # flag byte, cell format 5
        (0, xlsb_record(3, xlsb_cell(1, 0, b"\x2A"))),
        (0, xlsb_record(3, xlsb_cell(2, 0, b"\x00"))),
        (1, xlsb_record(4, xlsb_cell(0, 0, b"\x01"))),
        (1, xlsb_record(5, xlsb_cell(1, 0, struct.pack("<d", 2.75)))),
        (1, xlsb_record(7, xlsb_cell(2, 0, struct.pack("<I", 1)))),
        (2, xlsb_record(8, xlsb_cell(0, 0, xlsb_string("formula text")))),
        (2, xlsb_record(9, xlsb_cell(1, 1, struct.pack("<d", 43831)))),  # format 14: a date
        (2, xlsb_record(5, xlsb_cell(2, 2, struct.pack("<d", 1.5)))),  # "[Red]0.00": a number
        (3, xlsb_record(5, xlsb_cell(0, 3, struct.pack("<d", 43831.25)))),  # "yyyy-mm-dd hh:mm": a date
        (3, xlsb_record(6, xlsb_cell(1, 0, xlsb_string("inline \u00e9")))),
        (3, xlsb_record(10, xlsb_cell(2, 0, b"\x00"))),
        (4, xlsb_record(11, xlsb_cell(0, 0, b"\x07"))),
        (4, xlsb_record(1, xlsb_cell(1, 0))),
        (4, xlsb_record(426, b"\x00" * 8)),  # not read: counted
        (4, xlsb_record(428, b"\x00" * 8)),  # not read: counted
        (4, xlsb_record(427, b"\x00" * 8)),  # passed over silently
        (9, xlsb_record(5, xlsb_cell(2, 0, struct.pack("<d", 10)))),
    ]
    # Sheet 1: 10 rows, 3 columns; sheet 3: 4 rows, 6 columns, with a
    # record of 133 bytes (size bytes 0x85 0x01). The hidden sheet 2 is not
    # listed; its part holds other numbers.
    third = xlsb_sheet(4, 6, [(0, xlsb_record(5, xlsb_cell(0, 0, struct.pack("<d", 99)))),
                              (3, xlsb_record(600, b"\x01" * 133)),
                              (3, xlsb_record(5, xlsb_cell(5, 0, struct.pack("<d", 36))))])
    hidden = xlsb_sheet(1, 1, [(0, xlsb_record(5, xlsb_cell(0, 0, struct.pack("<d", -1))))])
    xlsb_book("binary.xlsb", [("First", xlsb_sheet(10, 3, cells)), ("Hidden", hidden), ("Third", third)],
              shared=["zero", "one \u20ac"], formats=[(164, "[Red]0.00"), (165, "yyyy-mm-dd hh:mm")],
              xfs=[0, 14, 164, 165, 0, 0], hidden={1}, order=[1, 3, 2])
    bad_index = xlsb_sheet(2, 2, [(0, xlsb_record(7, xlsb_cell(0, 0, struct.pack("<I", 5))))])
    xlsb_book("binary_badsst.xlsb", [("S", bad_index)], shared=["only"], formats=[], xfs=[0])
    no_data = xlsb_record(129) + xlsb_record(148, struct.pack("<IIII", 0, 1, 0, 1)) + xlsb_record(130)
    xlsb_book("binary_nodata.xlsb", [("S", no_data)], shared=[], formats=[], xfs=[0])
    long_string = xlsb_record(8, xlsb_cell(1, 0, struct.pack("<I", 1000) + b"ab"))
    overrun = xlsb_sheet(2, 2, [(0, xlsb_record(5, xlsb_cell(0, 0, struct.pack("<d", 1)))), (0, long_string)])
    xlsb_book("binary_overrun.xlsb", [("S", overrun)], shared=[], formats=[], xfs=[0])


def main():
    os.makedirs(OUT, exist_ok=True)
    openpyxl_fixture()
    xlsxwriter_fixture()
    hand_fixtures()
    xlwt_fixtures()
    biff_fixtures()
    lotus_fixtures()
    xlsb_fixtures()


if __name__ == "__main__":
    main()
