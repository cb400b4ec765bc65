/*
 * Builds and edits a selection of series and keeps a cache of the columns those series share.
 * AddSeries and InsertSeries fold the newcomer into the cache at once, while replacing or removing
 * a series or changing an axis only marks the cache dirty. GetColumnIDs then rebuilds it from the
 * item texts of the whole selection, which is why the cache, the shown flags and the lag range are
 * mutable. The flags are meant to match the columns in number, so code that changes one also looks
 * at the other. Most edits reach listeners through NotifyProjectData, which stays silent until the
 * update flag is on.
 */
#include "project/seriesselection/SelectDataSeriesData.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "model/info/ModelInfo.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/CreateProjectData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"

namespace {

// The lag range a transformation gets from its columns: every column a lag,
// a quarter of them shown, never more than 30.
constexpr int kMaxDefaultLags = 30;

// Tests one bit, so AxisXY (3) satisfies both UsesX (3 & 1 = 1) and UsesY (3 & 2 = 2), and Normal
// (0) satisfies neither.
bool UsesX(SelectDataSeriesData::Mode mode) { return (mode & SelectDataSeriesData::AxisX) != 0; }
bool UsesY(SelectDataSeriesData::Mode mode) { return (mode & SelectDataSeriesData::AxisY) != 0; }

// Fills an axis with the project's default series, from a model when there
// is one, else from the data the display type asks for.
void FillDefaultAxis(const NCProject& project, ProjectVector::VectorTypeEnum vectorType, ProjectVectorData& axis,
                     ProjectVector::ObsOrPredType obsPred, ProjectVector::DataTypeEnum fallback) {
  // The return value of the first call decides whether the fallback is tried. The result of the
  // second call is not reported to the caller.
  if (!ProjectVectorData::SetProjectVectorDataDefault(project, vectorType, axis, ProjectVector::Model, nullptr,
                                                      obsPred))
    ProjectVectorData::SetProjectVectorDataDefault(project, vectorType, axis, fallback, nullptr, obsPred);
}

BoolVector AllShown(int columns) { return BoolVector(columns, true); }

}  // namespace

// ---------------------------------------------------------------- construction

SelectDataSeriesData::SelectDataSeriesData(NCProject* project, Mode mode, ProjectVector::VectorTypeEnum vectorType,
                                           int maximumNumberOfSeries, ProjectVector::ObsOrPredType obsPredType)
    : mode(mode),
      vectorType(vectorType),
      project(project),
      maximumNumberOfSeries(maximumNumberOfSeries),
      displayObsPredType(obsPredType) {
  // Without a project there is nothing to take default series from, so the axes stay default
  // constructed and the list of SD limits stays empty.
  if (project == nullptr) return;
  // An odd obsPredType falls back to the data set and an even one to the prediction set: 1 % 2 is
  // 1 and gives DataSet, 2 % 2 is 0 and gives PredictionSet.
  const ProjectVector::DataTypeEnum fallback =
      (obsPredType % 2) == 1 ? ProjectVector::DataSet : ProjectVector::PredictionSet;
  const ProjectVector* numbering = ProjectVectorHandler::Instance()->GetNumVector(vectorType);
  if (UsesX(mode)) {
    FillDefaultAxis(*project, vectorType, xAxis, obsPredType, fallback);
    // Replaces the series type that the default gave the axis. This must come before
    // AddProjectData, which reads the type and takes no columns from a number vector.
    xAxis.SetProjectVector(numbering);
    AddProjectData(xAxis, true);
  }
  if (UsesY(mode)) {
    FillDefaultAxis(*project, vectorType, yAxis, obsPredType, fallback);
    yAxis.SetProjectVector(numbering);
    AddProjectData(yAxis, true);
  }
  AddDefaultSDLimits();
}

