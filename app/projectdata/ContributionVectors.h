#pragma once
// Each X variable's contribution to where observations lie: to the
// difference in scores between two groups of workset observations
// ("ContScores") or prediction-set observations ("ContScoresPS"), weighted
// by loadings, weights, coefficients or VIP, and to the distance to the
// model in X ("ContDModX", "ContDModXPS"). Batch plots name their points by
// batch and time instead of observation numbers.
#include <utility>
#include <vector>

#include "app/projectdata/OzProjectData.h"

class BatchInfoVector;

OZ_DECLARE_PROJECT_VECTOR(ProjectContScoresVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectContScoresPSVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectContDModXVector);
OZ_DECLARE_PROJECT_VECTOR(ProjectContDModXPSVector);

namespace contributions {

using BatchPoints = std::vector<std::pair<CString, float>>;

// The points of a batch plot from pairs (1-based batch number, bit pattern
// of the 32-bit time value): (batch name, time) into points and, when
// reference is given, (empty name, time) into it - the reference
// trajectory at the same times. Throws "Batch index is out of range." for a
// number outside the list, and for an odd count.
void AppendBatchPoints(const BatchInfoVector& batches, const std::vector<int>& pairs, BatchPoints& points,
                       BatchPoints* reference);

}  // namespace contributions
