// The control charts of the series-table builder: the first series of a
// selection charted by subgroups (Shewhart), EWMA, CUSUM or both Shewhart and
// EWMA, as rows over the subgroups in the form a plot or a list shows.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/stats/ControlChart.h"
#include "project/seriesselection/CreateProjectData.h"
#include "project/seriesselection/ProjectDataBuilder.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestables/ControlChartData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"

namespace ProjectDataUtilities {

namespace {

// One charted row: its name and the chart's values (owned by the chart).
struct ChartRow {
  CString name;
  // Held by value, so a row can also carry a vector made on the spot, such as the negated low
  // CUSUM of the plot form.
  NCDataVector<float> values;
};

// The format must hold exactly one %d. With "Mean (Subgroup %d)" and 4 the name becomes "Mean
// (Subgroup 4)".
CString SubgroupName(const char* format, int subgroupSize) {
  CString text;
  text.Format(format, subgroupSize);
  return text;
}

// Works on a copy, so the vector passed in keeps its signs. Missing cells are skipped because a
// negated missing marker would no longer be recognised as missing and would show up as an ordinary
// number.
NCDataVector<float> Negated(const NCDataVector<float>& values) {
  NCDataVector<float> result(values);
  for (int i = 1; i <= result.Size(); ++i)
    if (!IsNCMisVal(result[i])) result(i, -result[i]);
  return result;
}

// The workset series whose limits a prediction-set series is charted with.
struct WorksetSeries {
  const char* predicted;
  const char* workset;
  ProjectVector::DataTypeEnum dataType;
  // True when the registry lookup needs the model of the charted series. An entry without it is
  // looked up with a null model, and the workset series is then pointed at data set 1.
  bool withModel;
};

// Searched from the top by exact name, and the search ends at the first match. A new
// prediction-set series needs an entry here to get workset limits, with the data type under which
// its workset series is registered.
const WorksetSeries kWorksetSeries[] = {
    {"tPS", "t", ProjectVector::Model, true},
    {"VarPS", "VarDS", ProjectVector::DataSet, false},
    {"XVarPS", "XVar", ProjectVector::Model, true},
    {"YVarPS", "YVar", ProjectVector::Model, true},
    {"DModXPS", "DModX", ProjectVector::Model, true},
    {"DModYPS", "DModY", ProjectVector::Model, true},
    {"XVarResPS", "XVarRes", ProjectVector::Model, true},
    {"YVarResPS", "YVarRes", ProjectVector::Model, true},
};

// The rows over their columns: subgroups when the subgroup size is 2 or
// more (each remembering the series columns it groups), else the series'
// own columns.
std::unique_ptr<ProjectData> ChartTable(const std::vector<ChartRow>& rows, const NCProject* project,
                                        int subgroupSize, const ColumnIDs& columns, const ColumnIDs& subgroupColumns) {
  // A subgroup size of 0 or 1 counts as ungrouped, so each value keeps the column it came from.
  const bool grouped = subgroupSize >= 2;
  const ColumnIDs& shown = grouped ? subgroupColumns : columns;
  // Every cell starts as missing, so a row with fewer values than there are columns keeps missing
  // cells at its end.
  NCDataMatrix<float> values(static_cast<int>(rows.size()), shown.Size(), NCMisVal<float>);
  std::vector<CString> names;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Rows can differ in length from the columns shown, and the shorter of the two bounds the copy
    // so that neither side is read or written past its end. NCFiniteOrMisVal turns a result that
    // is not finite into a missing cell.
    const int n = std::min(shown.Size(), rows[r].values.Size());
    for (int j = 1; j <= n; ++j) values(static_cast<int>(r) + 1, j, NCFiniteOrMisVal<float>(rows[r].values[j]));
    names.push_back(rows[r].name);
  }
  auto table = std::make_unique<ProjectData>(RowIDs(NCStringVector(names), project, nullptr), shown, values);
  if (grouped) {
    // Group k lists the original columns from (k - 1) * size + 1 to k * size, cut at the last
    // column. With size 4 over 10 columns, group 1 holds 1 to 4 and group 2 holds 5 to 8.
    ProjectData::ColumnGroups groups(static_cast<std::size_t>(shown.Size()));
    for (int k = 1; k <= shown.Size(); ++k)
      for (int i = (k - 1) * subgroupSize + 1; i <= k * subgroupSize && i <= columns.Size(); ++i)
        groups[static_cast<std::size_t>(k - 1)].insert(i);
    table->AddOriginalColumnIDs(columns, groups);
  }
  return table;
}

// As many subgroup columns as the last row has values.
int SubgroupCount(const std::vector<ChartRow>& rows) { return rows.empty() ? 0 : rows.back().values.Size(); }

// The rows of the chart types a plot and a list show alike; nothing for
// another type.
void AddSharedRows(ControlChartData::ControlChartType type, const ControlChart& chart, std::vector<ChartRow>& rows) {
  // The default leaves the rows empty, so types with forms of their own (Shewhart and CUSUM) must
  // be handled by the caller before it gets here.
  switch (type) {
    case ControlChartData::EWMA:
      rows.push_back({"EWMA", *chart.GetEWMA()});
      break;
    case ControlChartData::EWMAShewhart:
      rows.push_back({"Shewhart", *chart.GetMeanVector()});
      rows.push_back({"EWMA", *chart.GetEWMA()});
      break;
    default:
      break;
  }
}

}  // namespace

