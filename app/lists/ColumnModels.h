#pragma once
// What the data lists ask before they change or delete an identifier column
// that models were built from: which models use it, and the refusal for the
// column that makes the groups of the current objective.

#include "platform/classlib/CString.h"

#include <vector>

class OzmiraModel;
class OzmiraProject;

// Adds the models that use the column to `models` (each number once) with
// their names "M<n>" to `modelNames`; true when the column has any not yet
// listed.
bool AddModelsUsingColumn(OzmiraProject& project, const CString& column, std::vector<int>& models,
                          std::vector<CString>& modelNames);

// Tells the user that the column of the current objective cannot be deleted.
void RefuseDeletingObjectiveColumn(const CString& column);

// The identifier or variable the model takes its classes or groups from:
// its grouping column, else the name it was made discriminant by; empty
// when it has none.
CString ObjectiveColumnOf(OzmiraModel& model);

// The class of each observation of the project's data source `set` (1 the
// primary dataset, 2 and up the prediction sets), in dataset order, as the
// model's class column gives it: the 1-based position of its value among
// classNames, 0 when the value names none of them. Empty when the model has
// no class column or the data source does not carry it.
std::vector<int> DataSourceObservationClasses(OzmiraProject& project, OzmiraModel& model, int set,
                                              const std::vector<CString>& classNames);
