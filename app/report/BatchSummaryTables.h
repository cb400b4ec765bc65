#pragma once
// The two summary tables of a batch project's report: the phase models of
// the observation level and the models of the batch-level project.
#include "platform/classlib/CString.h"

class OzmiraProject;

// Empty for a project that is no batch project or is itself a batch level.
CString ObservationLevelSummaryTable(OzmiraProject& project);
// connected: the batch-level project, or null; without one the table says so.
// project, when given, tells what the batch level was made from.
CString BatchLevelSummaryTable(OzmiraProject* connected, OzmiraProject* project = nullptr);
// What the batch-level project connected was made from, as the active model
// of project records it: "scores", "raw data" and "summary" joined with ", "
// and " and "; empty when either is missing or nothing is recorded.
CString BatchLevelMadeFrom(OzmiraProject* project, OzmiraProject* connected);
