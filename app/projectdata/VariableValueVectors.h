#pragma once
// For one Y or X variable of the model, one value per observation: observed
// and predicted Y ("YVar", "YPred" and their prediction-set and
// cross-validated forms) and the X values of the workset or a prediction set.
#include "app/projectdata/OzProjectData.h"

OZ_DECLARE_PROJECT_VECTOR(ProjectYVarVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectYPredVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectYVarPSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectYPredPSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectYPredcvVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectYPredcvPSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectYPredPScvSEVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectXVarVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectXVarPSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectCodedXVarPSVector);
