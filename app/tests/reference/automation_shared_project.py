#!/usr/bin/env python3
"""A client whose server holds a project open while other programs use the
same file, and which adds a prediction set over the bus:

- the server reads its project beside other readers: a summary of the
  file reads it; a command line that would save it ("/u ... /p") or
  replace it ("/i ... /Y") is refused as the file being used by another
  program, never with a stale system error ("File exists");
- what a client changes over the bus is not kept: after AddPredictionSet
  the file is as it was, also once the server has closed the project;
- once the server has let the project go, the command line saves it.

    automation_shared_project.py MODULE_DIR DATA_CSV WORK_DIR OZMIRA SUMMARY IRIS_CSV IRIS_TEMPLATE

Exits 0 when every expectation holds; prints what failed otherwise."""
import csv
import os
import subprocess
import sys

sys.path.insert(0, sys.argv[1])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ozmira_automation as oz  # noqa: E402
from automation_support import S_OK, Builder, expect, finish, obj  # noqa: E402
from bus_expectations import connect  # noqa: E402

DATA_CSV, WORK, OZMIRA, SUMMARY, IRIS_CSV, IRIS_TEMPLATE = sys.argv[2:8]
GENERIC = "[ Generic Template ]"

connection = connect()
app = obj(oz.IOzmira, connection, oz.create_object(connection, "Ozmira.Ozmira"), "create application")
expect("silent", app.SetSilentMode(1), (S_OK,))
build = Builder(oz, connection, app)
with open(DATA_CSV) as source:
    table = list(csv.reader(source))
header, body = table[0], table[1:]
observations, values = [row[0] for row in body], [row[1:] for row in body]

path = os.path.join(WORK, "held.otp")
hr, made = app.CreateProject(path, GENERIC, build.make_import("cars", observations, header[1:], values).path, "/")
expect("create", hr, S_OK)
project = oz.IProject(connection, made)


def run(arguments):
    return subprocess.run(arguments, capture_output=True, text=True)


def file_bytes():
    with open(path, "rb") as f:
        return f.read()


def prediction_sets():
    summary = run([SUMMARY, path])
    expect("summary reads the project: " + summary.stderr, summary.returncode, 0)
    return [line for line in summary.stdout.splitlines() if line.startswith("prediction set ")]


def refused(label, arguments):
    result = run(arguments)
    expect(label + " refused", result.returncode, 1)
    expect(label + " says another program has it: " + result.stderr,
           "is being used by another program" in result.stderr, True)
    expect(label + " with no stale reason", "File exists" in result.stderr, False)


# Held by the server: readers read, writers are refused.
held = file_bytes()
expect("a summary beside the server reads it", prediction_sets(), [])
refused("a prediction set from the command line", [OZMIRA, "/u", path, "/p", DATA_CSV, "/hide"])
refused("a template applied from the command line", [OZMIRA, "/u", path, "/a", IRIS_TEMPLATE, "/Y", "/hide"])
refused("a creation over it", [OZMIRA, "/i", IRIS_CSV, "/o", path, "/a", IRIS_TEMPLATE, "/Y", "/hide"])
expect("the refused runs changed nothing", file_bytes() == held, True)

# A prediction set added over the bus lives in the server only.
new_rows = [[str(float(v) * 1.1) for v in row] for row in values[:5]]
added = build.make_import("New cars", ["new%d" % i for i in range(5)], header[1:], new_rows)
expect("add prediction set", project.AddPredictionSet(added.path), (S_OK,))
expect("the file is as it was after AddPredictionSet", file_bytes() == held, True)
expect("the server's project answers", project.GetVariableIDLabels()[0], S_OK)
expect("a summary sees no prediction set", prediction_sets(), [])

# Another project closes this one: still nothing written.
other = os.path.join(WORK, "other.otp")
hr, _ = app.CreateProject(other, GENERIC, build.make_import("few cars", observations[:20], header[1:],
                                                            values[:20]).path, "/")
expect("create another", hr, S_OK)
expect("the file is as it was once the server closed it", file_bytes() == held, True)

# Let go by the server: the command line saves the file.
saved = run([OZMIRA, "/u", path, "/p", DATA_CSV, "/hide"])
expect("a prediction set from the command line once the server let go: " + saved.stderr, saved.returncode, 0)
expect("it is kept", len(prediction_sets()), 1)
finish()
