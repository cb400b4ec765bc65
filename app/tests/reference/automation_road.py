#!/usr/bin/env python3
"""A client of the program's automation server over the per-user bus,
through the client module generated from the type table (written by the
C++ test into MODULE_DIR). The program is started by the bus itself.

    automation_road.py MODULE_DIR DATA_CSV WORK_DIR PRINT_SERIES_TOOL

Exits 0 when every expectation holds; prints what failed otherwise."""
import csv
import os
import select
import subprocess
import sys

sys.path.insert(0, sys.argv[1])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ozmira_automation as oz  # noqa: E402
from gi.repository import Gio  # noqa: E402
from automation_support import (E_FAIL, E_INDEX_OUT_OF_BOUNDS, E_INTERNAL_UNKNOWN, E_INVALID_OBJECT_USED,  # noqa: E402
                                E_INVALID_TEMPLATE, E_INVALIDARG, E_NO_FILE, E_OUTOFMEMORY, S_OK, Builder, code,
                                expect, failures, finish, obj, process_of)
from bus_expectations import connect  # noqa: E402

DATA_CSV, WORK, PRINT_SERIES = sys.argv[2], sys.argv[3], sys.argv[4]
TEXTS = {
    0x80041001: "Unknown internal error. Check GetLastError() for more information",
    0x80041003: "One of the arguments given is out of bounds",
    0x80041004: "One of the arguments are null",
    0x80041005: "This object is not valid any more",
    0x80041006: "The file can not be found/opened",
    0x80041007: "The template can not be found/opened",
    0x80041008: "The size of a vector/matrix does not match the expected size",
    0x80041009: "The project creation is not completed",
    0: "Unknown error code",
    0x80004005: "Unknown error code",
    0x80041000: "Unknown error code",
}
connection = connect()
app = obj(oz.IOzmira, connection, oz.create_object(connection, "Ozmira.Ozmira"), "create application")
server_pid = process_of(connection, oz.BUS_NAME)
build = Builder(oz, connection, app)
strings, matrix, make_import = build.strings, build.matrix, build.make_import
expect("silent", app.SetSilentMode(1), (S_OK,))
expect("no error yet", app.GetLastError(), (S_OK, ""))

# Codes and texts.
for value, text in TEXTS.items():
    expect("description %x" % value, app.GetErrorDescription(code(value)), (S_OK, text))

# The type's documentation as the bus shows it to a client that reads the
# object's introspection, and as the client module carries it.
introspected = Gio.DBusNodeInfo.new_for_xml(connection.call_sync(
    oz.BUS_NAME, app.path, "org.freedesktop.DBus.Introspectable", "Introspect", None, None,
    Gio.DBusCallFlags.NONE, -1, None).unpack()[0]).lookup_interface(oz.IOzmira.INTERFACE)
def doc(info):
    return [a.value for a in (info.annotations or []) if a.key == "org.gtk.GDBus.DocString"]
expect("interface help", doc(introspected) if introspected else None, ["IOzmira Interface"])
expect("member help", doc(introspected.lookup_method("SetSilentMode")) if introspected else None,
       ["SetSilentMode([in] BOOL bSilent)"])
expect("result help", doc(introspected.lookup_method("GetErrorDescription")) if introspected else None,
       ["GetErrorDescription([in] ErrorCode hrError, [out, retval] BSTR* pstrError)"])
expect("library help", oz.__doc__, "Ozmira 1.2 Type Library")
expect("client method help", oz.IProjectData.RequiresSetting.__doc__,
       "RequiresSetting([in] RequiredSetting eSetting, [out, retval] BOOL* pbRequired)")

# Bad input, each with its code and the server still serving.
expect("matrix 0x5", app.CreateStringMatrix(0, 5)[0], E_FAIL)
expect("vector -1", app.CreateStringVector(-1)[0], E_FAIL)
expect("huge matrix", app.CreateStringMatrix(1 << 20, 1 << 20)[0], E_OUTOFMEMORY)
probe = obj(oz.IStringVector, connection, app.CreateStringVector(2), "probe vector")
expect("position 0", probe.GetData(0)[0], E_INDEX_OUT_OF_BOUNDS)
other = connect()
expect("path of another connection", oz.IStringVector(other, probe.path).GetSize()[0], E_INVALIDARG)
expect("still serving", probe.GetSize(), (S_OK, 2))
expect("missing project", app.OpenProject(os.path.join(WORK, "none.otp"), "")[0], E_NO_FILE)


with open(DATA_CSV) as source:
    table = list(csv.reader(source))
