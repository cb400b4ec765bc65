#!/usr/bin/env python3
"""A client that drives the automation server where it used to fail, over a
private per-user bus that starts the program from its service file:

- every class is created by both of its ProgIDs;
- a result-data object stays readable after its project closed;
- folders, relative and empty project paths are refused with E_NO_FILE;
- the memory the server spends on a client's objects is bounded in bytes
  (its peak resident size stays within the client bound over a loop of
  large creations) and comes back when they are released;
- the server ends when its bus ends.

    automation_server_faults.py MODULE_DIR DATA_CSV WORK_DIR BUS_DAEMON_PID

Exits 0 when every expectation holds; prints what failed otherwise."""
import csv
import os
import select
import signal
import sys

sys.path.insert(0, sys.argv[1])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ozmira_automation as oz  # noqa: E402
from automation_support import (CLASS_E_CLASSNOTAVAILABLE, E_NO_FILE, E_OUTOFMEMORY, E_PROJECT_NOT_READY,  # noqa: E402
                                S_OK, Builder, expect, failures, finish, obj, process_of)
from bus_expectations import connect  # noqa: E402

DATA_CSV, WORK, DAEMON = sys.argv[2], sys.argv[3], int(sys.argv[4])
MIB = 1 << 20
CLIENT_BOUND = 512 * MIB  # what the objects of one client may hold together
OBJECT_BOUND = 256 * MIB

connection = connect()
# The server started for automation ends when its last object goes: one
# object is held throughout.
keeper = obj(oz.IStringVector, connection, oz.create_object(connection, "Ozmira.StringVector"), "keeper")

# Both ProgIDs of every class; before the application object the rest uses,
# since each new application object supersedes the ones before it.
CLASSES = ["Ozmira", "TemplateSettings", "StringVector", "FloatVector", "IntVector", "StringMatrix", "Project",
           "Import", "ResultData", "ProjectData"]
for name in CLASSES:
    for progid in ("Ozmira.%s.1" % name, "Ozmira.%s" % name):
        hr, path = oz.create_object(connection, progid)
        expect(progid, (hr, path != "/"), (S_OK, True))
        if name == "ProjectData" and hr == S_OK:
            # Made without a request: bound to no model, and no project is open.
            expect(progid + " GetName", oz.IProjectData(connection, path).GetName()[0], E_PROJECT_NOT_READY)
        if name == "ResultData" and hr == S_OK:
            expect(progid + " lists", oz.IResultData(connection, path).GetNumberOfLists(), (S_OK, 0))
        if hr == S_OK:
            expect(progid + " release", getattr(oz, "I" + name)(connection, path).Release(), (S_OK,))
expect("unknown class", oz.create_object(connection, "Ozmira.Nothing.1"), (CLASS_E_CLASSNOTAVAILABLE, "/"))

app = obj(oz.IOzmira, connection, oz.create_object(connection, "Ozmira.Ozmira"), "create application")
pid = process_of(connection, oz.BUS_NAME)
expect("silent", app.SetSilentMode(1), (S_OK,))
build = Builder(oz, connection, app)

with open(DATA_CSV) as source:
    table = list(csv.reader(source))
header, body = table[0], table[1:]
observations = [row[0] for row in body]
imp = build.make_import("mtcars", observations, header[1:], [row[1:] for row in body])

# Project paths a client cannot mean: nothing is made, nothing is opened.
for label, path in [("empty", ""), ("relative", "cars.otp"), ("relative below", "sub/cars.otp")]:
    expect("create with a %s path" % label, app.CreateProject(path, "[ Generic Template ]", imp.path, "/"),
           (E_NO_FILE, "/"))
project_path = os.path.join(WORK, "cars.otp")
hr, project_object = app.CreateProject(project_path, "[ Generic Template ]", imp.path, "/")
expect("create project", hr, S_OK)
if hr != S_OK:
    print(app.GetLastError())
project = oz.IProject(connection, project_object)

# A result-data object read after its project closed.
data = obj(oz.IProjectData, connection, project.GetProjectData("t"), "project data t")
expect("components", data.SetComponents(1, 1), (S_OK,))
result = obj(oz.IResultData, connection, data.GetData(), "result")


