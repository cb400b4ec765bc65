// Stand-in for the check whether a selection shows one run of one batch and
// phase, which is written on another branch. It answers "no", so the stored
// form writes an empty batch. Delete this file when the real definition is
// merged: the two would clash at link time.
#include "project/seriesselection/SelectDataSeriesData.h"

bool SelectDataSeriesData::HasSingleBatchAndPhase(CString&, CString&) const { return false; }
