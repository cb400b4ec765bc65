#pragma once
// The choices a user made last in plots and lists (X and Y term, variable,
// observation, batches), remembered in the "DefaultSelection" section of the
// project settings and turned back into something valid for a given model,
// dataset or prediction set. Model arguments are model numbers.
#include <vector>

#include "platform/classlib/CString.h"

class ColumnTerm;
class NCProject;

namespace ProjectUtilities {

void SetDefaultXTerm(NCProject& project, const ColumnTerm& term);
void SetDefaultYTerm(NCProject& project, const ColumnTerm& term);
// Stores term index (1-based) of the model; nothing for an unknown model or
// an index outside its term list.
void SetDefaultXVarIndex(NCProject& project, int model, int index);
void SetDefaultYVarIndex(NCProject& project, int model, int index);
// The 1-based index of the stored term among the model's terms; 1 when none
// is stored, it cannot be read or the model has no such term.
int GetDefaultXVarIndex(const NCProject& project, int model);
int GetDefaultYVarIndex(const NCProject& project, int model);

// The stored identifier when still valid, else the first valid one (0 when
// there is none). Throw NCError when dataset 1 is needed and cannot be loaded.
unsigned long GetDefaultSelectedObservation(const NCProject& project, int model, bool predictionSet);
unsigned long GetDefaultSelectedVariable(const NCProject& project, int model, bool predictionSet);

// Batch names, most recently chosen first.
void SetDefaultSelectedBatch(NCProject& project, const CString& name, bool predictionSet);
CString GetDefaultSelectedBatch(const NCProject& project, bool predictionSet);
void SetDefaultSelectedBatches(NCProject& project, const std::vector<CString>& names, bool predictionSet);
// The number of names read; a missing key leaves names as it was.
int GetDefaultSelectedBatches(const NCProject& project, std::vector<CString>& names, bool predictionSet);

}  // namespace ProjectUtilities
