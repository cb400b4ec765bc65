#!/usr/bin/env python3
"""Score contributions read over the per-user bus against numpy, from the
model's own data: a project made from DATA_CSV through the automation
server, then "ContScores" and "ContScoresPS" with the settings a client
has (SetComponents, SetFromToIndexes, SetPredictionSet).

    automation_contributions.py MODULE_DIR DATA_CSV WORK_DIR

The automation sets no weight, so the contribution is the unweighted one:
for each variable k, (mean over the observations of x0_k - reference_k) / s_k,
with x0 the data centred and scaled by the work set (unit variance), the
reference the mean of x0 over the reference observations or, without
any, the model's averages (0 after centring), and s_k the spread of the
work set's scaled column (sqrt(SS_k / (N - 1))).

Exits 0 when every expectation holds; prints the largest difference of
each case, and what failed."""
import csv
import os
import sys

import numpy

sys.path.insert(0, sys.argv[1])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ozmira_automation as oz  # noqa: E402
from automation_support import S_OK, Builder, connect_application, expect, failures, finish, obj  # noqa: E402

DATA_CSV, WORK = sys.argv[2], sys.argv[3]
TOLERANCE = 1e-4

connection, app = connect_application(oz)
expect("silent", app.SetSilentMode(1), (S_OK,))
build = Builder(oz, connection, app)

with open(DATA_CSV) as source:
    table = list(csv.reader(source))
header, body = table[0], table[1:]
names = header[1:]
values = [row[1:] for row in body]
work = numpy.array([[float(v) for v in row] for row in values])
mean, spread = work.mean(axis=0), work.std(axis=0, ddof=1)
scaled = (work - mean) / spread
scale = numpy.sqrt((scaled ** 2).sum(axis=0) / (len(work) - 1))

settings = obj(oz.ITemplateSettings, connection, app.CreateTemplateSettings(), "settings")
imp = build.make_import("cars", [row[0] for row in body], names, values)
hr, project_path = app.CreateProject(os.path.join(WORK, "contributions.otp"), "[ Generic Template ]", imp.path,
                                     settings.path)
expect("create project", hr, S_OK)
if hr != S_OK:
    print(app.GetLastError())
    finish()
project = oz.IProject(connection, project_path)
new_rows = [[str(float(v) * 1.1 + 0.5) for v in row] for row in values[:6]]
prediction = build.make_import("New cars", ["new%d" % i for i in range(6)], names, new_rows)
expect("add prediction set", project.AddPredictionSet(prediction.path), (S_OK,))
predicted = (numpy.array([[float(v) for v in row] for row in new_rows]) - mean) / spread


def integers(numbers):
    vector = obj(oz.IIntVector, connection, app.CreateIntegerVector(len(numbers)), "integer vector")
    for i, n in enumerate(numbers):
        vector.SetData(i + 1, n)
    return vector.path


def contribution(name, components, reference, observations, prediction_set=None):
    """The one list of the request's result, with its value IDs; None when
    the server refused."""
    data = obj(oz.IProjectData, connection, project.GetProjectData(name), "project data " + name)
    if components is not None:
        expect(name + " components", data.SetComponents(*components), (S_OK,))
    if prediction_set is not None:
        expect(name + " prediction set", data.SetPredictionSet(prediction_set), (S_OK,))
    expect(name + " indexes", data.SetFromToIndexes(integers(reference) if reference else "/",
                                                    integers(observations)), (S_OK,))
    hr, result_path = data.GetData()
    expect(name + " data", hr, S_OK)
    if hr != S_OK:
        print(name, app.GetLastError()[1])
        return None, None
    result = oz.IResultData(connection, result_path)
    expect(name + " one list", result.GetNumberOfLists(), (S_OK, 1))
    vector = obj(oz.IFloatVector, connection, result.GetValues(1), "values")
    got = [vector.GetData(i)[1] for i in range(1, vector.GetSize()[1] + 1)]
    columns = [result.GetValueID(1, j, 1)[1] for j in range(1, len(got) + 1)]
    return numpy.array(got), columns


# (label, vector, components set or None, reference, observations, prediction set, rows of x0, numpy reference)
cases = [
    ("ContScores of car 5 against car 3", "ContScores", (1, 1), [3], [5], None, scaled,
     scaled[4] - scaled[2]),
    ("ContScores of cars 7 and 9 against the average", "ContScores", (1, 1), [], [7, 9], None, scaled,
     scaled[[6, 8]].mean(axis=0)),
    ("ContScores of car 12 against cars 1 and 2, components 1 and 2", "ContScores", (1, 2), [1, 2], [12], None,
     scaled, scaled[11] - scaled[[0, 1]].mean(axis=0)),
    ("ContScores of car 4 against the average, no components set", "ContScores", None, [], [4], None, scaled,
     scaled[3]),
    ("ContScoresPS of new car 2 against the average", "ContScoresPS", (1, 1), [], [2], 2, predicted,
     predicted[1]),
    ("ContScoresPS of new car 6 against new car 1", "ContScoresPS", (1, 1), [1], [6], 2, predicted,
     predicted[5] - predicted[0]),
]
for label, name, components, reference, observations, prediction_set, rows, difference in cases:
    wanted = difference / scale
    got, columns = contribution(name, components, reference, observations, prediction_set)
    if got is None:
        failures.append(label + ": no contribution")
        continue
    expect(label + " variables", columns, names)
    if got.shape != wanted.shape:
        failures.append("%s: %d values, wanted %d" % (label, got.size, wanted.size))
        continue
    worst = float(numpy.abs(got - wanted).max())
    print("%s: %d values, largest |value| %.4f, max |difference| from numpy %.3g" %
          (label, got.size, float(numpy.abs(wanted).max()), worst))
    if worst > TOLERANCE * max(1.0, float(numpy.abs(wanted).max())):
        failures.append("%s: %r, wanted %r" % (label, got.tolist(), wanted.tolist()))

finish()
