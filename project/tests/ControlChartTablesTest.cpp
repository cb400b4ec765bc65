// Control charts of a selection's first series as the builder draws them:
// subgroup columns that map back to the observations, the charted rows in
// plot and list form, limits from the published factors
// (reference/builder_control_charts.py), the chart kept between builds,
// and a prediction set judged by the limits of the workset.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/stats/ControlChart.h"
#include "project/core/NCProject.h"
#include "project/predset/PredSetManipulator.h"
#include "project/seriesselection/CreateProjectData.h"
#include "project/seriesselection/ProjectDataBuilder.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ControlChartData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/ProjectDataBuilderTestAccess.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/SelectionTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"

namespace controlcharttablestest {

using Access = ProjectDataUtilities::ProjectDataBuilderTestAccess;
using Builder = ProjectDataUtilities::ProjectDataBuilder;
using Data = ProjectVectorData;
using Selection = SelectDataSeriesData;
using Table = std::unique_ptr<ProjectData>;

// The file is parsed once, on the first call, and the map lives until the program ends, so
// references taken from it stay valid across tests. Tables are looked up with at(), which throws
// on a name the file lacks instead of adding an empty matrix.
const std::map<std::string, NCDataMatrix<float>>& Reference() {
  static const auto all = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("builder_control_charts.txt"));
  return all;
}

using selectiontest::Row;

// NCDataVector counts from 1 and the result from 0: element i of the vector becomes values[i - 1].
// An empty vector gives an empty result.
std::vector<float> Values(const NCDataVector<float>& vector) {
  std::vector<float> values;
  for (int i = 1; i <= vector.Size(); ++i) values.push_back(vector[i]);
  return values;
}

// Only the first row of the expected matrix is compared. The size check comes first because the
// loop runs over the expected columns and indexes actual with j - 1. A failed ASSERT leaves this
// helper only; the calling test goes on.
void ExpectNear(const std::vector<float>& actual, const NCDataMatrix<float>& expected, const char* what) {
  ASSERT_EQ(static_cast<int>(actual.size()), expected.SizeColumns()) << what;
  for (int j = 1; j <= expected.SizeColumns(); ++j)
    EXPECT_NEAR(actual[static_cast<std::size_t>(j - 1)], expected[1][j], 1e-4) << what << " " << j;
}

std::vector<std::string> ColumnNames(const ColumnIDs& columns) {
  std::vector<std::string> names;
  for (int j = 1; j <= columns.Size(); ++j) names.push_back(columns.GetName(j, 1).GetString());
  return names;
}

// The first two arguments are easily confused: type picks the chart family, while shewhart picks
// the statistic that goes with the mean (range or standard deviation). shown then says which
// statistic the plot draws, so MeanRange with Mean plots the means although the ranges are
// computed too.
ControlChartData Settings(ControlChartData::ControlChartType type, ControlChart::ControlType shewhart,
                          ControlChartData::ShewhartType shown, int subgroup) {
  ControlChartData settings;
  settings.SetShewhartChartType(shewhart);
  settings.SetControlChartType(type);
  settings.SetShewhartType(shown);
  settings.SetSubgroupSize(subgroup);
  return settings;
}