// The cache pointer is left out of this list on purpose: it starts as null and Init makes a
// separate copy of the columns, so the two objects never delete the same cache.
SelectDataSeriesData::SelectDataSeriesData(const SelectDataSeriesData& other)
    : SelectDataSeriesSubject(),
      mode(other.mode),
      vectorType(other.vectorType),
      project(other.project),
      maximumNumberOfSeries(other.maximumNumberOfSeries),
      scoreLoadingType(other.scoreLoadingType),
      scaleType(other.scaleType),
      displayObsPredType(other.displayObsPredType),
      transformation(other.transformation),
      supportsTransformation(other.supportsTransformation),
      controlChart(other.controlChart),
      displayDataInverted(other.displayDataInverted),
      extraOptions(other.extraOptions),
      useConfidenceInterval(other.useConfidenceInterval),
      sortings(other.sortings),
      aspectRatioType(other.aspectRatioType),
      xScale(other.xScale),
      yScale(other.yScale),
      zScale(other.zScale),
      preferredTitleID(other.preferredTitleID),
      useDefaultSelectObjects(other.useDefaultSelectObjects),
      limitsVisible(other.limitsVisible),
      sdLimits(other.sdLimits),
      useFormattedDefault(other.useFormattedDefault) {
  Init(other);
}

SelectDataSeriesData& SelectDataSeriesData::operator=(const SelectDataSeriesData& other) {
  // Needed because the next step deletes the cache, which on self-assignment would also be the
  // source's.
  if (this == &other) return *this;
  ClearColumnIDs();
  // The target keeps its listeners, but NotifyProjectData no longer reaches them until
  // SetUpdateSelectObjects turns the flag on again.
  updateSelectObjects = false;
  mode = other.mode;
  vectorType = other.vectorType;
  project = other.project;
  maximumNumberOfSeries = other.maximumNumberOfSeries;
  scoreLoadingType = other.scoreLoadingType;
  scaleType = other.scaleType;
  displayObsPredType = other.displayObsPredType;
  supportsTransformation = other.supportsTransformation;
  controlChart = other.controlChart;
  displayDataInverted = other.displayDataInverted;
  extraOptions = other.extraOptions;
  useConfidenceInterval = other.useConfidenceInterval;
  sortings = other.sortings;
  aspectRatioType = other.aspectRatioType;
  xScale = other.xScale;
  yScale = other.yScale;
  zScale = other.zScale;
  preferredTitleID = other.preferredTitleID;
  useDefaultSelectObjects = other.useDefaultSelectObjects;
  limitsVisible = other.limitsVisible;
  sdLimits = other.sdLimits;
  useFormattedDefault = other.useFormattedDefault;
  // Init tests mode to decide which axes to copy, so mode has to be assigned before this call.
  Init(other);
  // After the columns: the source's lag settings win over those the
  // copied columns would give.
  transformation = other.transformation;
  return *this;
}

SelectDataSeriesData::~SelectDataSeriesData() { ClearColumnIDs(); }

SelectDataSeriesData* SelectDataSeriesData::Copy() const { return new SelectDataSeriesData(*this); }

// Shared by the copy constructor and the assignment. An axis that the mode does not use is not
// copied, so an assignment leaves the target's old value in it.
void SelectDataSeriesData::Init(const SelectDataSeriesData& source) {
  if (UsesX(mode)) xAxis = source.xAxis;
  if (UsesY(mode)) yAxis = source.yAxis;
  series = source.series;
  // A source without columns leaves the lag settings alone: clearing them
  // would make the copy differ from its source.
  if (source.columnIDs != nullptr)
    SetColumnIDs(source.columnIDs);
  else
    ClearColumnIDs();
  // These follow the column step because SetColumnIDs clears dirty and may reset the flags to all
  // shown. Set earlier, the source's values could be lost.
  dirty = source.dirty;
  selectObjects = source.selectObjects;
  numberFormat = source.numberFormat;
}

// Appends rather than replaces, so a second call on the same object would double the five limits.
// Copies take the source's list instead of calling this.
void SelectDataSeriesData::AddDefaultSDLimits() {
  for (float multiplier : {-3.0f, -2.0f, 0.0f, 2.0f, 3.0f}) sdLimits.emplace_back(multiplier, true);
}