// Both the chart tables and the EWMA transformation take their subgroup columns from here, so the
// names agree between them. A count of 0 gives no names.
ColumnIDs ProjectDataBuilder::CreateSubgroupColumnIDs(int subgroups, const NCProject* project, int model) {
  std::vector<CString> texts;
  for (int k = 1; k <= subgroups; ++k) texts.push_back(SubgroupName("Subgroup %d", k));
  return ColumnIDs(NCStringVector(texts), "Subgroups", project, ColumnIDs::StringSource, model);
}

bool ProjectDataBuilder::DrawsControlChart(const ControlChartData& settings) const {
  // Must agree with the plot form of CreateControlChart, which returns null for a Shewhart chart
  // whose type is not mean, range or standard deviation. A list still draws the chart of
  // individual values.
  if (settings.GetControlChartType() == ControlChartData::NoChart || !settings.IsControlChart()) return false;
  // A plot of individual values shows the series table itself.
  return isList || settings.GetControlChartType() != ControlChartData::Shewhart ||
         settings.GetShewhartType() != ControlChartData::Individual;
}

std::unique_ptr<ProjectData> ProjectDataBuilder::CreateControlChart(const ProjectData* table) const {
  if (selection == nullptr || table == nullptr) return nullptr;
  const ControlChartData& settings = selection->GetControlChartData();
  if (settings.GetControlChartType() == ControlChartData::NoChart) return nullptr;
  const NCProject* project = selection->GetProject();
  // A kept chart is used as it is, whether an earlier build computed it or SetControlChartData
  // supplied it, and the table's values are not charted again. Only its column identifiers are
  // then read from the table.
  if (!controlChart) {
    if (table->SizeRows() < 1) return nullptr;
    // The first series comes after the axis rows; without axes it is row 1,
    // not the second series.
    const int mode = selection->GetMode();
    // With both an X and a Y axis in the mode this is 2, so the first series is looked for in row
    // 3; with one axis it is row 2, and with none row 1.
    const int axisRows = ((mode & SelectDataSeriesData::AxisX) != 0 ? 1 : 0) +
                         ((mode & SelectDataSeriesData::AxisY) != 0 ? 1 : 0);
    // The cap keeps the index inside a table that has fewer rows than the mode suggests: 2 rows
    // with two axes give row 2 instead of 3.
    const int row = std::min(table->SizeRows(), 1 + axisRows);
    const ProjectVectorData series =
        selection->NumberOfSeries() >= 1 ? selection->GetSeries(1) : ProjectVectorData();
    controlChart = CreateControlChart(project, series, settings, table->GetMatrix()[row]);
    if (!controlChart) return nullptr;
  }
  // The kept chart holds only computed values. The form is chosen on each call, so switching
  // between list and plot does not need a new chart.
  if (isList) return CreateListControlChart(project, settings, table->GetColumnIDs(), *controlChart);
  return CreateControlChart(true, project, settings, table->GetColumnIDs(), *controlChart);
}

std::unique_ptr<ControlChart> ProjectDataBuilder::CreateControlChart(const NCProject* project,
                                                                     const ProjectVectorData& series,
                                                                     const ControlChartData& settings,
                                                                     const NCDataVector<float>& values) const {
  // The chart is first built from the series' own values; for a prediction set only its limits are
  // replaced further down.
  std::unique_ptr<ControlChart> chart = settings.CreateControlChart(&values);
  if (!chart) return nullptr;
  const ProjectVector* type = series.GetProjectVector();
  // Without a project there is nothing to fetch the workset values from, so the chart then keeps
  // its own limits, as it does for a series that is not predicted.
  if (project == nullptr || type == nullptr || type->GetObsPredType() != ProjectVector::Predicted) return chart;

  // A prediction set is judged against the limits of the data the model
  // was fitted on.
  ProjectVectorData workset(series);
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  for (const WorksetSeries& entry : kWorksetSeries) {
    if (std::string(type->GetName()) != entry.predicted) continue;
    const auto found = registry->Find(entry.workset, ProjectVector::VariablesAndScores, entry.dataType,
                                      entry.withModel ? series.GetModelInfo() : nullptr);
    // A workset series that is not registered leaves the copy unchanged, so the fetch below then
    // asks for the charted series itself.
    if (found == registry->end()) break;
    workset.SetProjectVector(*found);
    if (!entry.withModel) workset.SetDataSet(1);
    break;
  }
  const std::unique_ptr<ProjectData> fitted =
      CreateProjectData(project).GetProjectData(workset.ToStdString(project), ProjectVector::VariablesAndScores);
  // When nothing can be fetched, or the settings give no chart for the fitted values, the chart is
  // returned with its own limits.
  if (fitted && fitted->SizeRows() >= 1) {
    const std::unique_ptr<ControlChart> limits = settings.CreateControlChart(&fitted->GetMatrix()[1]);
    if (limits) chart->ImportLimits(*limits);
  }
  return chart;
}