class ControlChartTablesTest : public projecttest::SeriesModelsFixture {
protected:
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    // An ASSERT that fails in the base SetUp returns from that function only. Without this test
    // the code below would go on to use a project that may not have been set up.
    if (HasFatalFailure()) return;
    // The reference values as a dataset of 23 observations.
    const projecttest::LabelledRows rows = projecttest::RowsOfTable(Reference().at("VALUES"), "S");
    ASSERT_GT(AddTableModel("Process", ModelTypeE::PCA_X, {"Charted", "Other"}, rows.ids, rows.values, false), 0);
    // The dataset just added is taken from the last position. Positions and dataset numbers are
    // different things, hence the translation through GetDataSetNumber.
    processDataSet = project->GetDataSetNumber(project->GetNumDataSets());
    const projecttest::DataSetHold dataSet(project->GetDataSet(processDataSet));
    ASSERT_NE(dataSet.Get(), nullptr);
    // The ID list counts from 1, so this is the first of the two columns. The second, at [2],
    // serves as the competing series in the test of the first series.
    chartedVariable = dataSet->GetVariableIDs(-1)[1];
  }

  // The series of one dataset variable. It belongs to a dataset and not to a model, so the
  // prototype is looked up with null model info and the series is identified by dataset number and
  // variable ID.
  Data Charted() const {
    Data data;
    const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
    data.SetProjectVector(
        *registry->Find("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, nullptr));
    data.SetDataSet(processDataSet);
    data.SetNumber(chartedVariable);
    return data;
  }

  // Scores of the PLS model: "t" gives those of the workset, "tPS" those of the prediction set.
  // Both are looked up against the same model, so the two series differ only in prototype and
  // component.
  Data Scores(const char* id, int component) const {
    const Data::ModelInfoPtr info(project->GetModelInfo(plsNumber));
    const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
    const auto found = registry->Find(id, ProjectVector::VariablesAndScores, ProjectVector::Model, info.Get());
    EXPECT_NE(found, registry->end()) << id;
    Data data;
    data.SetModelInfoPtr(info);
    data.SetProjectVector(*found);
    data.SetComponent(component);
    return data;
  }

  // The tests pass the address of the returned selection to a Builder, so it is held in a local
  // declared before the builder and outlives it.
  Selection ChartSelection(const Data& series, const ControlChartData& settings) {
    Selection selection(project.Get(), Selection::AxisX, ProjectVector::VariablesAndScores, -1,
                        ProjectVector::Observed);
    EXPECT_TRUE(selection.AddSeries(series, true));
    selection.SetControlChartData(settings);
    return selection;
  }

  // The series as the factory gives it from its item text, with no builder and no chart involved.
  // The tests use it as the baseline for columns and values. The caller owns the table, so a
  // reference into it must not outlast the returned pointer.
  Table Fetch(const Data& data) const {
    return ProjectDataUtilities::CreateProjectData(project.Get())
        .GetProjectData(data.ToStdString(project.Get()), ProjectVector::VariablesAndScores);
  }

  int processDataSet = 0;
  // An ID within the dataset, not a column position; SetNumber expects this kind of value.
  unsigned long chartedVariable = 0;
};

TEST_F(ControlChartTablesTest, SubgroupsOfFiveOverTwentyThreeObservationsAreFour) {
  Selection selection =
      ChartSelection(Charted(), Settings(ControlChartData::Shewhart, ControlChart::MeanRange, ControlChartData::Mean, 5));
  const Builder builder(&selection);
  const Table table = builder.Build();
  ASSERT_NE(table, nullptr);
  const std::vector<std::string> subgroups = {"Subgroup 1", "Subgroup 2", "Subgroup 3", "Subgroup 4"};
  EXPECT_EQ(ColumnNames(table->GetColumnIDs()), subgroups);
  // The subgroup names are made-up strings and not observation identifiers, so the columns must
  // say that their names come from strings.
  EXPECT_EQ(table->GetColumnIDs().GetNameSource(), ColumnIDs::StringSource);
  // The columns can also be asked for without building the table, and both ways must agree.
  EXPECT_EQ(ColumnNames(builder.BuildColumnIDs()), subgroups);
  // The plot puts the subgroup numbers first.
  EXPECT_EQ(projecttest::TableRowLabels(*table), (std::vector<std::string>{"Subgroups", "Mean (Subgroup 5)"}));
  EXPECT_EQ(Row(*table, 1), (std::vector<float>{1, 2, 3, 4}));
  ExpectNear(Row(*table, 2), Reference().at("MEANS"), "means");

  // Each subgroup maps back to its five observations; the last three
  // observations belong to none.
  ASSERT_NE(table->GetOriginalColumnGroups(), nullptr);
  const ProjectData::ColumnGroups& groups = *table->GetOriginalColumnGroups();
  ASSERT_EQ(groups.size(), 4u);
  // The vector of groups counts from 0 and the observations in it from 1. groups[1] is therefore
  // "Subgroup 2", which starts at 1 * 5 + 1 = 6 and ends at 10; groups[3] runs from 3 * 5 + 1 = 16
  // to 20.
  EXPECT_EQ(groups[1], (std::set<int>{6, 7, 8, 9, 10}));
  EXPECT_EQ(groups[3], (std::set<int>{16, 17, 18, 19, 20}));
  // The original columns keep all 23 observations, including 21 to 23, which no group refers to.
  EXPECT_EQ(table->GetOriginalColumnIDs().Size(), 23);

  // The columns alone, for any column count.
  const ColumnIDs observations = Fetch(Charted())->GetColumnIDs();
  ASSERT_EQ(observations.Size(), 23);
  EXPECT_EQ(ColumnNames(Access::ChartColumns(builder, selection.GetControlChartData(), observations)), subgroups);
  const ControlChartData single =
      Settings(ControlChartData::EWMA, ControlChart::Individual, ControlChartData::Individual, 1);
  // A subgroup size of 1 leaves nothing to group, so the observation columns come back unchanged
  // and are not renamed to subgroups.
  EXPECT_TRUE(Access::ChartColumns(builder, single, observations).HasSameColumnsInOrder(observations));
}

TEST_F(ControlChartTablesTest, TheFirstSeriesIsChartedWhateverFollowsIt) {
  const projecttest::DataSetHold dataSet(project->GetDataSet(processDataSet));
  ASSERT_NE(dataSet.Get(), nullptr);
  Data other = Charted();
  other.SetNumber(dataSet->GetVariableIDs(-1)[2]);
  const ControlChartData settings =
      Settings(ControlChartData::Shewhart, ControlChart::MeanRange, ControlChartData::Mean, 5);
  // Both modes are tried because the series order must decide in either one: if the second series
  // were charted, row 2 and the limit below would no longer match the reference of the first.
  for (const Selection::Mode mode : {Selection::Normal, Selection::AxisX}) {
    SCOPED_TRACE(mode);
    Selection selection(project.Get(), mode, ProjectVector::VariablesAndScores, -1, ProjectVector::Observed);
    ASSERT_TRUE(selection.AddSeries(Charted(), true));
    ASSERT_TRUE(selection.AddSeries(other, true));
    selection.SetControlChartData(settings);
    const Builder builder(&selection);
    const Table table = builder.Build();
    ASSERT_NE(table, nullptr);
    ExpectNear(Row(*table, 2), Reference().at("MEANS"), "means");
    ASSERT_NE(builder.GetControlChart(), nullptr);
    // Column 2 of the limits table is the upper limit of the means; the column order is the one
    // spelled out in the limits test below.
    EXPECT_NEAR(builder.GetControlChart()->GetMeanUCL(), Reference().at("RANGE_LIMITS")[1][2], 1e-4);
  }
}

TEST_F(ControlChartTablesTest, ShewhartLimitsEqualThePublishedFactors) {
  // control and shown must name the same second statistic. row is the label expected in the plot,
  // while values and limits are table names in the reference file.
  struct Case {
    ControlChart::ControlType control;
    ControlChartData::ShewhartType shown;
    const char* row;
    const char* values;
    const char* limits;
  };
  for (const Case& c : {Case{ControlChart::MeanRange, ControlChartData::Range, "Range (Subgroup 5)", "RANGES",
                             "RANGE_LIMITS"},
                        Case{ControlChart::MeanStdDev, ControlChartData::StdDev, "Std.Dev. (Subgroup 5)", "STDDEVS",
                             "STDDEV_LIMITS"}}) {
    SCOPED_TRACE(c.row);
    Selection selection = ChartSelection(Charted(), Settings(ControlChartData::Shewhart, c.control, c.shown, 5));
    const Builder builder(&selection);
    const Table table = builder.Build();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*table), (std::vector<std::string>{"Subgroups", c.row}));
    ExpectNear(Row(*table, 2), Reference().at(c.values), c.values);

    const ControlChart* chart = builder.GetControlChart();
    ASSERT_NE(chart, nullptr);
    const NCDataMatrix<float>& limits = Reference().at(c.limits);
    const bool range = c.control == ControlChart::MeanRange;
    // The order here is the column order of the limits tables: centre, upper and lower limit of
    // the means, then the same three for the second statistic. The loop below runs to the width of
    // the reference row, so that row may have at most these six columns.
    const std::vector<double> actual = {
        chart->GetTarget(),
        chart->GetMeanUCL(),
        chart->GetMeanLCL(),
        range ? chart->GetRangeMean() : chart->GetStdDevMean(),
        range ? chart->GetRangeUCL() : chart->GetStdDevUCL(),
        range ? chart->GetRangeLCL() : chart->GetStdDevLCL()};
    for (int k = 1; k <= limits.SizeColumns(); ++k)
      EXPECT_NEAR(actual[static_cast<std::size_t>(k - 1)], limits[1][k], 1e-4) << k;

    // The list shows the means and the second statistic without the axis.
    Builder listBuilder(&selection);
    // The list flag is set before Build because it decides which form the table takes. The first
    // builder stays in plot form.
    listBuilder.SetIsList(true);
    const Table list = listBuilder.Build();
    ASSERT_NE(list, nullptr);
    // The labels differ between the forms: the plot says "Range (Subgroup 5)", the list "Shewhart
    // (Subgroup 5) Range".
    const std::string second = range ? "Shewhart (Subgroup 5) Range" : "Shewhart (Subgroup 5) StdDev";
    EXPECT_EQ(projecttest::TableRowLabels(*list), (std::vector<std::string>{"Shewhart (Subgroup 5) Mean", second}));
    ExpectNear(Row(*list, 1), Reference().at("MEANS"), "list means");
    ExpectNear(Row(*list, 2), Reference().at(c.values), "list second row");
  }
}

