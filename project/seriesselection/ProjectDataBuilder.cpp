// The series-table builder: fetches the table of every item of a selection,
// joins them on their common columns, keeps the chosen columns, then
// transforms, scales and charts the result.
#include "project/seriesselection/ProjectDataBuilder.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dataset/lists/NCVariables.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/BoolVector.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/stats/ControlChart.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/CreateProjectData.h"
#include "project/seriesselection/DataSeriesUtilities.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"

namespace ProjectDataUtilities {

namespace {

using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;

// Thrown when the join leaves no common column, when no chosen columns can be formed, and when the
// table has nothing left after the choice.
const char* const kNoCommonElements = "No common elements to create the data";
const char* const kNotEnoughVectors = "Not enough legal vectors to create the data";

// The tolerance grows with the larger magnitude: about 1.19e-7 times the power of two just above
// it, so near 1.0 it is about 2.4e-7. Against 0.0 the tolerance is always smaller than the other
// value, so only zero itself is equal to zero.
bool EqualToScaleTolerance(double a, double b) {
  int exponent = 0;
  std::frexp(std::max(std::fabs(a), std::fabs(b)), &exponent);
  return std::fabs(a - b) <= std::ldexp(1.1920928955078125e-7, exponent);
}

// The series id of an item: the text before its first blank.
bool IsNumberingItemText(const std::string& item) { return item.substr(0, item.find(' ')) == "Num"; }

bool IsNumberingAxis(const ProjectVectorData& series) {
  const ProjectVector* type = series.GetProjectVector();
  // A series without a type does not count as a numbering axis.
  return type != nullptr && type->IsNumVector();
}

// The first column whose term is the constant of the regression, 0 when
// there is none.
int ConstantTermColumn(const ColumnIDs& columns, const NCProject* project) {
  if (columns.GetNameSource() != ColumnIDs::ColumnTermSource || project == nullptr ||
      project->GetVariables() == nullptr)
    return 0;
  const unsigned long constant = project->GetVariables()->GetConstantInfoID();
  for (int i = 1; i <= columns.Size(); ++i) {
    const ColumnTerm* term = columns.GetColumnTerm(i);
    // The order must be 1, so a product of several variables does not match even if the constant
    // is among them. The tests before it also guard the reading of the first mother variable.
    if (term != nullptr && term->HasMotherVariables() && term->GetTermOrder() == 1 &&
        term->GetMotherVariable(1) == constant)
      return i;
  }
  return 0;
}

}  // namespace

// The selection is borrowed and may be null, in which case Build returns null. The key starts as
// an empty series so that Build can compare with it and assign to it without a null test.
ProjectDataBuilder::ProjectDataBuilder(const SelectDataSeriesData* selection)
    : selection(selection), xAxisKey(std::make_unique<ProjectVectorData>()) {}

// The members go in the reverse of their order: energies, X-axis table,
// X-axis key, chart.
ProjectDataBuilder::~ProjectDataBuilder() = default;

void ProjectDataBuilder::SetDataSeriesData(const SelectDataSeriesData* newSelection) {
  selection = newSelection;
  // The chart was set for the former selection. The cached X-axis table stays, because Build
  // compares its key before using it.
  controlChart.reset();
}

void ProjectDataBuilder::SetControlChartData(const ControlChart* chart) {
  // The builder keeps its own copy, so the caller's chart may go afterwards; null removes the
  // chart.
  controlChart = chart != nullptr ? std::make_unique<ControlChart>(*chart) : nullptr;
}

// Returns null without a selection, without an X-axis table where one is needed, or when no item
// yields a table. Tables that cannot be joined and a choice that leaves nothing throw instead.
std::unique_ptr<ProjectData> ProjectDataBuilder::Build() const {
  if (selection == nullptr) return nullptr;
  // The selection's column cache and column choice follow every build.
  auto* target = const_cast<SelectDataSeriesData*>(selection);
  const NCProject* project = selection->GetProject();
  const CreateProjectData factory(project);

  // The model stays loaded while its series are fetched.
  ModelHold model;
  const int seriesModel = selection->GetSeriesModel();
  // A series model of -1 means there is no single model to hold, so none is loaded.
  if (seriesModel != -1 && project != nullptr) model = pvdetail::LoadModel(*project, seriesModel);

  std::vector<std::string> items;
  selection->ToStdVectorString(items);
  const ProjectVector::VectorTypeEnum vectorType = selection->GetVectorType();
  const SelectDataSeriesData::Mode mode = selection->GetMode();
  const ProjectVectorData& xAxis = selection->GetXAxis();

  std::unique_ptr<ProjectData> table;
  std::size_t next = 0;
  // Only a plain X axis that is also the first item uses the cache. A numbering axis is excluded
  // because its table is made from the whole item list and would change with the other items.
  if (mode == SelectDataSeriesData::AxisX && xAxis.GetProjectVector() != nullptr && !IsNumberingAxis(xAxis) &&
      !items.empty() && xAxis.ToStdString(project) == items.front()) {
    // The X axis rarely changes between builds of one plot: it is fetched
    // again only when it does.
    if (!(*xAxisKey == xAxis) || xAxisItem != items.front() || xAxisProject != project) {
      std::unique_ptr<ProjectData> fetched = factory.GetProjectData(items.front(), vectorType);
      // The fetch has finished before the cache changes, so an exception in it leaves the old
      // table with its old key. A null result is remembered too, and the same axis then returns
      // null without another fetch.
      xAxisTable = std::move(fetched);
      *xAxisKey = xAxis;
      xAxisItem = items.front();
      xAxisProject = project;
    }
    if (!xAxisTable) return nullptr;
    // The join and the later steps alter the table, so they work on a copy and the cached one
    // keeps all its columns.
    table = std::make_unique<ProjectData>(*xAxisTable);
    table->Reserve(static_cast<int>(items.size()));
    next = 1;
  }

  for (std::size_t i = next; i < items.size(); ++i) {
    // The numbering needs the other items to know what to number, so it gets the full list instead
    // of its own text.
    std::unique_ptr<ProjectData> fetched = IsNumberingItemText(items[i]) ? factory.CreateNumProjectData(items, vectorType)
                                                                     : factory.GetProjectData(items[i], vectorType);
    // An item without a table is skipped and does not stop the build.
    if (!fetched) continue;
    if (!table) {
      table = std::move(fetched);
      table->Reserve(static_cast<int>(items.size()));
    } else if (!table->InterSection(*fetched)) {
      throw ProjectDataBuilderError(kNoCommonElements);
    }
  }
  if (!table) return nullptr;
  // The joined columns are stored before any are dropped, because the column choice read below
  // refers to positions in the full set.
  target->SetColumnIDs(&table->GetColumnIDs());

  if (!isList) {
    const ColumnIDs* cached = selection->GetColumnIDs();
    const int constant = cached != nullptr ? ConstantTermColumn(*cached, project) : 0;
    // The constant is taken out of the choice, not out of the columns, so the other positions do
    // not shift. The size test keeps the write inside the choice.
    if (constant > 0 && constant <= selection->GetSelectObjects().Size()) {
      BoolVector chosen(selection->GetSelectObjects());
      chosen(constant) = false;
      target->SetSelectObjects(chosen);
    }
  }

  const ColumnIDs* columns = selection->GetColumnIDs();
  const std::unique_ptr<ColumnIDs> chosen =
      columns != nullptr ? DataSeriesUtilities::GetSelectedColumnIDs(*columns, selection->GetSelectObjects())
                         : nullptr;
  if (!chosen) throw ProjectDataBuilderError(kNoCommonElements);
  table = table->UseOnly(*chosen);
  if (!table) throw ProjectDataBuilderError(kNoCommonElements);

  // Row 1 is the X axis itself, so a single row leaves nothing to show against it.
  if (mode == SelectDataSeriesData::AxisX && table->SizeRows() == 1) throw ProjectDataBuilderError(kNotEnoughVectors);

  // A null result means no transformation applies, and the table goes on as it is.
  if (std::unique_ptr<ProjectData> transformed = TransformProjectData(table.get())) table = std::move(transformed);

  // Scaling follows the transformation and comes before the chart, so the chart is made from
  // scaled values.
  SetProjectDataScaling(table.get(), selection);
  if (std::unique_ptr<ProjectData> chart = CreateControlChart(table.get())) table = std::move(chart);
  return table;
}

// Works out the columns without building the table and without storing anything in the selection.
// Without a selection or common columns the result is an empty set of identifiers.
ColumnIDs ProjectDataBuilder::BuildColumnIDs() const {
  if (selection == nullptr) return ColumnIDs(nullptr);
  const NCProject* project = selection->GetProject();
  std::vector<std::string> items;
  selection->ToStdVectorString(items);
  const std::unique_ptr<ColumnIDs> common = CreateProjectData(project).GetColumnIDs(items, selection->GetVectorType());
  if (!common) return ColumnIDs(project);
  // The transformation goes before the chart, in the same order as in Build, since the chart's
  // columns derive from the transformed ones.
  ColumnIDs columns = ToTransformationColumnIDs(*common, selection->GetTransformationData(),
                                                selection->GetObsPredType() == ProjectVector::Predicted);
  // Build leaves the columns alone when it draws no chart table.
  if (!DrawsControlChart(selection->GetControlChartData())) return columns;
  return CreateControlChartIDs(project, selection->GetControlChartData(), columns);
}

void ProjectDataBuilder::SetProjectDataScaling(ProjectData* table, const SelectDataSeriesData* selection) {
  if (table == nullptr || selection == nullptr) return;
  const int rows = table->SizeRows();
  // Scale 1 and offset 0 leave a row as it is, so any row skipped below keeps its values.
  NCDataVector<float> scale(rows, 1.0f);
  NCDataVector<float> offset(rows, 0.0f);
  const int mode = selection->GetMode();
  const bool usesX = (mode & SelectDataSeriesData::AxisX) != 0;
  const bool usesY = (mode & SelectDataSeriesData::AxisY) != 0;

  if (selection->GetScaleType() == SelectDataSeriesData::NoScale) {
    // The rows follow the participating series: axes first, then the list.
    const int axes = (usesX ? 1 : 0) + (usesY ? 1 : 0);
    bool any = false;
    // With both axes in use, rows 1 and 2 are X and Y and row 3 is the first listed series. With Y
    // alone, row 1 is Y and row 2 starts the list. Rows beyond the list keep scale 1 and offset 0.
    for (int r = 1; r <= rows; ++r) {
      const ProjectVectorData* series = nullptr;
      if (r <= axes)
        series = r == 1 && usesX ? &selection->GetXAxis() : &selection->GetYAxis();
      else if (r - axes <= selection->NumberOfSeries())
        series = &selection->GetSeries(r - axes);
      if (series == nullptr) continue;
      scale(r, static_cast<float>(series->scaling));
      offset(r, static_cast<float>(series->offset));
      if (!EqualToScaleTolerance(series->scaling, 1.0) || !EqualToScaleTolerance(series->offset, 0.0)) any = true;
    }
    // The rows are touched only if at least one series has a scale or offset of its own.
    if (any) table->AdjustRows(scale, offset);
    return;
  }

  const double low = selection->GetScaleType() == SelectDataSeriesData::Scale01 ? 0.0 : -1.0;
  const double range = selection->GetScaleType() == SelectDataSeriesData::Scale01 ? 1.0 : 2.0;
  // The axis rows keep their values: the X axis (or the Y axis alone) in
  // row 1, a numbering Y axis after the X axis in row 2.
  const bool keepFirst = mode == SelectDataSeriesData::AxisY || usesX;
  // A Y axis with measured values is scaled like the listed series; only a numbering one is kept.
  const bool keepSecond = usesX && usesY && IsNumberingAxis(selection->GetYAxis());
  for (int r = 1; r <= rows; ++r) {
    if ((r == 1 && keepFirst) || (r == 2 && keepSecond)) continue;
    float minimum = 0.0f, maximum = 0.0f;
    table->GetMatrix()[r].GetMinMax(minimum, maximum);
    // Missing extremes give no width to divide by, so this case has to come before the width is
    // used.
    if (IsNCMisVal(minimum) || IsNCMisVal(maximum)) {
      scale(r, 0.0f);
      offset(r, 0.0f);
    } else if (EqualToScaleTolerance(static_cast<double>(maximum) - minimum, 0.0)) {
      // A constant row lands on 1, a row of zeros stays 0.
      scale(r, 0.0f);
      // With scale 0 the offset alone decides the result: a row of 5s becomes 0 * 5 + 1 = 1.
      offset(r, minimum == 0.0f ? 0.0f : 1.0f);
    } else {
      // Maps the minimum to low and the maximum to low plus range. For values from 2 to 6 the
      // width is 4: the 0 to 1 scale gives factor 0.25 and offset -0.5, the -1 to 1 scale gives
      // 0.5 and -2. The width is taken in double so that widely spaced floats do not overflow.
      const double width = static_cast<double>(maximum) - minimum;
      scale(r, static_cast<float>(range / width));
      offset(r, static_cast<float>(low - range * minimum / width));
    }
  }
  table->AdjustRows(scale, offset);
}

}  // namespace ProjectDataUtilities
