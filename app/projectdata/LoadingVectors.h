/*
 * Declares twelve request classes through one macro, which gives each a Clone that copies the
 * object it is called on. Each class still needs GetName, GetData and NeedsSingleIndex defined
 * exactly once in a source file.
 */
#pragma once
// Loadings, weights, coefficients and correlation-scaled vectors of one
// component, and their confidence intervals.
#include "app/projectdata/OzProjectData.h"

OZ_DECLARE_PROJECT_VECTOR(ProjectCoeffCSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectCoeffCSCIVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectPVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectPCIVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectCVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectWStarVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectWStarCIVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectWStarCVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectWStarCCIVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectTCorrVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectPCorrVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectCCorrVector);