// ---------------------------------------------------------------- series

void SelectDataSeriesData::CheckPosition(int position, int last) const {
  // The caller passes the last valid position: the count for access, count + 1 for insertion. With
  // last 0 every position is rejected.
  if (position < 1 || position > last) {
    CString message;
    message.Format("Internal error. Series position %d is outside 1..%d.", position, last);
    throw NCError(message);
  }
}

void SelectDataSeriesData::NotifyProjectData() {
  if (updateSelectObjects) UpdateProjectData();
}

// The reference points into the vector, so adding, inserting or removing series can invalidate it.
const ProjectVectorData& SelectDataSeriesData::GetSeries(int position) const {
  CheckPosition(position, NumberOfSeries());
  return series[static_cast<std::size_t>(position - 1)];
}

bool SelectDataSeriesData::AddSeries(const ProjectVectorData& data, bool merge) {
  // At or beyond the limit: an insertion may have passed it.
  if (maximumNumberOfSeries >= 0 && NumberOfSeries() >= maximumNumberOfSeries) return false;
  // Runs before the push because it can throw; the list is then still as it was. With a maximum of
  // 3 a fourth series is already refused above, a maximum of 0 refuses all, and -1 refuses none.
  AddProjectData(data, merge);
  series.push_back(data);
  UpdateAddSeries(data);
  return true;
}

void SelectDataSeriesData::InsertSeries(int position, const ProjectVectorData& data) {
  CheckPosition(position, NumberOfSeries() + 1);
  AddProjectData(data, true);
  // Position 1 inserts at the front. Position count + 1 gives end(), which appends.
  series.insert(series.begin() + (position - 1), data);
  UpdateAddSeries(data);
  NotifyProjectData();
}

void SelectDataSeriesData::SetSeries(int position, const ProjectVectorData& data) {
  CheckPosition(position, NumberOfSeries());
  // The old series may have narrowed the shared columns, and folding in the new one could not
  // widen them again. The cache is therefore marked dirty and rebuilt in full on the next read.
  series[static_cast<std::size_t>(position - 1)] = data;
  dirty = true;
  NotifyProjectData();
}

bool SelectDataSeriesData::RemoveSeries(int position) {
  if (position < 1 || position > NumberOfSeries()) return false;
  series.erase(series.begin() + (position - 1));
  // Sortings by the values of a series name it by position.
  sortings.erase(std::remove_if(sortings.begin(), sortings.end(),
                                [](const SortInfo& info) { return info.sortType == 0 || info.sortType == 1; }),
                 sortings.end());
  dirty = true;
  NotifyProjectData();
  return true;
}

void SelectDataSeriesData::SetMaximumNumberOfSeries(int maximum) {
  // Folds every negative value into -1, the single form of "no limit".
  if (maximum < 0) maximum = -1;
  const bool erase = maximum >= 0 && NumberOfSeries() > maximum;
  // Cuts from the end: with 5 series and a maximum of 3, positions 4 and 5 go and 1 to 3 keep
  // their places.
  if (erase) series.resize(static_cast<std::size_t>(maximum));
  maximumNumberOfSeries = maximum;
  if (erase) NotifyProjectData();
}

// Axes in use lose their series type but are otherwise kept. The shown flags, lag settings, limits
// and maximum also survive.
void SelectDataSeriesData::Clear() {
  series.clear();
  if (UsesX(mode)) xAxis.SetProjectVector(nullptr);
  if (UsesY(mode)) yAxis.SetProjectVector(nullptr);
  sortings.clear();
  ClearColumnIDs();
  dirty = true;
  NotifyProjectData();
}

void SelectDataSeriesData::SetXAxis(const ProjectVectorData& data) {
  xAxis = data;
  dirty = true;
  NotifyProjectData();
}