TEST_F(ControlChartTablesTest, RowsOfEachChartInPlotAndListForm) {
  const Table series = Fetch(Charted());
  ASSERT_NE(series, nullptr);
  // This refers to a row inside the table, so series must stay alive as long as values is used,
  // which is to the end of the test.
  const NCDataVector<float>& values = series->GetMatrix()[1];
  // No selection is needed: the settings, the columns and the chart are all handed to the two
  // drawing methods as arguments.
  const Builder builder(nullptr);
  struct Case {
    ControlChartData settings;
    std::vector<std::string> plot;
    std::vector<std::string> list;
  };
  // The rows are checked in order. CUSUM is the case to watch: the plot goes from high to low
  // after the axis, the list from low to high.
  const std::vector<Case> cases = {
      {Settings(ControlChartData::EWMA, ControlChart::Individual, ControlChartData::Individual, 1),
       {"Subgroups", "EWMA"},
       {"EWMA"}},
      {Settings(ControlChartData::CUSUM, ControlChart::Individual, ControlChartData::Individual, 1),
       {"Subgroups", "High CUSUM", "Dev from Target", "Low CUSUM"},
       {"Low CUSUM", "Dev from Target", "High CUSUM"}},
      {Settings(ControlChartData::EWMAShewhart, ControlChart::Individual, ControlChartData::Individual, 1),
       {"Subgroups", "Shewhart", "EWMA"},
       {"Shewhart", "EWMA"}},
      // Individual values: the plot shows the series itself.
      {Settings(ControlChartData::Shewhart, ControlChart::MeanRange, ControlChartData::Individual, 5),
       {},
       {"Shewhart (Subgroup 5) Mean", "Shewhart (Subgroup 5) Range"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.front());
    const std::unique_ptr<ControlChart> chart = c.settings.CreateControlChart(&values);
    ASSERT_NE(chart, nullptr);
    const Table plot = Access::PlotChart(builder, true, c.settings, series->GetColumnIDs(), *chart);
    // An empty plot list stands for "no chart table", which the method reports with null. The list
    // form is still drawn for the same settings, so it is checked in either case.
    if (c.plot.empty()) {
      EXPECT_EQ(plot, nullptr);
    } else {
      ASSERT_NE(plot, nullptr);
      EXPECT_EQ(projecttest::TableRowLabels(*plot), c.plot);
    }
    const Table list = Access::ListChart(builder, c.settings, series->GetColumnIDs(), *chart);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*list), c.list);
  }
}

