#!/usr/bin/python3
"""Counts of the classification list over data/plsda_predictions.txt.

The file holds the predictions of model 1 of the class-models project (PLS-DA
of three classes: observations 1-7, 8-14 and 15-20 of the linnerud data, two
components) for its work set ("YPred") and for a prediction set of the first
six observations ("YPredPS"), classes in rows. A class takes an observation
whose value exceeds 0.65. Prints the counts ClassificationFixtureTest expects.
"""
import os
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
matrices = {}
with open(os.path.join(here, "..", "..", "data", "plsda_predictions.txt")) as f:
    tokens = f.read().split()
i = 0
while i < len(tokens):
    name, rows, cols = tokens[i], int(tokens[i + 1]), int(tokens[i + 2])
    i += 3
    values = np.array([float(t) for t in tokens[i:i + rows * cols]]).reshape(rows, cols)
    i += rows * cols
    matrices[name] = values

Y = matrices["YPred"]
true = np.array([1] * 7 + [2] * 7 + [3] * 6)
taken = Y > 0.65
for k in range(1, Y.shape[0] + 1):
    cols = true == k
    own = taken[k - 1, cols].sum()
    other = taken[:, cols].sum() - own
    print("class", k, "observations", cols.sum(), "correct", own, "incorrect", other,
          "unknown", max(0, cols.sum() - own - other))

P = matrices["YPredPS"] > 0.65
per = P.sum(axis=0)
print("prediction set", P.shape[1], "one", (per == 1).sum(), "multiple", (per > 1).sum(),
      "unknown", (per == 0).sum())