void SelectDataSeriesData::SetYAxis(const ProjectVectorData& data) {
  yAxis = data;
  dirty = true;
  NotifyProjectData();
}

void SelectDataSeriesData::SetVectorType(ProjectVector::VectorTypeEnum type) {
  // Setting the same type again neither invalidates the cache nor notifies listeners.
  if (type == vectorType) return;
  vectorType = type;
  dirty = true;
  if (updateSelectObjects) UpdateListeners(type);
}

void SelectDataSeriesData::SetProject(NCProject* newProject) {
  if (newProject != nullptr) {
    const ProjectVector::DataTypeEnum fallback =
        displayObsPredType == ProjectVector::Predicted ? ProjectVector::PredictionSet : ProjectVector::DataSet;
    // Both axes are filled whatever the mode, so an axis that SetMode switches on later already
    // has a series.
    FillDefaultAxis(*newProject, vectorType, xAxis, displayObsPredType, fallback);
    FillDefaultAxis(*newProject, vectorType, yAxis, displayObsPredType, fallback);
    dirty = true;
  }
  project = newProject;
}

// ---------------------------------------------------------------- columns

void SelectDataSeriesData::AddProjectData(const ProjectVectorData& data, bool merge) {
  // The first series with columns creates the cache; later ones narrow it to the shared columns,
  // but only when merge is true. A missing series type throws before the cache is touched, and
  // number vectors and empty keys leave it as it is.
  if (vectorType == ProjectVector::None) return;
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr) throw NCError(CString("Unknown vector type in project data"));
  if (type->IsNumVector()) return;
  if (columnIDs == nullptr) {
    const std::string key = data.ToStdString(project);
    if (key.empty()) return;
    columnIDs = new ColumnIDs(ProjectDataUtilities::CreateProjectData(project).GetColumnIDs(key, vectorType));
    // Flags that already fit the new number of columns are kept, so a choice made earlier is not
    // lost.
    if (selectObjects.Size() != columnIDs->Size()) selectObjects = AllShown(columnIDs->Size());
    return;
  }
  if (!merge) return;
  const std::string key = data.ToStdString(project);
  if (key.empty()) return;
  const ColumnIDs theirs = ProjectDataUtilities::CreateProjectData(project).GetColumnIDs(key, vectorType);
  ColumnIDs::Positions keep, other;
  // A partial match must reduce columns and flags by the same positions, or flags would move to
  // other columns. For columns A, B, C flagged shown, hidden, shown and a series that has only B
  // and C, the result is B, C flagged hidden, shown. With no match the flags are emptied, but the
  // cache object stays.
  switch (columnIDs->InterSection(theirs, keep, other, false)) {
    case ColumnIDs::PartialInterSection:
      columnIDs->Reduce(keep);
      columnIDs->MergeBatches(theirs);
      selectObjects.Reduce(keep);
      break;
    case ColumnIDs::NoInterSection:
      columnIDs->Reduce(keep);
      selectObjects = BoolVector();
      break;
    case ColumnIDs::EqualInterSection:
      columnIDs->MergeBatches(theirs);
      break;
  }
}

// Asks for the columns of all item texts together, then compares them with the cache. It is const
// because GetColumnIDs calls it on reading, so it writes only mutable members.
void SelectDataSeriesData::InitializeColumnIDs() const {
  std::vector<std::string> items;
  ToStdVectorString(items);
  // A selection that yields no items leaves the cache, flags and lags untouched.
  if (items.empty()) return;
  std::unique_ptr<ColumnIDs> columns =
      ProjectDataUtilities::CreateProjectData(project).GetColumnIDs(items, vectorType);
  if (!columns) {
    delete columnIDs;
    columnIDs = nullptr;
  } else if (columnIDs != nullptr) {
    ColumnIDs::Positions mine, theirs;
    // Equal columns keep the existing object, so the flags and pointers handed out earlier stay
    // valid. Different columns replace it and show everything, even when the count happens to be
    // the same.
    if (columnIDs->InterSection(*columns, mine, theirs, false) != ColumnIDs::EqualInterSection) {
      delete columnIDs;
      columnIDs = columns.release();
      selectObjects = AllShown(columnIDs->Size());
    }
  } else {
    columnIDs = columns.release();
    if (selectObjects.Size() != columnIDs->Size()) selectObjects = AllShown(columnIDs->Size());
  }
  // No shared columns means no lags. Otherwise defaults are filled in only when no lag range has
  // been set, so chosen values survive a rebuild.
  if (columnIDs == nullptr) {
    transformation.SetMaxLags(0);
    transformation.SetNumLags(0);
  } else if (transformation.GetMaxLags() == 0 || !transformation.IsNumLagsInitialised()) {
    SetLagsFromColumns();
  }
}

