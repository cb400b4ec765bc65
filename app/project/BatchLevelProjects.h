#pragma once
// Making the batch level of an observation-level batch project: one row per
// batch, built from the project's phase models (the batch models of the
// active model's class group, or the active batch model alone) as the
// user chose, written as a project file of its own with a first model
// fitted on its batches, and recorded in the phase models so that the
// observation level finds it. User-interface thread only; failures are
// thrown as Exception and leave no half-made file behind.
#include <vector>

#include "platform/classlib/CString.h"

class OzmiraProject;

struct BatchLevelRequest {
  // What each batch's row holds beside its duration and end point.
  enum Content { Scores = 2, RawData = 3, Summary = 5 };
  // The observation-level models the columns come from, in phase order.
  std::vector<int> models;
  Content content = Scores;
  // The variables no phase model uses join the row as well.
  bool excludedVariables = false;
  // The new project file (its extension becomes ".otp").
  CString path;
};

// The phase models a batch level of the active model is made from; empty
// when the project is no observation-level batch project or its active
// model is no batch model.
std::vector<int> BatchLevelSourceModels(const OzmiraProject& project);

// "<folder>/<title>_BL.otp" beside the project's own file.
CString ProposedBatchLevelPath(const OzmiraProject& project);

// The default request for the project: every phase model, scores, the
// proposed path.
BatchLevelRequest DefaultBatchLevelRequest(const OzmiraProject& project);

// Makes the batch-level project of request, fits its first model, records
// it in the source models and saves the observation level; the written
// path. A file already at the path is replaced only once the new one is
// whole; a project open there is refused.
CString CreateBatchLevelProject(OzmiraProject& observationLevel, const BatchLevelRequest& request);
