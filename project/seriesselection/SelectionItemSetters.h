#pragma once
// Setting one item across a whole selection: the Y term or X term that all
// its series of that kind show, the X term several selections share, and
// the default X axis of a score plot (numbers, or the project's time).
#include <vector>

#include "platform/classlib/CString.h"
#include "project/seriestypes/ProjectVector.h"
#include "utilities/OvPointer.h"

class ColumnIDs;
class ColumnTerm;
class ModelInfo;
class NCProject;
class ProjectVectorData;
class SelectDataSeriesData;

namespace DataSeriesUtilities {

// Points every series that counts Y terms at term, looked up in the
// series' own model; without a term, at each model's default Y term.
// Series of a model without that term are left alone. True when a series
// was set.
bool SetSelectedYVariable(SelectDataSeriesData* selection, const ColumnTerm* term);

// Points every series that counts X terms (and the reference series of a
// subtraction) at the named term of its model. With useDefault they are
// set to the default term instead (-1), and the named term becomes the
// project's default X term, so that they show it. True when a series of
// the selection was set.
bool SetXVariable(SelectDataSeriesData* selection, const CString& termName, bool useDefault);

// The position (from 1) among columns of the X term that the X-term series
// of all selections show; -1 when they show none or disagree, or the
// columns lack it.
int GetSelecterXTerm(const ColumnIDs* columns,
                     const std::vector<OvPointer<SelectDataSeriesData, StandardDeleter<SelectDataSeriesData>>>&
                         selections);

// Makes axis the X axis of a score plot: the numbering series, or the
// project's default time variable when it has one (of the dataset, the
// prediction set, or the model's time series). A batch model whose treated
// response is the time variable keeps the numbering series.
void SetDefaultScoreNumAxis(const NCProject* project, ProjectVector::ObsOrPredType obsPredType, int dataSet,
                            const OvPointer<ModelInfo, StandardDeleter<ModelInfo>>& model, ProjectVectorData& axis);

}  // namespace DataSeriesUtilities