void SelectDataSeriesData::SetLagsFromColumns() const {
  const int columns = columnIDs->Size();
  transformation.SetMaxLags(columns);
  // Integer division rounds down: 40 columns give 10 lags, 200 give min(50, 30) = 30, and 3 give
  // 0.
  transformation.SetNumLags(std::min(columns / 4, kMaxDefaultLags));
}

ColumnIDs* SelectDataSeriesData::GetColumnIDs() const {
  // A null cache is retried on each call, even when not dirty. The flag is cleared after the
  // rebuild, so an exception leaves the cache marked stale. The returned object stays owned by
  // this class and may be replaced by a later rebuild.
  if (dirty || columnIDs == nullptr) {
    InitializeColumnIDs();
    dirty = false;
  }
  return columnIDs;
}

const BoolVector& SelectDataSeriesData::GetSelectObjects() const {
  // Called for its side effect: a rebuild may resize or reset the flags.
  GetColumnIDs();
  return selectObjects;
}

// Counts the flags as they stand, without rebuilding a stale cache as GetSelectObjects does.
// BoolVector is indexed from 1 here.
int SelectDataSeriesData::NumSelectObjects() const {
  int shown = 0;
  for (int i = 1; i <= selectObjects.Size(); ++i)
    if (selectObjects[i]) ++shown;
  return shown;
}

void SelectDataSeriesData::SetColumnIDs(const ColumnIDs* columns) {
  // The given columns count as current, so the next GetColumnIDs returns them instead of
  // rebuilding. After a null the cache is empty and that call does rebuild.
  dirty = false;
  if (columns == nullptr) {
    ClearColumnIDs();
    transformation.SetMaxLags(0);
    transformation.SetNumLags(0);
    return;
  }
  if (columns == columnIDs) {
    // Handing back the cache itself changes nothing but the lags below.
  } else if (columnIDs != nullptr) {
    *columnIDs = *columns;
  } else {
    // Copies the columns, so the caller keeps ownership of its own object.
    columnIDs = new ColumnIDs(*columns);
  }
  if (transformation.GetMaxLags() == 0) SetLagsFromColumns();
  if (selectObjects.Size() != columnIDs->Size()) selectObjects = AllShown(columnIDs->Size());
}

// Leaves the flags alone, so they can carry over to a new cache of the same size. The pointer must
// become null because other methods test it and the destructor deletes it again.
void SelectDataSeriesData::ClearColumnIDs() {
  delete columnIDs;
  columnIDs = nullptr;
}

// ---------------------------------------------------------------- settings

void SelectDataSeriesData::SetTransformationData(const TransformationData& data) {
  // The old values are read before the assignment overwrites them. Listeners hear of a new type,
  // of new wavelet options, and of a new sample size only when the type was EWMA; other changes
  // are stored silently. The update flag plays no part here.
  const TransformationData::TransformationType oldType = transformation.GetTransformationType();
  const int oldSampleSize = transformation.GetSampleSize();
  const bool sameWavelets = transformation.GetWaveletOptions() == data.GetWaveletOptions();
  transformation = data;
  const TransformationData::TransformationType newType = transformation.GetTransformationType();
  if (newType != oldType ||
      (oldType == TransformationData::EWMA && oldSampleSize != transformation.GetSampleSize()))
    UpdateTransformationTypeChanged(newType);
  if (!sameWavelets) UpdateWaveletOptionsChanged(transformation.GetWaveletOptions());
}

