#pragma once
// The variables of the active model class by class: average ("VarAvg"),
// standard deviation ("StdDev"), count of present values ("N"), the p value
// of the difference between two classes ("pValues"), the factor of change
// between two class averages ("MoC") and its uncertainty ("Uncert"). They
// compute their values themselves from the variable values.
#include "app/projectdata/OzProjectData.h"

OZ_DECLARE_PROJECT_VECTOR(ProjectVariableAverageVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectStdDevVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectNVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectpValuesVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectMoCVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectUncertVector);
