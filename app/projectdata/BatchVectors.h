#pragma once
// The result vectors of batch plots: score, T2 range, DModX, predicted time
// or maturity and variable trajectories of the batches of a batch project,
// as measured or on the aligned time axis, or the model's average
// trajectory with its control limits (mIndexes1 {0}); and the importance of
// the observation-level variables for a batch-level model ("BatchVIP").
#include "app/projectdata/OzProjectData.h"

OZ_DECLARE_PROJECT_VECTOR(ProjectBatchScoresVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectBatchScoresPSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectBatchT2RangeVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectBatchT2RangePSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectBatchDModVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectBatchDModPSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectBatchObsVSTimeMatVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectBatchObsVSTimeMatPSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectBatchVariableVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectBatchVariablePSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectBatchVIPVector);
