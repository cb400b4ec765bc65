#pragma once
// Whole batches and phases of a selection's columns: which batches the
// column flags choose entirely or not at all, which batches the series of
// an aligned-batch selection show, and the phase of batch-level variables a
// selection shows or is to show.
//
// A batch is a run of observation columns of one batch; a phase a run of
// variable columns sharing identifier 2, after special batch-level
// variables at either end are set aside. Batches and phases count from 1.
#include <map>
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"

class BoolVector;
class ColumnIDs;
class NCProject;
class SelectDataSeriesData;

namespace DataSeriesUtilities {

// Batch names (column source 256, titled "Batches") of the batches whose
// columns are all selected, or not selected at all, in batch order. Null
// when a batch is partly selected, when no batch qualifies, when the
// columns are not observations and when the project names no batch
// identifier. A column beyond the flags counts as not selected.
std::unique_ptr<ColumnIDs> GetSelectedBatches(const NCProject* project, const ColumnIDs* ids,
                                              const BoolVector& selected);
std::unique_ptr<ColumnIDs> GetUnselectedBatches(const NCProject* project, const ColumnIDs* ids,
                                                const BoolVector& selected);

// The columns are observations of at least one batch and no batch is
// partly selected.
bool IsWholeBatchesSelected(const SelectDataSeriesData* selection);

// Emptied first. Aligned selections: the batch index of every listed batch
// series, in series order, repeats kept; others: the whole batches, or the
// batch of the one selected phase. True when there is at least one.
bool GetAllSelectedBatches(const SelectDataSeriesData* selection, std::vector<int>& batches);

// Series type name to the ascending, distinct batch indexes its listed
// series show; added to what the map holds. False, map untouched, unless
// the selection is an aligned selection of a batch project.
bool GetSelectedAlignedBatches(const SelectDataSeriesData* selection, std::map<CString, std::vector<int>>& batches);

// Every series type shows the same batches; always true along variables
// and scores.
bool HasSameBatchesInAllSeries(const SelectDataSeriesData* selection);

// The name of the last phase holding a selected column, else of phase 1;
// empty without columns.
CString GetSelectedULPhaseVariable(const SelectDataSeriesData* selection);

// Along observations and loadings only: selects exactly the columns of the
// named phase (an empty name: the first phase holding a selected column);
// phase 1 when none fits.
void SelectULPhaseVariables(SelectDataSeriesData* selection, const CString& phase);

}  // namespace DataSeriesUtilities
