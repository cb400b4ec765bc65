#pragma once
// Look-ups shared by the model switcher's source files; not for other
// callers.
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/classlib/CString.h"
#include "project/seriesselection/ProjectVectorData.h"

class ColumnTerms;
class ModelInfo;
class NCBatchModel;
class NCPredictions;
class NCProject;
class SelectDataSeriesData;

namespace DataSeriesUtilities {
namespace switching {

// The components of one kind a model series may name: every component of
// the model for the predictive kind (OPLS numbers its orthogonal
// components after the predictive ones), else the count of that kind; 0
// for any other kind.
int ComponentCount(int kind, const ModelInfo& info);

// The position in to of the term at number in from; -1 when either list
// is missing, number is outside from, or to lacks the term.
int FindTerm(const ColumnTerms* from, const ColumnTerms* to, ProjectVectorData::Number number);

// The included batch names of the project's prediction set; empty without
// a prediction set or batches.
NCStringVector PredictionSetBatchNames(const NCProject& project);
// Per batch of the predictions, the position of its name among
// PredictionSetBatchNames.
NCIntegralVector<int, -99> PredictionBatchPositions(const NCProject& project, const NCPredictions& predictions);
// The name at position (from 1); empty outside the list.
CString NameAt(const NCStringVector& names, int position);
// The project's names of the model's batches, in model order.
std::vector<CString> ProjectBatchNames(const NCProject& project, const NCBatchModel& model);

// Whether the selection's mode uses its X (Y) axis.
bool UsesXAxis(const SelectDataSeriesData& selection);
bool UsesYAxis(const SelectDataSeriesData& selection);

// The selection takes the contents of a switched copy; it keeps its
// listeners and whether it tells them of changes, and tells them once.
void AdoptSwitched(SelectDataSeriesData& selection, const SelectDataSeriesData& switched);

// Equal within the single-precision rounding of the larger magnitude.
bool SameValue(double a, double b);

}  // namespace switching
}  // namespace DataSeriesUtilities
