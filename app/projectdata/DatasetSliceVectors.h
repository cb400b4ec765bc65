#pragma once
// Raw values read from a dataset of the project: chosen variables across a
// dataset's observations ("VarDS"), chosen observations across its
// variables ("ObsDS"), and chosen observations across the model's X
// variables only ("XObs", "XObsPS").
#include "app/projectdata/OzProjectData.h"

OZ_DECLARE_PROJECT_VECTOR(ProjectVarDSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectObsDSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectXObsVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectXObsPSVector);
