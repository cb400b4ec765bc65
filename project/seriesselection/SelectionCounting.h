#pragma once
// Summaries of a selection of series: how many different sources,
// components, X variables and models it uses, which X or Y terms several
// selections share, and the sort keys its columns are ordered by.
//
// The series are visited as everywhere in the selection code: the X-axis
// series when the mode uses it, the Y-axis series when the mode uses it,
// then the listed series from first to last.
#include <list>
#include <memory>
#include <vector>

#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestypes/ProjectVector.h"
#include "utilities/OvPointer.h"

class ColumnIDs;
class ProjectVectorData;

namespace DataSeriesUtilities {

// Folds series one by one into the sources they come from. A model or
// dataset number of -1 means more than one source, and stays -1 once
// reached: a third series of an earlier model must not make a mixed
// selection look like one of a single model.
struct CountCurrentDataSources {
  bool modelSeen = false;
  int modelNumber = 0;
  int dataSetNumber = 0;
  // A series without a model came from the prediction set.
  bool predictionSet = false;
  // Every model series so far is a prediction-set series.
  bool allPredicted = true;
  bool firstSeen = false;

  CountCurrentDataSources() = default;
  CountCurrentDataSources(const CountCurrentDataSources&) = default;
  CountCurrentDataSources& operator=(const CountCurrentDataSources&) = default;

  // Series without a series type and number series are not counted.
  void operator()(const ProjectVectorData& data);
  bool HasSeveralSources() const { return modelNumber == -1 || dataSetNumber == -1; }
};

// Appends every component of a score series (on the axes) or of a score or
// Y-prediction series (in the list) that list does not hold yet; a range
// of components adds each component in it.
void CountDifferentComponents(const SelectDataSeriesData* selection, std::list<int>& components);
// The ascending, distinct X-term numbers of the X-variable series. With no
// single current model the vector is left as it is.
void CountDifferentXVars(const SelectDataSeriesData* selection, std::vector<int>& xVariables);
// Adds the model numbers of the model series at their sorted place unless
// present; with an empty vector the result is the ascending distinct list.
void CountDifferentModels(const SelectDataSeriesData* selection, std::vector<int>& models);
// Adds the components of that kind of the score and loading series that
// have one; the size of the vector afterwards.
unsigned CountScoreLoadingComponents(const SelectDataSeriesData* selection, ProjectVector::ComponentType type,
                                     std::vector<int>& components);

using SelectionHold = OvPointer<SelectDataSeriesData>;

// The X terms the series models of the selections have in common (with
// all: the terms any of them has), as column identifiers of the first
// selection's project; null when no selection has a series model. The list
// must not be empty.
std::unique_ptr<ColumnIDs> GetCommonXTerms(const std::vector<SelectionHold>& selections, bool all);
// The Y terms the series models have in common; null as above.
std::unique_ptr<ColumnIDs> GetCommonYTerms(const std::vector<SelectionHold>& selections);

// Appends the selection's sort keys, leaving out value keys whose series
// the selection does not hold.
void GetSortInformation(const SelectDataSeriesData* selection, std::vector<SelectDataSeriesData::SortInfo>& keys);
// Replaces the selection's sort keys.
void SetSortInformation(SelectDataSeriesData* selection, const std::vector<SelectDataSeriesData::SortInfo>& keys);
void CopySorting(const SelectDataSeriesData* from, SelectDataSeriesData* to);

}  // namespace DataSeriesUtilities
