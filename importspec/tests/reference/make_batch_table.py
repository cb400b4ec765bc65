#!/usr/bin/python3
"""Writes the batch table that the import tests read, with pandas, and what
a reader of the file must find in it: data/batch_table.csv and
data/batch_table_expected.txt.

The expected file has one record a line, fields separated by tabs:
  var <name> <kind>                      kind: quantitative, qualitative, datetime
  setting <variable> <k> <text>          settings of a qualitative variable
  obs <name> <batch> <phase>
  value <obs> <variable> <number>        -99 marks a missing cell, -99.0001 the
                                         number -99 written in the file
  batch <name> <observations>
  phase <batch> <name> <observations>
  order <phase>...                       the common phase order
Dates are days since 2024-01-01.
"""
import os

import numpy as np
import pandas as pd

here = os.path.dirname(os.path.abspath(__file__))
data = os.path.join(here, "..", "data")

batches = ["B1"] * 5 + ["B2"] * 4 + ["B3"] * 5
phases = ["P1", "P1", "P2", "P3", "P3", "P1", "P3", "P3", "P3", "P1", "P2", "P2", "P3", "P3"]
n = len(batches)
rng = np.random.default_rng(20261217)
temp = np.round(rng.uniform(20.0, 80.0, n), 2)
temp[3] = 42.0
pressure = np.round(rng.uniform(0.5, 3.0, n), 3)
pressure[2] = -99.0       # a value, not a missing cell
pressure[6] = np.nan      # written as NA
pressure[9] = 2.0
grade = ["low", "High", "medium", "low", "High", "medium", "low", "low", "High", "medium", "low", "High", "low",
         "medium"]
dates = pd.date_range("2024-01-05", periods=n, freq="D")
table = pd.DataFrame({
    "Sample": ["s%02d" % (k + 1) for k in range(n)],
    "Batch": batches,
    "Phase": phases,
    "Temp": temp,
    "Pressure": pressure,
    "Grade": grade,
    "Date": dates.strftime("%Y-%m-%d"),
})
table.to_csv(os.path.join(data, "batch_table.csv"), index=False, na_rep="NA")

# What the file holds, read back as a reader of the file sees it.
read = pd.read_csv(os.path.join(data, "batch_table.csv"), na_values=["NA"], keep_default_na=False)
lines = []
lines.append("var\tTemp\tquantitative")
lines.append("var\tPressure\tquantitative")
lines.append("var\tGrade\tqualitative")
lines.append("var\tDate\tdatetime")
settings = []
for text in read["Grade"]:
    if text.lower() not in [s.lower() for s in settings]:
        settings.append(text)
settings.sort(key=str.lower)
for k, text in enumerate(settings, 1):
    lines.append("setting\tGrade\t%d\t%s" % (k, text))
origin = pd.Timestamp("2024-01-01")
for _, row in read.iterrows():
    lines.append("obs\t%s\t%s\t%s" % (row["Sample"], row["Batch"], row["Phase"]))
for _, row in read.iterrows():
    name = row["Sample"]
    lines.append("value\t%s\tTemp\t%r" % (name, float(row["Temp"])))
    p = row["Pressure"]
    # A missing cell reads as -99; the number -99 itself stays a value just below.
    lines.append("value\t%s\tPressure\t%r" % (name, -99.0 if pd.isna(p) else (-99.0001 if p == -99.0 else float(p))))
    lines.append("value\t%s\tGrade\t%d" % (name, [s.lower() for s in settings].index(row["Grade"].lower()) + 1))
    lines.append("value\t%s\tDate\t%d" % (name, (pd.Timestamp(row["Date"]) - origin).days))
order = []
for batch, group in read.groupby("Batch", sort=False):
    lines.append("batch\t%s\t%d" % (batch, len(group)))
    run = []
    for phase in group["Phase"]:
        if not run or run[-1][0] != phase:
            run.append([phase, 0])
        run[-1][1] += 1
    for phase, count in run:
        lines.append("phase\t%s\t%s\t%d" % (batch, phase, count))
    for phase, _ in run:
        if phase not in order:
            order.append(phase)
lines.append("order\t" + "\t".join(sorted(order)))
with open(os.path.join(data, "batch_table_expected.txt"), "w") as out:
    out.write("\n".join(lines) + "\n")
