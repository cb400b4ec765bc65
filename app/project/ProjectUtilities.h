#pragma once
// Small services shared by the project object, the active model and project
// creation: dataset texts and short names.
#include "platform/classlib/CString.h"

class DatasetComponents;

// The text shown after a dataset was imported: the date, the counts of
// variables, observations, missing values and, for batch data, batches.
CString GetDatasetDescription(const DatasetComponents& components);
// "DS1" for the primary dataset (1 or less), "PS<n-1>" for prediction sets.
CString GetDataSetShortName(int datasetIndex);
// The number with "%.7g".
CString FormatNumber7(double value);