std::unique_ptr<ProjectData> ProjectDataBuilder::CreateControlChart(bool axis, const NCProject* project,
                                                                    const ControlChartData& settings,
                                                                    const ColumnIDs& columns,
                                                                    const ControlChart& chart) const {
  if (!settings.IsControlChart()) return nullptr;
  const int s = settings.GetSubgroupSize();
  std::vector<ChartRow> rows;
  switch (settings.GetControlChartType()) {
    case ControlChartData::Shewhart:
      switch (settings.GetShewhartType()) {
        case ControlChartData::Mean:
          rows.push_back({SubgroupName("Mean (Subgroup %d)", s), *chart.GetMeanVector()});
          break;
        case ControlChartData::Range:
          rows.push_back({SubgroupName("Range (Subgroup %d)", s), *chart.GetRangeVector()});
          break;
        case ControlChartData::StdDev:
          rows.push_back({SubgroupName("Std.Dev. (Subgroup %d)", s), *chart.GetStdDevVector()});
          break;
        default:
          // Individual values end here: the plot shows the series table itself, so no chart table
          // is made.
          return nullptr;
      }
      break;
    case ControlChartData::CUSUM:
      // The low sum is drawn below zero.
      rows.push_back({"High CUSUM", *chart.GetHighCuSum()});
      rows.push_back({"Dev from Target", *chart.GetDevFromTarget()});
      rows.push_back({"Low CUSUM", Negated(*chart.GetLowCuSum())});
      break;
    default:
      AddSharedRows(settings.GetControlChartType(), chart, rows);
      break;
  }
  std::unique_ptr<ProjectData> result =
      ChartTable(rows, project, s, columns, CreateSubgroupColumnIDs(SubgroupCount(rows), project, columns.GetModelNumber()));
  // The axis row numbers the columns 1, 2, 3 and so on, whether they are subgroups or single
  // values.
  return WithAxisRow(axis, "Subgroups", 1.0, 1.0, std::move(result));
}

std::unique_ptr<ProjectData> ProjectDataBuilder::CreateListControlChart(const NCProject* project,
                                                                        const ControlChartData& settings,
                                                                        const ColumnIDs& columns,
                                                                        const ControlChart& chart) const {
  if (!settings.IsControlChart()) return nullptr;
  const int s = settings.GetSubgroupSize();
  std::vector<ChartRow> rows;
  switch (settings.GetControlChartType()) {
    case ControlChartData::Shewhart:
      rows.push_back({SubgroupName("Shewhart (Subgroup %d) Mean", s), *chart.GetMeanVector()});
      // A list shows the mean together with its measure of spread. Which spread is read from the
      // chart's own control type, not from the Shewhart type in the settings.
      if (chart.GetControlType() == ControlChart::MeanRange)
        rows.push_back({SubgroupName("Shewhart (Subgroup %d) Range", s), *chart.GetRangeVector()});
      else
        rows.push_back({SubgroupName("Shewhart (Subgroup %d) StdDev", s), *chart.GetStdDevVector()});
      break;
    case ControlChartData::CUSUM:
      // Unlike in the plot form, the low sum keeps the sign the chart gave it, and the rows run
      // from low to high.
      rows.push_back({"Low CUSUM", *chart.GetLowCuSum()});
      rows.push_back({"Dev from Target", *chart.GetDevFromTarget()});
      rows.push_back({"High CUSUM", *chart.GetHighCuSum()});
      break;
    default:
      AddSharedRows(settings.GetControlChartType(), chart, rows);
      break;
  }
  return ChartTable(rows, project, s, columns,
                    CreateSubgroupColumnIDs(SubgroupCount(rows), project, columns.GetModelNumber()));
}

ColumnIDs ProjectDataBuilder::CreateControlChartIDs(const NCProject* project, const ControlChartData& settings,
                                                    const ColumnIDs& columns) const {
  // Has no chart to count from, so the count is worked out as whole subgroups: 10 columns with
  // size 4 give 10 / 4 = 2, and columns 9 and 10 belong to none.
  const int s = settings.GetSubgroupSize();
  if (s < 2) return columns;
  return CreateSubgroupColumnIDs(columns.Size() / s, project, columns.GetModelNumber());
}

}  // namespace ProjectDataUtilities
