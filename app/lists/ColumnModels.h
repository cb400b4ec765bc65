#pragma once
// What the data lists ask before they change or delete an identifier column
// that models were built from: which models use it, and the refusal for the
// column that makes the groups of the current objective.

#include "platform/classlib/CString.h"

#include <vector>

class OzmiraProject;

// Adds the models that use the column to `models` (each number once) with
// their names "M<n>" to `modelNames`; true when the column has any not yet
// listed.
bool AddModelsUsingColumn(OzmiraProject& project, const CString& column, std::vector<int>& models,
                          std::vector<CString>& modelNames);

// Tells the user that the column of the current objective cannot be deleted.
void RefuseDeletingObjectiveColumn(const CString& column);
