// Families whose series types are not built yet register nothing. Whoever
// builds a family moves its line out of this file into the family's own.
#include "project/seriestypes/SeriesTypeFamilies.h"

void RegisterO2PLSLoadingSeriesTypes() {}
