#!/usr/bin/python3
"""Makes the fixtures of the database import tests with Python's sqlite3 module.

Needs only python3 (its sqlite3 module). Run from this folder:
    python3 make_database_fixtures.py

Writes into ../data/database:
- sqlite_types.sql: the statements that make the test's table, one a line;
  the test runs them through the SQLite ODBC driver into a database of its
  own.
- sqlite_types.query: the query the test hands to the import.
- sqlite_types.expected: the table the import must give for that query, as
  Python's sqlite3 module reads it from a database made by the same
  statements: first the line "size<TAB>columns<TAB>rows", then one line per
  cell that holds something: column, row, kind and value, separated by tabs.
  Row 1 holds the column names; kind "t" is a text (backslash, tab, CR and
  LF escaped as \\\\, \\t, \\r and \\n), kind "n" a number. NULL fields and
  empty texts have no line: their cells stay missing.
"""
import os
import sqlite3
import tempfile

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "database")

STATEMENTS = [
    "CREATE TABLE measurements (id INTEGER, weight REAL, name TEXT, note TEXT, big INTEGER)",
    "INSERT INTO measurements VALUES (1, 2.5, 'alpha', 'first', 3000000000)",
    "INSERT INTO measurements VALUES (2, NULL, 'beta', NULL, -7)",
    "INSERT INTO measurements VALUES (3, -0.125, NULL, '007', NULL)",
    "INSERT INTO measurements VALUES (4, 1234.5678, 'Ünïcødé €', 'semi;colon', 0)",
    "INSERT INTO measurements VALUES (NULL, 1e-05, 'gamma', '', 2147483647)",
    "INSERT INTO measurements VALUES (-99, 0.1, 'tab\there', 'two\nlines', -2147483648)",
]

QUERY = "SELECT id, weight, name, note, big, weight * 2 AS twice FROM measurements ORDER BY rowid"


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n")


def cell(value):
    if value is None or isinstance(value, bytes):
        return None
    if isinstance(value, (int, float)):
        return "n", repr(value)
    if value == "":
        return None
    return "t", escape(value)


def main():
    os.makedirs(DATA, exist_ok=True)
    with open(os.path.join(DATA, "sqlite_types.sql"), "w", encoding="utf-8", newline="\n") as out:
        for statement in STATEMENTS:
            out.write(statement.replace("\n", "\\n").replace("\t", "\\t") + "\n")
    with open(os.path.join(DATA, "sqlite_types.query"), "w", encoding="utf-8", newline="\n") as out:
        out.write(QUERY + "\n")
    with tempfile.TemporaryDirectory() as folder:
        connection = sqlite3.connect(os.path.join(folder, "reference.db"))
        for statement in STATEMENTS:
            connection.execute(statement)
        connection.commit()
        cursor = connection.execute(QUERY)
        names = [d[0] for d in cursor.description]
        rows = [names] + [list(r) for r in cursor.fetchall()]
        connection.close()
    with open(os.path.join(DATA, "sqlite_types.expected"), "w", encoding="utf-8", newline="\n") as out:
        out.write("size\t%d\t%d\n" % (len(names), len(rows)))
        for r, row in enumerate(rows, start=1):
            for c, value in enumerate(row, start=1):
                written = cell(value)
                if written is not None:
                    out.write("%d\t%d\t%s\t%s\n" % (c, r, written[0], written[1]))


if __name__ == "__main__":
    main()
