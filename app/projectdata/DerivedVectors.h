#pragma once
// Vectors outside the large families: the point number ("Num", drawn where
// the series are drawn, so it has no values), the Y residuals ("YVarRes"),
// the errors of estimation and prediction ("RMSEE", "RMSEP"), the average
// X profile of observations ("XObsAvg") and each observation's correlation
// with it ("WaveCorr", "WaveCorrPS").
#include "app/projectdata/OzProjectData.h"

OZ_DECLARE_PROJECT_VECTOR(ProjectNumVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectYVarResVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectRMSEEVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectRMSEPVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectXObsAvgVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectWaveCorrVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectWaveCorrPSVector);