def read_result(label):
    hr, lists = result.GetNumberOfLists()
    expect(label + " lists", (hr, lists >= 1), (S_OK, True))
    hr, counts = result.GetNumberOfIDs(1)
    expect(label + " IDs", hr, S_OK)
    variable_ids, value_ids = (int(c) for c in counts) if hr == S_OK else (0, 0)
    values = obj(oz.IFloatVector, connection, result.GetValues(1), label + " values")
    size = values.GetSize()[1]
    seen = {
        "lists": lists,
        "variable": [result.GetVariableID(1, k) for k in range(1, variable_ids + 1)],
        "columns": [[result.GetValueID(1, c, k) for k in range(1, value_ids + 1)] for c in range(1, size + 1)],
        "values": [values.GetData(i) for i in range(1, size + 1)],
    }
    values.Release()
    return seen


before = read_result("open")
# Each column is an observation: one of its ID kinds is its name.
expect("columns are named by the observations",
       [observations[c] in [name for _, name in ids] for c, ids in enumerate(before["columns"])],
       [True] * len(observations))
# Opening a file that is not there closes the project first.
expect("missing project", app.OpenProject(os.path.join(WORK, "none.otp"), ""), (E_NO_FILE, "/"))
expect("the request knows no project", data.GetName()[0], E_PROJECT_NOT_READY)
expect("read after the project closed", read_result("closed"), before)
expect("server alive", app.GetLastError(), (S_OK, ""))

expect("open a folder", app.OpenProject(WORK, ""), (E_NO_FILE, "/"))
expect("open a relative path", app.OpenProject("cars.otp", ""), (E_NO_FILE, "/"))
hr, reopened = app.OpenProject(project_path, "")
expect("open the project by its absolute path", hr, S_OK)
expect("reopened project answers", oz.IProject(connection, reopened).GetVariableIDLabels()[0], S_OK)


# Memory: bounded in bytes per object and per client, given back on Release.
def status(field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    return 0


resident = status("VmRSS")
for _ in range(10):
    # 16.7 million cells: half a gigabyte of empty strings.
    expect("4096 x 4096 matrix", app.CreateStringMatrix(4096, 4096), (E_OUTOFMEMORY, "/"))
    expect("vector of 2^24 strings", app.CreateStringVector(1 << 24), (E_OUTOFMEMORY, "/"))
for _ in range(5):
    # 192 MiB each: below the object bound.
    hr, path = app.CreateStringMatrix(2048, 3072)
    expect("matrix below the object bound", hr, S_OK)
    expect("release it", oz.IStringMatrix(connection, path).Release(), (S_OK,))
held = [app.CreateStringMatrix(2048, 3072) for _ in range(2)]
expect("two held", [hr for hr, _ in held], [S_OK, S_OK])
expect("a third goes beyond the client bound", app.CreateStringMatrix(2048, 3072), (E_OUTOFMEMORY, "/"))
for _, path in held:
    oz.IStringMatrix(connection, path).Release()
# Growing by text is weighed too: 4 MiB strings into one vector stop at the
# object bound with the vector as it was.
grown = obj(oz.IStringVector, connection, app.CreateStringVector(100), "vector to grow")
text = "x" * (4 * MIB)
stored = 0
while stored < 100 and grown.SetData(stored + 1, text) == (S_OK,):
    stored += 1
expect("strings stored below the object bound", stored, OBJECT_BOUND // (4 * MIB) - 1)
expect("the vector still answers", grown.GetData(1), (S_OK, text))
expect("release the grown vector", grown.Release(), (S_OK,))
peak = status("VmHWM")
if peak - resident > CLIENT_BOUND + 64 * MIB:
    failures.append("peak resident size %d MiB above %d MiB at the start" % (peak // MIB, resident // MIB))
after = status("VmRSS")
print("resident %d MiB, peak %d MiB, after the releases %d MiB" % (resident // MIB, peak // MIB, after // MIB))
if after - resident > 32 * MIB:
    failures.append("resident %d MiB after the releases, %d MiB before" % (after // MIB, resident // MIB))

# The bus ends while the client still holds its objects: the server ends too.
pidfd = os.pidfd_open(pid)
os.kill(DAEMON, signal.SIGTERM)
poller = select.poll()
poller.register(pidfd, select.POLLIN)
# A guard against a server that never ends, not a wait for a moment.
expect("server ended with its bus", len(poller.poll(120000)), 1)
finish()
