#!/usr/bin/env python3
"""UTC calendar fields of second counts for DateTimeValueTest.cpp, from the
datetime module (proleptic gregorian calendar)."""
import datetime

EPOCH = datetime.datetime(1970, 1, 1)
INSTANTS = [
    (1970, 1, 1, 0, 0, 0), (1969, 12, 31, 0, 0, 0), (1969, 12, 31, 23, 59, 59),
    (2008, 12, 31, 23, 59, 59), (2009, 1, 1, 0, 0, 0), (2000, 2, 29, 12, 0, 0),
    (2000, 12, 31, 23, 59, 59), (2100, 1, 1, 0, 0, 0), (2100, 3, 1, 12, 0, 0),
    (1900, 3, 1, 0, 0, 0), (1601, 1, 1, 0, 0, 0), (2038, 1, 19, 3, 14, 8),
    (9999, 12, 31, 23, 59, 59), (30827, 12, 31, 23, 59, 59),
]
for fields in INSTANTS:
    y = fields[0]
    # datetime stops at year 9999; count the later years by whole 400-year
    # cycles of 146097 days, which repeat the calendar exactly.
    shift = 0
    while y > 9999:
        y -= 400
        shift += 146097
    when = datetime.datetime(y, *fields[1:])
    seconds = int((when - EPOCH).total_seconds()) + shift * 86400
    wday = (when.weekday() + 1) % 7  # 0 = Sunday
    yday = when.timetuple().tm_yday - 1
    print(f"      {{{seconds}LL, {fields[0]}, {fields[1]}, {fields[2]}, {fields[3]}, "
          f"{fields[4]}, {fields[5]}, {wday}, {yday}}},")