TEST_F(ControlChartTablesTest, TheLowCusumIsNegatedInThePlotOnly) {
  const ControlChartData cusum =
      Settings(ControlChartData::CUSUM, ControlChart::Individual, ControlChartData::Individual, 1);
  Selection selection = ChartSelection(Charted(), cusum);
  const Builder builder(&selection);
  const Table plot = builder.Build();
  ASSERT_NE(plot, nullptr);
  const ControlChart* chart = builder.GetControlChart();
  ASSERT_NE(chart, nullptr);
  const std::vector<float> low = Values(*chart->GetLowCuSum());
  ASSERT_EQ(plot->SizeColumns(), 23);
  // With a subgroup size of 1 the observations stay the columns.
  EXPECT_TRUE(plot->GetColumnIDs().HasSameColumnsInOrder(Fetch(Charted())->GetColumnIDs()));
  bool anyBelowTarget = false;
  for (int j = 1; j <= plot->SizeColumns(); ++j) {
    const float value = low[static_cast<std::size_t>(j - 1)];
    // Row 4 of the plot is the low CUSUM, after the axis, the high CUSUM and the deviations. A
    // value of 2.5 is drawn as -2.5, but -99 stays -99 and must not turn into 99.
    EXPECT_EQ(plot->GetData(4, j), value == -99.0f ? value : -value) << j;
    // Zero equals its own negation, so a row holding nothing but 0 and -99 would pass the
    // comparison above even if no sign were changed. At least one other value is required for the
    // test to mean something.
    if (value != 0.0f && value != -99.0f) anyBelowTarget = true;
  }
  EXPECT_TRUE(anyBelowTarget);
  EXPECT_EQ(Row(*plot, 2), Values(*chart->GetHighCuSum()));
  EXPECT_EQ(Row(*plot, 3), Values(*chart->GetDevFromTarget()));

  Builder listBuilder(&selection);
  listBuilder.SetIsList(true);
  const Table list = listBuilder.Build();
  ASSERT_NE(list, nullptr);
  // The list puts the low CUSUM first and shows it with the sign the chart gave it.
  EXPECT_EQ(Row(*list, 1), low);
}

