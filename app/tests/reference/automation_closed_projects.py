#!/usr/bin/env python3
"""A client that keeps the objects of a project after the next project
closed it, gives members values beyond what they can take, creates a
project where one exists, and replaces the project the server holds open
from the command line:

- a project object and the project-data objects of a closed project answer
  E_INVALID_OBJECT_USED to every member, never with the next project's
  data; what it handed out as values (result data, vectors) keeps its own;
- out-of-range components, prediction sets, enumerations and event sinks
  are refused (E_INDEX_OUT_OF_BOUNDS, E_INVALIDARG);
- CreateProject of a silent client replaces an existing project;
- the command line refuses to replace the project the server holds open.

    automation_closed_projects.py MODULE_DIR DATA_CSV WORK_DIR OZMIRA IRIS_CSV IRIS_TEMPLATE

Exits 0 when every expectation holds; prints what failed otherwise."""
import csv
import os
import subprocess
import sys

sys.path.insert(0, sys.argv[1])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ozmira_automation as oz  # noqa: E402
from automation_support import (E_INDEX_OUT_OF_BOUNDS, E_INVALID_OBJECT_USED, E_INVALIDARG, S_OK,  # noqa: E402
                                Builder, expect, failures, finish, obj)
from bus_expectations import connect  # noqa: E402

DATA_CSV, WORK, OZMIRA, IRIS_CSV, IRIS_TEMPLATE = sys.argv[2:7]
GENERIC = "[ Generic Template ]"

connection = connect()
app = obj(oz.IOzmira, connection, oz.create_object(connection, "Ozmira.Ozmira"), "create application")
expect("silent", app.SetSilentMode(1), (S_OK,))
build = Builder(oz, connection, app)
with open(DATA_CSV) as source:
    table = list(csv.reader(source))
header, body = table[0], table[1:]
observations, values = [row[0] for row in body], [row[1:] for row in body]
first_cars = build.make_import("first cars", observations[:20], header[1:], values[:20])
all_cars = build.make_import("all cars", observations, header[1:], values)


def create(path, imp):
    hr, made = app.CreateProject(path, GENERIC, imp.path, "/")
    expect("create " + os.path.basename(path), hr, S_OK)
    if hr != S_OK:
        print(app.GetLastError())
    return oz.IProject(connection, made)


def scores(project):
    request = obj(oz.IProjectData, connection, project.GetProjectData("t"), "request t")
    expect("components 1 1", request.SetComponents(1, 1), (S_OK,))
    result = obj(oz.IResultData, connection, request.GetData(), "scores")
    vector = obj(oz.IFloatVector, connection, result.GetValues(1), "score values")
    return request, result, vector


first_path, all_path = os.path.join(WORK, "first.otp"), os.path.join(WORK, "all.otp")
first = create(first_path, first_cars)
first_request, first_result, first_vector = scores(first)
first_labels = obj(oz.IStringVector, connection, first.GetVariableIDLabels(), "ID labels")
expect("20 scores", first_vector.GetSize(), (S_OK, 20))

# The second creation closes the first project.
second = create(all_path, all_cars)
indexes = obj(oz.IIntVector, connection, app.CreateIntegerVector(1), "indexes")
expect("index 1", indexes.SetData(1, 1), (S_OK,))
closed_members = [
    ("project GetVariableIDLabels", lambda: first.GetVariableIDLabels()),
    ("project GetProjectData", lambda: first.GetProjectData("t")),
    ("project GetCurrentData", lambda: first.GetCurrentData(0)),
    ("request GetName", lambda: first_request.GetName()),
    ("request GetData", lambda: first_request.GetData()),
    ("request GetVectorType", lambda: first_request.GetVectorType()),
    ("request RequiresSetting", lambda: first_request.RequiresSetting(0)),
    ("request SetComponents", lambda: first_request.SetComponents(1, 1)),
    ("request SetIndex", lambda: first_request.SetIndex(0)),
    ("request SetPredictionSet", lambda: first_request.SetPredictionSet(1)),
    ("request SetFromToIndexes", lambda: first_request.SetFromToIndexes(indexes.path, indexes.path)),
]
for label, call in closed_members:
    expect("closed project: " + label, call()[0], E_INVALID_OBJECT_USED)
# What it handed out as values is its own copy: the first project's, not
# the second's.
expect("its scores stay its own", first_vector.GetSize(), (S_OK, 20))
hr, again = first_result.GetValues(1)
expect("its result data stays its own", (hr, oz.IFloatVector(connection, again).GetSize()), (S_OK, (S_OK, 20)))
expect("its ID labels stay", first_labels.GetSize(), (S_OK, 1))
second_request, second_result, second_vector = scores(second)
expect("the open project's scores", second_vector.GetSize(), (S_OK, len(observations)))

# Values beyond what a member can take, beside ones it takes.
settings = obj(oz.ITemplateSettings, connection, app.CreateTemplateSettings(), "settings")
members = [
    ("components beyond the model's", lambda: second_request.SetComponents(99, 99), (E_INDEX_OUT_OF_BOUNDS,)),
    ("first component beyond the model's", lambda: second_request.SetComponents(99, 1), (E_INDEX_OUT_OF_BOUNDS,)),
    ("components of the model", lambda: second_request.SetComponents(1, 1), (S_OK,)),
    ("prediction set beyond the project's", lambda: second_request.SetPredictionSet(1000), (E_INDEX_OUT_OF_BOUNDS,)),
    ("the work set", lambda: second_request.SetPredictionSet(1), (S_OK,)),
    ("model type 99", lambda: settings.SetModelType(99), (E_INVALIDARG,)),
    ("model type -1", lambda: settings.SetModelType(-1), (E_INVALIDARG,)),
    ("model type OPLS", lambda: settings.SetModelType(2), (S_OK,)),
    ("variable type 99", lambda: settings.SetVariableType(1, 99), (E_INVALIDARG,)),
    ("data selector -3", lambda: second.GetCurrentData(-3)[0], E_INVALIDARG),
    ("a sink where nothing is served", lambda: app.Advise("/nothing"), (E_INVALIDARG, 0)),
]
for label, call, wanted in members:
    expect(label, call(), wanted)
expect("components refused with their reason", second_request.SetComponents(99, 1)[0], E_INDEX_OUT_OF_BOUNDS)
hr, reason = app.GetLastError()
expect("reason " + reason, "out of range" in reason, True)

# A silent client is asked nothing: the existing project is replaced.
replaced = create(first_path, all_cars)
expect("the replaced project's scores", scores(replaced)[2].GetSize(), (S_OK, len(observations)))

# The command line leaves the project the server holds open alone.
with open(first_path, "rb") as f:
    held = f.read()
run = subprocess.run([OZMIRA, "/i", IRIS_CSV, "/o", first_path, "/a", IRIS_TEMPLATE, "/Y", "/hide"],
                     capture_output=True, text=True)
expect("replacing an open project fails", run.returncode, 1)
expect("and says why: " + run.stderr, "is being used by another program" in run.stderr, True)
with open(first_path, "rb") as f:
    expect("the open project is as it was", f.read() == held, True)
expect("the server's project still answers", replaced.GetVariableIDLabels()[0], S_OK)
finish()