header, body = table[0], table[1:]
observations = [row[0] for row in body]
values = [row[1:] for row in body]

# An ID row beyond the rows of data.
short = make_import("short", observations[:3] + ["extra"], header[1:], values[:3])
expect("ID row beyond the rows",
       app.CreateProject(os.path.join(WORK, "short.otp"), "[ Generic Template ]", short.path, "/")[0],
       E_INDEX_OUT_OF_BOUNDS)
imp = make_import("mtcars", observations, header[1:], values)
expect("unknown template",
       app.CreateProject(os.path.join(WORK, "x.otp"), "no such template", imp.path, "/")[0], E_INVALID_TEMPLATE)

# The road of one request.
settings = obj(oz.ITemplateSettings, connection, app.CreateTemplateSettings(), "settings")
project_path = os.path.join(WORK, "cars.otp")
hr, project_object = app.CreateProject(project_path, "[ Generic Template ]", imp.path, settings.path)
expect("create project", hr, S_OK)
if hr != S_OK:
    print(app.GetLastError())
project = oz.IProject(connection, project_object)
expect("project file", os.path.exists(project_path), True)
data = obj(oz.IProjectData, connection, project.GetProjectData("t"), "project data t")
expect("name", data.GetName(), (S_OK, "t"))
expect("components", data.SetComponents(1, 1), (S_OK,))
result = obj(oz.IResultData, connection, data.GetData(), "result")
hr, lists = result.GetNumberOfLists()
got = {}
for n in range(1, lists + 1):
    vector = obj(oz.IFloatVector, connection, result.GetValues(n), "values")
    size = vector.GetSize()[1]
    got[n] = [vector.GetData(i)[1] for i in range(1, size + 1)]
    vector.Release()
expect("a score list", lists >= 1, True)
# A prediction set from an import: its scores are the model's projection of
# those rows with the work set's scaling.
import numpy  # noqa: E402


def values_of(result_data):
    hr, count = result_data.GetNumberOfLists()
    rows = []
    for n in range(1, count + 1):
        vector = obj(oz.IFloatVector, connection, result_data.GetValues(n), "values")
        rows.append([vector.GetData(i)[1] for i in range(1, vector.GetSize()[1] + 1)])
        vector.Release()
    return rows


new_rows = [[str(float(v) * 1.1) for v in row] for row in values[:5]]
prediction = make_import("New cars", ["new%d" % i for i in range(5)], header[1:], new_rows)
expect("add prediction set", project.AddPredictionSet(prediction.path), (S_OK,))
if failures and failures[-1].startswith("add prediction set"):
    print(app.GetLastError())
loadings = obj(oz.IProjectData, connection, project.GetProjectData("p"), "project data p")
expect("p components", loadings.SetComponents(1, 1), (S_OK,))
p1 = numpy.array(values_of(obj(oz.IResultData, connection, loadings.GetData(), "p result"))[0])
tps = obj(oz.IProjectData, connection, project.GetProjectData("tPS"), "project data tPS")
expect("tPS components", tps.SetComponents(1, 1), (S_OK,))
expect("tPS set", tps.SetPredictionSet(2), (S_OK,))
hr, tps_result = tps.GetData()
expect("tPS data", hr, S_OK)
if hr == S_OK:
    got_tps = numpy.array(values_of(oz.IResultData(connection, tps_result))[0])
    work = numpy.array([[float(v) for v in row] for row in values])
    scaled = (numpy.array([[float(v) for v in row] for row in new_rows]) - work.mean(axis=0)) / work.std(axis=0, ddof=1)
    wanted_tps = scaled @ p1
    expect("tPS count", got_tps.shape, wanted_tps.shape)
    if got_tps.shape == wanted_tps.shape and not numpy.allclose(got_tps, wanted_tps, atol=1e-3):
        failures.append("tPS %r, wanted %r" % (got_tps, wanted_tps))
else:
    print(app.GetLastError())

# The project's other members.
expect("unknown result vector", project.GetProjectData("no such vector")[0], E_FAIL)
names = obj(oz.IStringVector, connection, project.GetProjectDataNames(), "names")
all_names = [names.GetData(i)[1] for i in range(1, names.GetSize()[1] + 1)]
expect("names hold t", "t" in all_names, True)
expect("names sorted", all_names, sorted(all_names))
expect("needs component 1", tps.RequiresSetting(0), (S_OK, 1))
expect("prediction set 0", tps.SetPredictionSet(0)[0], E_INDEX_OUT_OF_BOUNDS)
expect("index 0", tps.SetIndex(0), (S_OK,))
expect("no index lists", tps.SetFromToIndexes("/", "/"), (S_OK,))
labels = obj(oz.IStringVector, connection, project.GetVariableIDLabels(), "ID labels")
expect("one ID row", labels.GetSize(), (S_OK, 1))
expect("ID row of the wrong size",
       project.AddSecondaryVariableID("Unit", strings(["u"] * (len(header) - 2)).path)[0], code(0x80041008))
