// Families whose series types are not built yet register nothing. Whoever
// builds a family moves its line out of this file into the family's own.
#include "project/seriestypes/SeriesTypeFamilies.h"

void RegisterContributionSeriesTypes() {}
void RegisterLoadingSeriesTypes() {}
void RegisterModelStatisticsSeriesTypes() {}
void RegisterYPredictionSeriesTypes() {}
void RegisterXPredictionSeriesTypes() {}
void RegisterBatchRestrictedSeriesTypes() {}
void RegisterAlignedSeriesTypes() {}
void RegisterBatchControlSeriesTypes() {}
void RegisterBatchImportanceSeriesTypes() {}