void SelectDataSeriesData::SetControlChartData(const ControlChartData& data) {
  const int oldSubgroup = controlChart.GetSubgroupSize();
  const ControlChartData::ControlChartType oldChart = controlChart.GetControlChartType();
  const ControlChart::ControlType oldControl = controlChart.GetShewhartChartType();
  controlChart = data;
  const ControlChartData::ControlChartType newChart = controlChart.GetControlChartType();
  const bool controlChanged =
      newChart == ControlChartData::Shewhart && controlChart.GetShewhartChartType() != oldControl;
  // Only crossing the size 1 counts: going from 1 to 5 is a change, from 5 to 8 is not.
  const bool subgroupChanged = (oldSubgroup == 1) != (controlChart.GetSubgroupSize() == 1);
  if (newChart == oldChart && !controlChanged && !subgroupChanged) return;
  // Set before the listeners are called, so one that reads the columns gets rebuilt ones. They
  // receive the new chart type together with the old control type.
  dirty = true;
  UpdateControlChartTypeChanged(newChart, oldControl);
}

void SelectDataSeriesData::SetRawHeader(const CString& header, bool useFormatted) {
  rawHeader = header;
  useFormattedDefault = useFormatted;
}

void SelectDataSeriesData::GetSorting(int index, SortInfo& info) const {
  // Sortings count from 0, unlike series. On a bad index info is left unwritten.
  if (index < 0 || index >= NumberOfSortings()) {
    CString message;
    message.Format("Internal error. Sorting %d is outside 0..%d.", index, NumberOfSortings() - 1);
    throw NCError(message);
  }
  info = sortings[static_cast<std::size_t>(index)];
}

SelectDataSeriesData::AspectRatioType SelectDataSeriesData::GetAxisAspectRatio(double& x, double& y,
                                                                               double& z) const {
  x = xScale;
  y = yScale;
  z = zScale;
  return aspectRatioType;
}

void SelectDataSeriesData::SetAxisAspectRatio(AspectRatioType type, double x, double y, double z) {
  aspectRatioType = type;
  xScale = x;
  yScale = y;
  zScale = z;
}

// Returns string literals, which the caller must not free. FromStringToScaleType compares against
// the same texts, so a change to one must be made in both.
const char* SelectDataSeriesData::FromScaleTypeToString(ScaleType type) {
  switch (type) {
    case Scale01:
      return "Scale 0-1";
    case ScaleMinus11:
      return "Scale -1-1";
    default:
      return "None";
  }
}

SelectDataSeriesData::ScaleType SelectDataSeriesData::FromStringToScaleType(const char* text) {
  // strcmp must not be given null, so null is handled first. "None" and any unknown text also end
  // as NoScale.
  if (text == nullptr) return NoScale;
  if (std::strcmp(text, "Scale 0-1") == 0) return Scale01;
  if (std::strcmp(text, "Scale -1-1") == 0) return ScaleMinus11;
  return NoScale;
}

const char* SelectDataSeriesData::FromSortOrder(SortOrder order) {
  switch (order) {
    case NoSort:
      return "No Sort";
    case Ascending:
      return "Ascending";
    case Descending:
      return "Descending";
    default:
      return "";
  }
}

// Matching is exact: "Descending" gives Descending, while "descending", "No Sort", an empty text
// and null all give NoSort.
SelectDataSeriesData::SortOrder SelectDataSeriesData::ToSortOrder(const char* text) {
  if (text == nullptr) return NoSort;
  if (std::strcmp(text, "Ascending") == 0) return Ascending;
  if (std::strcmp(text, "Descending") == 0) return Descending;
  return NoSort;
}
