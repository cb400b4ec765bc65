// The one start-up routine of the series-type catalogue. The order is the
// catalogue's; no look-up depends on it, since the registry sorts by id and
// no two prototypes can answer the same look-up.
#include "project/seriestypes/SeriesTypeFamilies.h"

void RegisterSeriesTypes() {
  RegisterContributionSeriesTypes();
  RegisterScoreSeriesTypes();
  RegisterDistanceSeriesTypes();
  RegisterLoadingSeriesTypes();
  RegisterO2PLSLoadingSeriesTypes();
  RegisterModelStatisticsSeriesTypes();
  RegisterYPredictionSeriesTypes();
  RegisterPLSTreeCutSeriesTypes();
  RegisterXPredictionSeriesTypes();
  RegisterCoefficientSeriesTypes();
  RegisterDataValueSeriesTypes();
  RegisterBatchRestrictedSeriesTypes();
  RegisterAlignedSeriesTypes();
  RegisterBatchControlSeriesTypes();
  RegisterBatchImportanceSeriesTypes();
  // The numbering prototypes are built too, though never registered.
  NumberingPrototype(1);
}
