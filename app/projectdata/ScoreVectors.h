#pragma once
// Scores and distances: one value per observation of the model or of a
// prediction set ("t", "tPS", "tcv", "tPScv", "DModX", "DModXPS",
// "DModXPS+", "PModXPS", "T2Range", "T2RangePS", "u").
#include "app/projectdata/OzProjectData.h"

OZ_DECLARE_PROJECT_VECTOR(ProjectTVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectTPSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectTcvVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectTPScvVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectDModXVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectDModXPSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectDModXPlusPSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectPModXPSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectT2RangeVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectT2RangePSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectUVector);
