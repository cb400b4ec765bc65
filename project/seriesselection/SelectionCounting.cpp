/*
 * Gathers facts from a series selection: which models, data sets, components, X variables and
 * terms its series draw on, plus its sort keys. The counting functions walk the axes in use and
 * then the series through one shared helper, and put what they find into containers that the
 * caller owns. The common-term functions instead load each model the selections name and combine
 * the models' terms into one new object. CountCurrentDataSources is a functor that keeps its state
 * between calls, so one instance has to be given the series one after another. The sort functions
 * read, replace or copy keys and do not look at the series data.
 */
#include "project/seriesselection/SelectionCounting.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriestables/ColumnIDs.h"
#include "workset/spec/ColumnTerms.h"

namespace DataSeriesUtilities {

// The helpers sit in a namespace of their own, so that a build that joins
// source files cannot mix them up with other files' helpers.
namespace {
namespace counting {

using Data = ProjectVectorData;
using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;

bool IsPredictionSetSeries(const ProjectVector& type) { return type.GetObsPredType() == ProjectVector::Predicted; }

// Compares the text and not the pointers, so case matters. The null test has to come first because
// strcmp needs two real strings.
bool IdIsOneOf(const char* id, std::initializer_list<const char*> ids) {
  if (id == nullptr) return false;
  for (const char* candidate : ids)
    if (std::strcmp(id, candidate) == 0) return true;
  return false;
}

// Score series: t and the T2 ranges with their prediction-set, batch and
// aligned forms (the aligned forms share the ids).
bool IsScoreFamily(const ProjectVector& type) {
  return IdIsOneOf(type.GetName(), {"t", "tPS", "tBatch", "tPSBatch", "T2", "T2PS", "T2Range", "T2RangePS",
                                    "T2RangeBatch", "T2RangePSBatch"});
}

bool IsYPredictionFamily(const ProjectVector& type) {
  return IdIsOneOf(type.GetName(), {"YPred", "YPredPS", "YPredBatch", "YPredPSBatch"});
}

bool IsDoubleComponent(const ProjectVector& type) {
  return type.GetNumberType() == ProjectVector::ComponentRange ||
         type.GetNumberType() == ProjectVector::ComponentRangeInBatch;
}

bool IsXVariableSeries(const Data& data) {
  return data.GetProjectVector() != nullptr && data.GetProjectVector()->IsXVector();
}

// The participating series in visiting order; the axes are flagged so that
// callers can treat them apart.
struct Visited {
  // Points into the selection and owns nothing, so an entry is good only while the selection lives
  // and its series stay in place.
  const Data* data;
  bool axis;
};

// An axis is listed only when its bit is set in the mode, X before Y, followed by the series,
// whose positions start at 1. With AxisX set and two series the result is X axis, series 1, series
// 2.
std::vector<Visited> Participating(const SelectDataSeriesData& selection) {
  std::vector<Visited> all;
  if ((selection.GetMode() & SelectDataSeriesData::AxisX) != 0) all.push_back({&selection.GetXAxis(), true});
  if ((selection.GetMode() & SelectDataSeriesData::AxisY) != 0) all.push_back({&selection.GetYAxis(), true});
  for (int p = 1; p <= selection.NumberOfSeries(); ++p) all.push_back({&selection.GetSeries(p), false});
  return all;
}

// Keeps the order of first appearance, unlike InsertSorted: adding 3, 1, 3 gives 3, 1.
void AddUnique(std::list<int>& components, int component) {
  if (std::find(components.begin(), components.end(), component) == components.end())
    components.push_back(component);
}

// The vector must already be ascending, since lower_bound relies on it both to find the place and
// to notice a duplicate. Adding 4 to 2, 7 gives 2, 4, 7, and adding 7 again changes nothing.
void InsertSorted(std::vector<int>& values, int value) {
  const auto place = std::lower_bound(values.begin(), values.end(), value);
  if (place == values.end() || *place != value) values.insert(place, value);
}

// A number of a component pair: -1 stands for the count of that position's
// kind of components in the series' model.
int PairNumber(const Data& data, ProjectVector::Number stored, int position) {
  if (stored != ProjectVector::AllNumbers) return static_cast<int>(stored);
  const ModelInfo* info = data.GetModelInfo();
  if (info == nullptr) return -1;
  switch (data.GetProjectVector()->GetDoubleCompComponentType(position)) {
    case ProjectVector::Predictive:
      return info->SizePredictiveComponents();
    case ProjectVector::XSideOrthogonal:
      return info->SizeXSideOrthogonalComponents();
    case ProjectVector::YSideOrthogonal:
      return info->SizeYSideOrthogonalComponents();
    default:
      return 0;
  }
}

// Adds the components from low to high. The numbers come from stored
// settings, so a range the series' model cannot have is left out rather
// than walked.
void AddRange(const Data& data, int low, int high, std::list<int>& components) {
  // A pair may be stored in either order, so it is turned round before the check. In a model with
  // 5 components, 4 and 2 add 2, 3, 4, while 2 and 7 add nothing at all: the range is not cut down
  // to 2 to 5.
  if (low > high) std::swap(low, high);
  const ModelInfo* info = data.GetModelInfo();
  if (low < 0 || info == nullptr || high > info->SizeComponents()) return;
  for (int a = low; a <= high; ++a) AddUnique(components, a);
}

// The model's X (or Y) terms as column identifiers; null when the model
// cannot be had or has no such terms.
std::unique_ptr<ColumnIDs> TermsOf(const NCProject* project, int model, bool yTerms) {
  // The hold releases the model when the function returns, which is after the ColumnIDs has been
  // built from the terms. Only an NCError while loading turns into null; other exceptions go on to
  // the caller.
  ModelHold held;
  try {
    held = pvdetail::LoadModel(*project, model);
  } catch (const NCError&) {
    return nullptr;
  }
  if (held.Get() == nullptr) return nullptr;
  const ColumnTerms* terms = yTerms ? held->GetYTerms() : held->GetXTerms();
  if (terms == nullptr) return nullptr;
  return std::make_unique<ColumnIDs>(*terms, project, model);
}

std::unique_ptr<ColumnIDs> CommonTerms(const std::vector<SelectionHold>& selections, bool yTerms, bool all) {
  // The first selection must be present because its project is used to load the models of all the
  // others. Later null entries are merely skipped.
  if (selections.empty() || selections.front().Get() == nullptr) return nullptr;
  const NCProject* project = selections.front()->GetProject();
  if (project == nullptr) return nullptr;
  std::vector<int> seen;
  std::unique_ptr<ColumnIDs> result;
  for (const SelectionHold& selection : selections) {
    if (selection.Get() == nullptr) continue;
    const int model = selection->GetSeriesModel();
    if (model == -1 || std::find(seen.begin(), seen.end(), model) != seen.end()) continue;
    // Noted before loading, so a model that gives no terms is not tried again for the next
    // selection that names it.
    seen.push_back(model);
    std::unique_ptr<ColumnIDs> terms = TermsOf(project, model, yTerms);
    // A model without terms has no say in the result, which stays null only if no model gives any.
    // The first model that has terms supplies the starting set.
    if (!terms) continue;
    if (!result) {
      result = std::move(terms);
    } else if (all) {
      // UpdateSelected is given every position of this model's terms, counted from 1.
      std::list<int> positions;
      for (int i = 1; i <= terms->Size(); ++i) positions.push_back(i);
      result->UpdateSelected(*terms, &positions);
    } else {
      ColumnIDs::Positions mine, theirs;
      if (result->InterSection(*terms, mine, theirs, false) == ColumnIDs::PartialInterSection) result->Reduce(mine);
    }
  }
  return result;
}

}  // namespace counting
}  // namespace

// ---------------------------------------------------------------- sources

void CountCurrentDataSources::operator()(const ProjectVectorData& data) {
  using namespace counting;
  const ProjectVector* type = data.GetProjectVector();
  // Series without a type and number vectors leave the state untouched, so they do not use up the
  // place of the first series either.
  if (type == nullptr || type->IsNumVector()) return;
  const bool predicted = IsPredictionSetSeries(*type);
  const ModelInfo* info = data.GetModelInfo();
  // The first series stores its values without comparing them, because the checks below need
  // something to compare with.
  if (!firstSeen) {
    firstSeen = true;
    if (info != nullptr) {
      modelSeen = true;
      modelNumber = data.GetModelNumber();
      allPredicted = predicted;
    } else if (predicted) {
      predictionSet = true;
    } else {
      dataSetNumber = data.GetDataSet();
    }
    return;
  }
  if (info != nullptr) {
    modelSeen = true;
    // The mark -1 means that the models differ, and it stays: models 3, 3, 5, 3 give 3, 3, -1, -1.
    // The data set number below works the same way.
    if (modelNumber != data.GetModelNumber()) modelNumber = -1;
    // Later series can only clear this flag, so one model series outside the prediction set
    // settles it.
    if (!predicted) allPredicted = false;
  } else if (predicted) {
    predictionSet = true;
  } else if (dataSetNumber != data.GetDataSet()) {
    dataSetNumber = -1;
  }
}

// ---------------------------------------------------------------- counts

void CountDifferentComponents(const SelectDataSeriesData* selection, std::list<int>& components) {
  using namespace counting;
  // Components are added to what the list already holds, so several selections can be gathered
  // into one list.
  if (selection == nullptr) return;
  for (const Visited& visited : Participating(*selection)) {
    const Data& data = *visited.data;
    const ProjectVector* type = data.GetProjectVector();
    if (type == nullptr) continue;
    // Score series count on an axis as well as in the series list, but Y predictions count only in
    // the series list.
    const bool counts = IsScoreFamily(*type) || (!visited.axis && IsYPredictionFamily(*type));
    if (!counts) continue;
    if (IsDoubleComponent(*type)) {
      AddRange(data, PairNumber(data, data.number, 1), PairNumber(data, data.numberID2, 2), components);
    } else if (!visited.axis && IdIsOneOf(type->GetName(), {"T2", "T2PS"})) {
      // A T2 series in the series list stands for all components up to its own, so component 3
      // adds 1, 2 and 3. On an axis the same type adds just 3.
      AddRange(data, 1, data.GetComponent(true), components);
    } else {
      AddUnique(components, data.GetComponent(true));
    }
  }
}

void CountDifferentXVars(const SelectDataSeriesData* selection, std::vector<int>& xVariables) {
  using namespace counting;
  // Returning before the clear leaves the caller's old contents in place when there is no
  // selection or no current model.
  if (selection == nullptr || selection->GetCurrentModel() == -1) return;
  xVariables.clear();
  const NCProject* project = selection->GetProject();
  for (const Visited& visited : Participating(*selection))
    if (IsXVariableSeries(*visited.data)) InsertSorted(xVariables, static_cast<int>(visited.data->GetNumber(project)));
}

void CountDifferentModels(const SelectDataSeriesData* selection, std::vector<int>& models) {
  using namespace counting;
  // The vector is not cleared, so models from several calls merge. What the caller passes in must
  // be ascending.
  if (selection == nullptr) return;
  for (const Visited& visited : Participating(*selection))
    if (visited.data->GetModelInfo() != nullptr) InsertSorted(models, visited.data->GetModelNumber());
}

unsigned CountScoreLoadingComponents(const SelectDataSeriesData* selection, ProjectVector::ComponentType type,
                                     std::vector<int>& components) {
  using namespace counting;
  // The count returned is the size of the whole vector, including entries that were there before
  // the call, and this holds for a null selection too.
  if (selection == nullptr) return static_cast<unsigned>(components.size());
  for (const Visited& visited : Participating(*selection)) {
    const Data& data = *visited.data;
    const ProjectVector* seriesType = data.GetProjectVector();
    // The component type is tested as a bit mask, so a series takes part if it shares at least one
    // bit with the requested type.
    if (seriesType == nullptr || seriesType->GetScoreLoadingType() == ProjectVector::NOSCORELOADING ||
        (seriesType->GetComponentType() & type) == 0)
      continue;
    // The place is found by the series' own component, which for a series
    // of one kind is the component of that kind.
    const int own = data.GetComponent(true);
    const auto place = std::lower_bound(components.begin(), components.end(), own);
    if (place == components.end() || *place != own) components.insert(place, data.GetComponent(type, true));
  }
  return static_cast<unsigned>(components.size());
}

// ---------------------------------------------------------------- common terms

std::unique_ptr<ColumnIDs> GetCommonXTerms(const std::vector<SelectionHold>& selections, bool all) {
  using namespace counting;
  return CommonTerms(selections, false, all);
}

std::unique_ptr<ColumnIDs> GetCommonYTerms(const std::vector<SelectionHold>& selections) {
  using namespace counting;
  return CommonTerms(selections, true, false);
}

// ---------------------------------------------------------------- sort keys

void GetSortInformation(const SelectDataSeriesData* selection, std::vector<SelectDataSeriesData::SortInfo>& keys) {
  // Keys are appended to those already in the vector.
  if (selection == nullptr) return;
  for (int i = 0; i < selection->NumberOfSortings(); ++i) {
    SelectDataSeriesData::SortInfo key;
    selection->GetSorting(i, key);
    // A value key names a series by position; one the selection does not
    // hold would sort by nothing.
    const bool byValue = key.sortType == 0 || key.sortType == 1;
    // With three series, a value key with index 0 or 4 is dropped. Keys of other sort types are
    // kept whatever their index.
    if (byValue && (key.sortIndex < 1 || key.sortIndex > selection->NumberOfSeries())) continue;
    keys.push_back(key);
  }
}

void SetSortInformation(SelectDataSeriesData* selection, const std::vector<SelectDataSeriesData::SortInfo>& keys) {
  if (selection == nullptr) return;
  // The old keys go even when the new list is empty, so passing an empty list removes the sorting.
  selection->ClearSorting();
  for (const SelectDataSeriesData::SortInfo& key : keys) selection->AddSorting(key);
}

void CopySorting(const SelectDataSeriesData* from, SelectDataSeriesData* to) {
  // Copying a selection onto itself must stop here, since clearing the target would erase the keys
  // before they are read. Unlike GetSortInformation, the copy does not check a key's index against
  // the number of series.
  if (from == nullptr || to == nullptr || from == to) return;
  to->ClearSorting();
  for (int i = 0; i < from->NumberOfSortings(); ++i) {
    SelectDataSeriesData::SortInfo key;
    from->GetSorting(i, key);
    to->AddSorting(key);
  }
}

}  // namespace DataSeriesUtilities