expect("second ID row", project.AddSecondaryVariableID("Unit", strings(["u"] * (len(header) - 1)).path), (S_OK,))
labels = obj(oz.IStringVector, connection, project.GetVariableIDLabels(), "ID labels")
expect("two ID rows", labels.GetSize(), (S_OK, 2))
expect("primary ID is kept",
       project.ReplaceSecondaryVariableID(1, strings(["v"] * (len(header) - 1)).path)[0], E_INDEX_OUT_OF_BOUNDS)
expect("replace the second",
       project.ReplaceSecondaryVariableID(2, strings(["v"] * (len(header) - 1)).path), (S_OK,))
expect("no view to read", project.GetCurrentData(0)[0], E_INTERNAL_UNKNOWN)
expect("no view message", app.GetLastError(), (S_OK, "The current shown data can not be extracted"))
expect("no main window without a screen", app.ShowWindow(1), (E_FAIL,))
hr, folder = app.GetTemplatesFolder()
expect("templates folder", (hr, os.path.isdir(folder)), (S_OK, True))

# The last error: a failing call fills it, the next clean call empties it.
expect("failing call", data.SetComponents(-5, -5)[0], E_INDEX_OUT_OF_BOUNDS)
expect("error after failing call", app.GetLastError()[1] != "", True)
expect("clean call", data.GetName()[0], S_OK)
expect("error after clean call", app.GetLastError(), (S_OK, ""))

# A second application object: the first keeps only its three error methods.
second = obj(oz.IOzmira, connection, oz.create_object(connection, "Ozmira.Ozmira"), "second application")
expect("first is stale", app.CreateStringVector(1)[0], E_INVALID_OBJECT_USED)
expect("first silent", app.SetSilentMode(1), (S_OK,))
expect("first last error", app.GetLastError(), (S_OK, ""))
expect("first description", app.GetErrorDescription(0), (S_OK, "Unknown error code"))
expect("negative action id", second.AddPlotListAction("Bad", -1, 0), (E_INDEX_OUT_OF_BOUNDS,))
expect("action", second.AddPlotListAction("Send to LIMS", 7, 0), (S_OK,))
SINK_XML = """<node><interface name="org.ozmira.Automation.IOzmiraEvents">
<method name="Clicked"><arg name="nMessageID" type="i" direction="in"/></method></interface></node>"""
heard = []


def on_clicked(conn, sender, object_path, interface, method, parameters, invocation):
    heard.append(parameters.unpack()[0])
    invocation.return_value(None)


sink_info = Gio.DBusNodeInfo.new_for_xml(SINK_XML).interfaces[0]
connection.register_object("/sink/clicks", sink_info, on_clicked, None, None)
hr, cookie = second.Advise("/sink/clicks")
expect("advise the Clicked sink", hr, S_OK)
expect("unadvise", second.Unadvise(cookie), (S_OK,))
# Letting go of the superseded object leaves the current client's project open.
expect("release the first", app.Release(), (S_OK,))
expect("project still open", project.GetVariableIDLabels()[0], S_OK)

# Letting go of everything: the server started for automation ends.
pidfd = os.pidfd_open(server_pid)
connection.close_sync(None)
other.close_sync(None)
poller = select.poll()
poller.register(pidfd, select.POLLIN)
expect("server ended", len(poller.poll(60000)), 1)

# The server holds the project open while it runs; the file is read after it ended.
printed = subprocess.run([PRINT_SERIES, project_path, "T", "1"], capture_output=True, text=True)
expect("ozprintseries " + printed.stderr, printed.returncode, 0)
reference = None
for line in printed.stdout.splitlines():
    cells = line.split(",")
    if cells[0] == "M1.t[1]":
        reference = [float(v) for v in cells[1:]]
if reference is None or not got:
    failures.append("no scores to compare: %r / %r" % (printed.stdout[:200], got))
else:
    first = got[1]
    expect("score count", len(first), len(reference))
    worst = max(abs(a - b) for a, b in zip(first, reference))
    if worst > 1e-4 * max(1.0, max(abs(v) for v in reference)):
        failures.append("scores differ by %g" % worst)

finish()