TEST_F(ControlChartTablesTest, TheChartIsKeptUntilTheSelectionOrTheChartIsReplaced) {
  Selection selection =
      ChartSelection(Charted(), Settings(ControlChartData::Shewhart, ControlChart::MeanRange, ControlChartData::Mean, 5));
  Builder builder(&selection);
  ASSERT_NE(builder.Build(), nullptr);
  const ControlChart* first = builder.GetControlChart();
  ASSERT_NE(first, nullptr);
  // Copied out now because first is not to be dereferenced once the builder has dropped its chart;
  // the value is needed again further down.
  const double centre = first->GetTarget();

  // Another subgroup size on the same builder keeps the chart until it is
  // told.
  ControlChartData four = selection.GetControlChartData();
  four.SetSubgroupSize(4);
  selection.SetControlChartData(four);
  ASSERT_NE(builder.Build(), nullptr);
  // Comparing the addresses shows that the chart object itself was kept and not rebuilt with equal
  // contents.
  EXPECT_EQ(builder.GetControlChart(), first);
  // Passing the same selection again is enough to discard the chart; the next Build then makes one
  // from the settings the selection holds now.
  builder.SetDataSeriesData(&selection);
  EXPECT_EQ(builder.GetControlChart(), nullptr);
  const Table regrouped = builder.Build();
  ASSERT_NE(regrouped, nullptr);
  // 23 observations in subgroups of 4 give 5 whole subgroups, with 3 observations left over. The
  // earlier size of 5 would have given 4.
  EXPECT_EQ(regrouped->SizeColumns(), 5);

  // A chart handed in is copied; null discards it.
  ControlChart own(ControlChart::MeanRange, Fetch(Charted())->GetMatrix()[1], 4);
  // The shifted centre marks this chart, so the value read back below can only have come from it
  // and not from a chart the builder computed.
  own.SetTarget(centre + 1.0);
  // Despite the shared name, this method takes a finished ControlChart, whereas the selection's
  // SetControlChartData takes the settings for one.
  builder.SetControlChartData(&own);
  ASSERT_NE(builder.GetControlChart(), nullptr);
  EXPECT_NE(builder.GetControlChart(), &own);
  EXPECT_DOUBLE_EQ(builder.GetControlChart()->GetTarget(), centre + 1.0);
  builder.SetControlChartData(nullptr);
  EXPECT_EQ(builder.GetControlChart(), nullptr);

  // Without a chart type the series table stays as it is.
  selection.SetControlChartData(ControlChartData());
  builder.SetDataSeriesData(&selection);
  const Table plain = builder.Build();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(builder.GetControlChart(), nullptr);
  EXPECT_EQ(plain->SizeColumns(), 23);
  // In the built table the series is in row 2; in the table straight from the factory it is in row
  // 1.
  EXPECT_EQ(Row(*plain, 2), Row(*Fetch(Charted()), 1));

  // Where the build draws no chart table, its columns are the series'
  // columns whatever subgroup size the settings keep.
  const ColumnIDs observations = Fetch(Charted())->GetColumnIDs();
  for (const ControlChartData& settings :
       {Settings(ControlChartData::NoChart, ControlChart::MeanRange, ControlChartData::Mean, 5),
        Settings(ControlChartData::Shewhart, ControlChart::MeanRange, ControlChartData::Individual, 5)}) {
    SCOPED_TRACE(settings.GetControlChartType());
    // Guards the point of the loop: if the settings had lost the subgroup size, the columns would
    // be the observations anyway and the checks below would prove nothing.
    ASSERT_EQ(settings.GetSubgroupSize(), 5);
    selection.SetControlChartData(settings);
    // Needed on each pass, since changed settings alone do not make the builder let go of what it
    // kept.
    builder.SetDataSeriesData(&selection);
    const Table shown = builder.Build();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->GetColumnIDs().HasSameColumnsInOrder(observations));
    EXPECT_TRUE(builder.BuildColumnIDs().HasSameColumnsInOrder(observations));
  }
}

