#pragma once
// The two summary tables of a batch project's report: the phase models of
// the observation level and the models of the batch-level project.
#include "platform/classlib/CString.h"

class OzmiraProject;

// Empty for a project that is no batch project or is itself a batch level.
CString ObservationLevelSummaryTable(OzmiraProject& project);
// connected: the batch-level project, or null; without one the table says so.
CString BatchLevelSummaryTable(OzmiraProject* connected);