TEST_F(ControlChartTablesTest, APredictionSetIsChartedWithTheLimitsOfTheWorkset) {
  // The first nine observations of the PLS model's dataset as the
  // prediction set: its scores differ from those of the whole workset.
  const projecttest::DataSetHold dataSet(project->GetDataSet(1));
  ASSERT_NE(dataSet.Get(), nullptr);
  // A reference into the dataset, so the hold above must stay in scope while the IDs are read.
  const NCIntegralVector<unsigned long, 0>& observations = *dataSet->GetObservationIDs();
  {
    std::unique_ptr<PredSetManipulator> editor(project->GetPredSetManipulator(true));
    // Clearing first makes the nine inserted observations the whole set; the check for 9 columns
    // below relies on it. The inner scope ends the editor after Save and before a series is
    // fetched.
    editor->Clear();
    for (int i = 1; i <= 9; ++i) editor->InsertObservation(1, observations[i]);
    editor->Save();
  }
  const Data predicted = Scores("tPS", 1);
  const Table own = Fetch(predicted);
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(own->SizeColumns(), 9);
  const Table workset = Fetch(Scores("t", 1));
  ASSERT_NE(workset, nullptr);
  ASSERT_EQ(workset->SizeColumns(), 15);

  // Subgroups of 3 divide both series without a remainder: 9 predicted observations give 3
  // subgroups, 15 workset observations give 5.
  const ControlChartData settings =
      Settings(ControlChartData::Shewhart, ControlChart::MeanRange, ControlChartData::Mean, 3);
  Selection selection = ChartSelection(predicted, settings);
  const Builder builder(&selection);
  const Table table = builder.Build();
  ASSERT_NE(table, nullptr);
  const ControlChart* chart = builder.GetControlChart();
  ASSERT_NE(chart, nullptr);

  // Two charts made without the builder, from the same settings but different scores. They
  // separate the two sources that the builder has to combine: points from the first, limits from
  // the second.
  const std::unique_ptr<ControlChart> ownChart = settings.CreateControlChart(&own->GetMatrix()[1]);
  const std::unique_ptr<ControlChart> worksetChart = settings.CreateControlChart(&workset->GetMatrix()[1]);
  // Its own subgroup means, the workset's limits.
  EXPECT_EQ(Row(*table, 2), Values(*ownChart->GetMeanVector()));
  EXPECT_DOUBLE_EQ(chart->GetTarget(), worksetChart->GetTarget());
  EXPECT_DOUBLE_EQ(chart->GetMeanUCL(), worksetChart->GetMeanUCL());
  EXPECT_DOUBLE_EQ(chart->GetRangeUCL(), worksetChart->GetRangeUCL());
  // The two sets of limits must really differ, or the equalities above would also hold for a
  // builder that used the prediction set's own limits.
  EXPECT_NE(chart->GetMeanUCL(), ownChart->GetMeanUCL());

  // A workset series keeps its own limits.
  Selection fitted = ChartSelection(Scores("t", 1), settings);
  const Builder fittedBuilder(&fitted);
  ASSERT_NE(fittedBuilder.Build(), nullptr);
  ASSERT_NE(fittedBuilder.GetControlChart(), nullptr);
  EXPECT_DOUBLE_EQ(fittedBuilder.GetControlChart()->GetMeanUCL(), worksetChart->GetMeanUCL());
}

}  // namespace controlcharttablestest
