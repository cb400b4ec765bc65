/*
 * Tests the series description behind a plot, from its bare settings to the tables it draws. A
 * series collects vector requests in groups, with an optional X axis, a list of sources and
 * restrictions on items; GetGroupData fetches the requests for one group and source and joins them
 * into a table with series as rows and items as columns. The tests without a project check
 * copying, defaults and index arithmetic, and the others fetch from the Linnerud project. XML
 * tests go through text, with Written and ReadBack as the two directions.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/dataseries/OzDataSeries.h"
#include "app/project/OzmiraModel.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/config/XMLSection.h"

namespace {

using dataseriestest::Span;
using dataseriestest::Vector;
using linnerudtest::LinnerudProjectTest;
using projectobjecttest::RaisedText;

// Rows and columns of the tables count from 1, up to and including the size.
std::vector<std::string> ColumnNames(const ProjectData& table) {
  std::vector<std::string> names;
  for (int j = 1; j <= table.SizeColumns(); ++j) names.emplace_back(table.GetColumnName(j, 1));
  return names;
}

std::vector<std::string> RowNames(const ProjectData& table) {
  std::vector<std::string> names;
  for (int i = 1; i <= table.SizeRows(); ++i) names.emplace_back(table.GetRowName(i, 1));
  return names;
}

// Builds the primary names of the observations, so Labels(5, 10) gives m5 to m10.
std::vector<std::string> Labels(int first, int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) names.push_back("m" + std::to_string(i));
  return names;
}

// Returns the saved form as text, so that whole states can be compared and single keys searched
// for.
std::string Written(const OzDataSeries& series) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  series.WriteXML(*section);
  CString text;
  document.Flush(text, false, true);
  return static_cast<const char*>(text);
}

// Reads a series from the text of a Plot element. If the text does not parse or has no Plot, the
// default series comes back and answer keeps its earlier value, so callers set it beforehand.
std::unique_ptr<OzDataSeries> ReadBack(const std::string& text, bool* answer = nullptr) {
  std::unique_ptr<XMLSection> xml(XMLSection::CreateXMLSectionFromString(text.c_str()));
  EXPECT_TRUE(xml);
  auto series = std::make_unique<OzDataSeries>(OzDataSeries::Default, nullptr);
  if (!xml || !xml->ChangeSubSection("Plot")) return series;
  const bool read = series->ReadXML(*xml);
  if (answer != nullptr) *answer = read;
  return series;
}

TEST(OzDataSeriesModelTest, NewSeriesGroupsAndSources) {
  OzDataSeries series(OzDataSeries::Line, nullptr);
  EXPECT_EQ(series.Predictions, std::list<int>{0});
  EXPECT_EQ(series.ShowErrorBars, 2);
  EXPECT_EQ(series.VariableLabelChoice, LabelChoice());
  EXPECT_FALSE(series.HasSeries());
  EXPECT_FALSE(series.IsSeriesVisible(0));
  // Adding to group 2 first creates the empty groups 0 and 1, hence a count of 3.
  series.AddSeries(Vector("t", 1), 2);
  EXPECT_EQ(series.GetGroupCount(), 3);
  EXPECT_EQ(series.GetSeriesCount(0), 0);
  EXPECT_EQ(series.GetSeriesCount(1), 0);
  EXPECT_EQ(series.GetSeries(5, 0), nullptr);
  // A series must have a source, so an empty list turns into the workset alone.
  series.SetPredictions({});
  EXPECT_EQ(series.Predictions, std::list<int>{0});

  struct Case {
    std::list<int> before, removed, after;
    bool answer;
  };
  // Higher numbers move down by the count of removed sets below them: with 2 and 4 gone from {0,
  // 2, 4, 5}, set 5 becomes 3. The answer is true only when more than one source is left, which is
  // what lets a view go on.
  const Case cases[] = {{{0, 2, 3}, {2}, {0, 2}, true},
                        {{0, 2}, {2}, {0}, false},
                        {{0, 2, 4, 5}, {2, 4}, {0, 3}, true},
                        {{3}, {3}, {}, false}};
  for (const Case& c : cases) {
    series.Predictions = c.before;
    EXPECT_EQ(series.RemovePredictionSets(c.removed), c.answer);
    EXPECT_EQ(series.Predictions, c.after);
  }
}

TEST(OzDataSeriesModelTest, CopyIsDeepAndOwnerless) {
  // The owner is just an address here; the series hands it back but the copy must not inherit it.
  int owner = 0;
  OzDataSeries series(OzDataSeries::Scatter, &owner);
  series.AddSeries(Vector("t", 1), 0);
  series.SetXAxisSeries(0, Vector("t", 2));
  OzDataSeries copy(series);
  EXPECT_EQ(copy.GetOwner(), nullptr);
  // Changes the copy's requests and then looks at the originals; shared requests would show 3 and
  // 4 there instead of 1 and 2.
  copy.GetSeries(0, 0)->miComponent1 = 3;
  copy.GetXAxisSeries(0)->miComponent1 = 4;
  EXPECT_EQ(series.GetSeries(0, 0)->miComponent1, 1);
  EXPECT_EQ(series.GetXAxisSeries(0)->miComponent1, 2);
  // Index -1 asks for the component on the X axis. Index -2 finds no series here and gives -1.
  EXPECT_EQ(copy.GetComponent(-1), 4);
  EXPECT_EQ(copy.GetComponent(-2), -1);
}

TEST(OzDataSeriesModelTest, NamesLabelsAndPoints) {
  // The prediction form usually adds PS, placed before a trailing cv. Names already in that form
  // stay as they are, but a bare "PS" has nothing in front of the suffix and still gets one. DModX
  // and RMSEE have forms of their own.
  const std::pair<const char*, const char*> names[] = {
      {"t", "tPS"}, {"DModX", "DModXPS+"}, {"tPS", "tPS"}, {"ObsDS", "ObsDS"}, {"YPredcv", "YPredPScv"},
      {"tcv", "tPScv"}, {"RMSEE", "RMSEP"}, {"PS", "PSPS"}};
  for (const auto& [name, form] : names) EXPECT_EQ(std::string(GetPredictionSetVectorName(name)), form) << name;

  struct Limit {
    int start, length;
    const char* result;
  };
  // The start counts from 1 and a length of -1 means the rest of the text. A start past the end
  // falls back to the first character, so start 10 and length 2 on six characters give "AB".
  for (const Limit& l : {Limit{3, 2, "CD"}, Limit{10, 2, "AB"}, Limit{10, -1, "ABCDEF"}, Limit{2, -1, "BCDEF"},
                         Limit{1, -1, "ABCDEF"}})
    EXPECT_EQ(std::string(ApplyLabelLimit("ABCDEF", LabelChoice{l.start, l.length, -1})), l.result);

  OzDataSeries series(OzDataSeries::Default, nullptr);
  series.AddSeries(Vector("t", 1), 0);
  // The order becomes 5, 4, 3, 2, 1, so point 2 stands for item 4; points 0 and 6 lie outside and
  // give -1.
  for (int k = 5; k >= 1; --k) series.SortOrder.push_back(k);
  EXPECT_EQ(series.GetProjectIndex(6, 0, 0, false), -1);
  EXPECT_EQ(series.GetProjectIndex(0, 0, 0, false), -1);
  EXPECT_EQ(series.GetProjectIndex(2, 0, 0, false), 4);
  // With a restriction the sorted position is looked up in the selected list: point 2 leads to
  // position 4, and the fourth listed item is 13.
  series.SetSelection(0, false, {7, 9, 11, 13, 15});
  EXPECT_EQ(series.GetProjectIndex(2, 0, 0, false), 13);
  // An absent X axis is not "Num" for a default view.
  EXPECT_FALSE(series.IsLinePlot());
}

// Tests that need data from the project use this fixture; the plain tests above run without one.
class DataSeriesProjectTest : public LinnerudProjectTest {};

TEST_F(DataSeriesProjectTest, GroupJoinsOnCommonItems) {
  OzDataSeries series(OzDataSeries::Scatter, nullptr);
  series.AddSeries(Span(1, 10), 0);
  series.AddSeries(Span(5, 15), 0);
  std::shared_ptr<ProjectData> table;
  series.GetGroupData(table, 0, 0, false, false);
  ASSERT_TRUE(table);
  // With no X axis series the point numbers are appended as the last row.
  EXPECT_EQ(RowNames(*table), (std::vector<std::string>{"Span", "Span", "Num"}));
  // Spans 1 to 10 and 5 to 15 share 5 to 10, so six columns remain. The values equal the
  // observation numbers, which shows that both rows were cut to the same items.
  EXPECT_EQ(ColumnNames(*table), Labels(5, 10));
  EXPECT_FLOAT_EQ(table->GetData(1, 1), 5.0f);
  EXPECT_FLOAT_EQ(table->GetData(2, 6), 10.0f);

  OzDataSeries disjoint(OzDataSeries::Scatter, nullptr);
  disjoint.AddSeries(Span(1, 4), 0);
  disjoint.AddSeries(Span(6, 9), 0);
  std::shared_ptr<ProjectData> none;
  // Having no common items is an error the user is told about, not an empty table, and the output
  // pointer stays null.
  EXPECT_EQ(RaisedText([&] { disjoint.GetGroupData(none, 0, 0, false, false); }), "No common elements.");
  EXPECT_FALSE(none);

  // A series that fails is marked unavailable; the others are still shown.
  OzDataSeries failing(OzDataSeries::Scatter, nullptr);
  failing.AddSeries(Span(1, 10), 0);
  // The third argument makes this request fail when it is fetched.
  failing.AddSeries(Span(1, 10, true), 0);
  failing.GetGroupData(table, 0, 0, false, false);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->SizeRows(), 2);
  // In Visible, 0 is hidden, 1 is shown and 2 marks a series whose data could not be obtained.
  EXPECT_EQ(failing.Groups[0].Visible, (std::vector<int>{1, 2}));
  // A hidden series is left out of a list.
  failing.SetSeriesVisible(0, false);
  // The last argument asks for a list. The good series is hidden and the other unavailable, so
  // nothing remains, and the table from the call before must be cleared.
  failing.GetGroupData(table, 0, 0, false, true);
  EXPECT_FALSE(table);
  // A source that does not exist gives nothing.
  failing.GetGroupData(table, 3, 0, false, false);
  EXPECT_FALSE(table);
}

TEST_F(DataSeriesProjectTest, RestrictionsKeepListedItemsInOrder) {
  OzDataSeries series(OzDataSeries::Scatter, nullptr);
  series.AddSeries(Span(1, 10), 0);
  std::shared_ptr<ProjectData> table;
  // Observation 12 lies outside the span and is passed over, which leaves 3 and 7.
  series.SetSelection(0, false, {12, 3, 7});
  series.GetGroupData(table, 0, 0, false, false);
  ASSERT_TRUE(table);
  EXPECT_EQ(ColumnNames(*table), (std::vector<std::string>{"m3", "m7"}));

  series.SetSelection(0, false, {12});
  // With the fourth argument true, a restriction that matches nothing gives no table and is kept.
  // With false, as below, it is dropped and all ten items are shown.
  series.GetGroupData(table, 0, 0, true, false);
  EXPECT_FALSE(table);
  EXPECT_EQ(series.SelectedObservations.count(0), 1u);
  series.GetGroupData(table, 0, 0, false, false);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->SizeColumns(), 10);
  EXPECT_EQ(series.SelectedObservations.count(0), 0u);
}

TEST_F(DataSeriesProjectTest, SortingAndAxes) {
  OzDataSeries series(OzDataSeries::Column, nullptr);
  series.AddSeries(Vector("t", 1), 0);
  series.SortData = 2;
  std::shared_ptr<ProjectData> table;
  series.GetGroupData(table, 0, 0, false, false);
  ASSERT_TRUE(table);
  ASSERT_EQ(series.SortOrder.Size(), 20);
  // Value 2 of SortData sorts downwards, so no value may exceed the one before it.
  for (int j = 2; j <= 20; ++j) EXPECT_GE(table->GetData(1, j - 1), table->GetData(1, j));
  // Point k stands for item SortOrder[k] of the model.
  const int top = series.GetProjectIndex(1, 0, 0, false);
  EXPECT_EQ(std::string(table->GetColumnName(1, 1)), "m" + std::to_string(top));

  // Scores against scores: the X row last.
  OzDataSeries scatter(OzDataSeries::Scatter, nullptr);
  scatter.AddSeries(Vector("t", 1), 0);
  scatter.SetXAxisSeries(0, Vector("t", 2));
  scatter.GetGroupData(table, 0, 0, false, false);
  ASSERT_TRUE(table);
  // One row for the series and one for the X axis; the point numbers are not added in a scatter
  // view that has its own X axis.
  EXPECT_EQ(table->SizeRows(), 2);
  // The order is filled only by sorting, so an unsorted draw leaves it empty.
  EXPECT_EQ(scatter.SortOrder.Size(), 0);
  // A column view with an X-axis series ends with the point numbers.
  scatter.ViewType = OzDataSeries::Column;
  scatter.GetGroupData(table, 0, 0, false, false);
  ASSERT_TRUE(table);
  EXPECT_EQ(RowNames(*table).back(), "Num");
  EXPECT_EQ(table->SizeRows(), 3);
}

TEST_F(DataSeriesProjectTest, PredictionSetSourcesUseTheirVectorForm) {
  OzDataSeries series(OzDataSeries::Scatter, nullptr);
  series.AddSeries(Vector("t", 1), 0);
  series.SetPredictions({0, 2});
  std::shared_ptr<ProjectData> workset, set;
  series.GetGroupData(workset, 0, 0, false, false);
  // The second argument is a position in the list of sources, not a set number: position 1 of {0,
  // 2} is set 2.
  series.GetGroupData(set, 1, 0, false, false);
  ASSERT_TRUE(workset && set);
  EXPECT_EQ(workset->SizeColumns(), 20);
  // Set 2 holds men 1 to 5 again (the project makes their names unique).
  ASSERT_EQ(set->SizeColumns(), 5);
  // Tests for a leading "m1" rather than the whole name, since the project may have extended it to
  // keep names unique.
  EXPECT_EQ(ColumnNames(*set).front().rfind("m1", 0), 0u);
  // The request of the series is still "t" for the workset.
  EXPECT_EQ(std::string(series.GetSeries(0, 0)->GetName()), "t");
  EXPECT_EQ(series.GetSeries(0, 0)->miPredictionSet, 0);
}

TEST_F(DataSeriesProjectTest, PlotKindPredicates) {
  OzDataSeries loadings(OzDataSeries::Line, nullptr);
  loadings.AddSeries(Vector("p", 1), 0);
  EXPECT_TRUE(loadings.IsSingleVectorPlot());
  EXPECT_TRUE(loadings.IsVariableProfilePlot());
  EXPECT_TRUE(loadings.CanShowErrorBars());
  loadings.CalculateHistogram = true;
  // A histogram shows counts instead of the items, so sorting and error bars no longer apply.
  EXPECT_FALSE(loadings.CanSortData());
  EXPECT_FALSE(loadings.CanShowErrorBars());

  OzDataSeries observed(OzDataSeries::Scatter, nullptr);
  observed.AddSeries(Vector("YPred", 2), 0);
  observed.SetXAxisSeries(0, Vector("YVar"));
  EXPECT_TRUE(observed.IsObservedVsPredictedPlot());
  EXPECT_FALSE(observed.IsPlottedAgainstNum());

  OzDataSeries column(OzDataSeries::Column, nullptr);
  column.AddSeries(Vector("p", 1), 0);
  column.SetXAxisSeries(0, Vector("t", 1));
  // An X axis series of its own fixes where the columns stand, so they cannot be sorted.
  EXPECT_FALSE(column.CanSortData());

  OzDataSeries scores(OzDataSeries::Scatter, nullptr);
  scores.AddSeries(Vector("t", 2), 0);
  scores.SetXAxisSeries(0, Vector("t", 1));
  EXPECT_TRUE(scores.CanViewAs3DScatter());
  EXPECT_EQ(scores.GetComponent(0), 2);
  CString name;
  scores.GetModelName(name);
  EXPECT_EQ(std::string(name), "M1");
}

TEST_F(DataSeriesProjectTest, XMLRoundTripAndDefaults) {
  OzDataSeries plain(OzDataSeries::Scatter, nullptr);
  plain.AddSeries(Vector("t", 1), 0);
  const std::string defaults = Written(plain);
  // Settings at their defaults are left out of the saved text; the view type is written
  // regardless.
  for (const char* key : {"Predictions", "ShowErrorBars", "SortData", "Legend", "VariableLabel", "ColorBy",
                          "ProjectID", "Visible"})
    EXPECT_EQ(defaults.find(key), std::string::npos) << key << " in " << defaults;
  EXPECT_NE(defaults.find("ViewType=\"Scatter\""), std::string::npos);

  OzDataSeries series(OzDataSeries::Column, nullptr);
  series.AddSeries(Vector("t", 1), 0);
  series.AddSeries(Vector("DModX", 2), 0);
  // Sets values away from their defaults from here on, since a default would be missing from the
  // text and the round trip would not test it.
  series.SetSeriesVisible(1, false);
  series.SetXAxisSeries(0, Vector("t", 2));
  series.AddSeries(Vector("p", 1), 1);
  series.SetPredictions({2});
  series.ShowLimits = true;
  series.ShowErrorBars = 0;
  series.SortData = 2;
  series.SortBy = 1;
  series.Legend = 1;
  series.VariableLabelChoice = LabelChoice{1, 5, 2};
  series.ColorBy = 3;
  series.SetSelection(2, false, {1, 3});
  // The first key is the identifier column, the second the source.
  series.SelectedVariableLabels[1][2] = {2, 3};
  const std::string text = Written(series);
  EXPECT_NE(text.find("VarLabelLimitStart=\"1\""), std::string::npos);
  EXPECT_NE(text.find("VarLabelLimitLength=\"5\""), std::string::npos);
  EXPECT_NE(text.find("Visible=\"0\""), std::string::npos);

#ifdef OZ_XMLLINT
  const std::string file = folder + "/series.xml";
  std::ofstream(file) << text;
  EXPECT_EQ(std::system((std::string(OZ_XMLLINT) + " --noout " + file).c_str()), 0);
#endif

  bool answer = false;
  std::unique_ptr<OzDataSeries> back = ReadBack(text, &answer);
  EXPECT_TRUE(answer);
  // Writing the restored series again and comparing the text covers every key written, including
  // those not checked one by one below.
  EXPECT_EQ(Written(*back), text);
  EXPECT_EQ(back->Predictions, std::list<int>{2});
  EXPECT_EQ(back->Groups[0].Visible, (std::vector<int>{1, 0}));
  EXPECT_EQ(back->SelectedObservations[2], (std::list<int>{1, 3}));
  EXPECT_EQ(back->ViewType, OzDataSeries::Column);

  // Selections saved with another project are not applied.
  std::string other = text;
  const std::size_t at = other.find("ProjectID=\"");
  ASSERT_NE(at, std::string::npos);
  // The search text is 11 characters long, so the digit lands in front of the stored number: 12
  // would become 912 and no longer match the open project.
  other.insert(at + 11, "9");
  std::unique_ptr<OzDataSeries> foreign = ReadBack(other);
  EXPECT_TRUE(foreign->SelectedObservations.empty());
  EXPECT_TRUE(foreign->SelectedVariableLabels.empty());
}

TEST_F(DataSeriesProjectTest, XMLReaderChecksItsKeys) {
  const std::string head = "<Plot><Group><Series Name=\"t\" component1=\"1\"/><Series Name=\"Unknown\"/></Group>";
  bool answer = false;
  std::unique_ptr<OzDataSeries> odd = ReadBack(head + "</Plot>", &answer);
  EXPECT_TRUE(answer);
  // A series with an unknown name is skipped, and the reading still succeeds because another one
  // remains.
  EXPECT_EQ(odd->GetSeriesCount(0), 1);

  // Values that are out of range or not numbers fall back to the defaults, sources that do not
  // exist are dropped, and a view type may also be given as a number.
  std::unique_ptr<OzDataSeries> keys = ReadBack(
      "<Plot ShowErrorBars=\"5\" Legend=\"7\" SortData=\"descending\" Predictions=\"0;9\" ViewType=\"1\">"
      "<Group><Series Name=\"t\" component1=\"1\"/></Group></Plot>");
  EXPECT_EQ(keys->ShowErrorBars, 2);
  EXPECT_EQ(keys->Legend, 0);
  EXPECT_EQ(keys->SortData, 0);
  EXPECT_EQ(keys->Predictions, std::list<int>{0});
  EXPECT_EQ(keys->ViewType, OzDataSeries::Line);

  // An unknown X axis, or no series at all, cannot be restored.
  ReadBack("<Plot><Group><Series Name=\"t\"/><XAxisSeries Name=\"Nothing\"/></Group></Plot>", &answer);
  EXPECT_FALSE(answer);
  ReadBack("<Plot><Group><Series Name=\"Unknown\"/></Group></Plot>", &answer);
  EXPECT_FALSE(answer);
}

TEST_F(DataSeriesProjectTest, OldSPlotFilterSelectsTheOuterVariables) {
  std::unique_ptr<OzDataSeries> series = ReadBack(
      "<Plot><Group><Series Name=\"p\" component1=\"1\"/></Group><Filter ApplyFilter=\"S-Plot\"/></Plot>");
  // The requests come back as raw pointers that belong to the caller, so they are wrapped at once.
  std::unique_ptr<OzProjectData> p(Vector("p", 1)), q(Vector("PCorr", 1));
  std::unique_ptr<ProjectData> pv = p->GetData(), qv = q->GetData();
  ASSERT_TRUE(pv && qv);
  float pMin = pv->GetData(1, 1), pMax = pMin, qMin = qv->GetData(1, 1), qMax = qMin;
  // Columns 1 to 3 are the X variables of the model; both vectors hold them in the same order.
  for (int j = 1; j <= 3; ++j) {
    pMin = std::min(pMin, pv->GetData(1, j));
    pMax = std::max(pMax, pv->GetData(1, j));
    qMin = std::min(qMin, qv->GetData(1, j));
    qMax = std::max(qMax, qv->GetData(1, j));
  }
  std::list<int> expected;
  for (int j = 1; j <= 3; ++j) {
    const float a = pv->GetData(1, j), b = qv->GetData(1, j);
    // A variable is outer when it passes two thirds of an extreme in both vectors. With p from
    // -0.3 to 0.6 the limits lie near -0.2 and 0.4. If all values are positive, none can fall
    // below 0.666 times the minimum, so only the upper limit selects.
    if ((a < 0.666f * pMin || a > 0.666f * pMax) && (b < 0.666f * qMin || b > 0.666f * qMax)) expected.push_back(j);
  }
  // Guards the comparison below, which an empty expectation could satisfy without a filter having
  // been applied.
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(series->SelectedVariables[0], expected);
}

}  // namespace

namespace {

TEST_F(DataSeriesProjectTest, LabelSelectionsFollowTheMarks) {
  OzDataSeries series(OzDataSeries::Scatter, nullptr);
  series.AddSeries(Vector("t", 1), 0);
  series.SetPredictions({0, 2});
  // Nothing marked: every observation of each source is labelled from the
  // chosen column.
  series.ObservationLabelChoice.Column = 1;
  series.UpdateLabelSelections(false);
  // The workset has 20 observations and set 2 has five, so the two sources need separate
  // expectations.
  std::list<int> all20, all5;
  for (int i = 1; i <= 20; ++i) all20.push_back(i);
  for (int i = 1; i <= 5; ++i) all5.push_back(i);
  EXPECT_EQ(series.SelectedObservationLabels[1][0], all20);
  EXPECT_EQ(series.SelectedObservationLabels[1][2], all5);
  // Marked observations move to the chosen column.
  series.SelectedObservationLabels.clear();
  series.SelectedObservationLabels[2][0] = {1, 4, 9};
  int model = 1;
  // Of the marks, 4 is labelled from column 2 and moves to column 1, while 7 had no label and
  // gains one. Observations 1 and 9 are unmarked and keep column 2.
  project.GetMarkedItems().SetMarkedObservations(0, {4, 7}, model);
  series.UpdateLabelSelections(false);
  EXPECT_EQ(series.SelectedObservationLabels[2][0], (std::list<int>{1, 9}));
  EXPECT_EQ(series.SelectedObservationLabels[1][0], (std::list<int>{4, 7}));
  // Left to the program's column, a reset labels every point from it.
  series.ObservationLabelChoice.Column = -1;
  series.ResetLabelSelections(true);
  // Resolves the -1 to the column actually used, since the selections are stored under that
  // number.
  const int column = series.GetLabelColumn(true);
  // A single entry shows that the selections left under the former columns were removed.
  EXPECT_EQ(series.SelectedObservationLabels.size(), 1u);
  EXPECT_EQ(series.SelectedObservationLabels[column][0], all20);
  EXPECT_EQ(series.SelectedObservationLabels[column][2], all5);
}

}  // namespace

namespace {

TEST_F(DataSeriesProjectTest, SeriesForAllPhasesPointToTheActiveModelWithoutPhases) {
  // A local static is initialised once per process, so repeating the test does not register the
  // type again.
  static const bool registered = dataseriestest::RegisterPhase();
  (void)registered;
  bool answer = false;
  std::unique_ptr<OzDataSeries> series = ReadBack(
      "<Plot><Group><Series Name=\"TestPhase\" Indexes1=\"0\" Indexes2=\"-1;4\" Aligned=\"0\"/></Group>"
      "<Group><Series Name=\"TestPhase\" Indexes1=\"0\" Indexes2=\"-1\"/></Group></Plot>",
      &answer);
  EXPECT_TRUE(answer);
  ASSERT_EQ(series->GetGroupCount(), 2);
  // The -1 that stands for all phases is replaced by 1, the active model, while an explicit 4
  // stays.
  EXPECT_EQ(series->GetSeries(0, 0)->mIndexes2, (std::vector<int>{1, 4}));
  EXPECT_EQ(series->GetSeries(1, 0)->mIndexes2, (std::vector<int>{1}));
  EXPECT_FALSE(series->GetSeries(0, 0)->mbAligned);
  EXPECT_TRUE(series->GetSeries(1, 0)->mbAligned);  // absent: aligned
}

TEST_F(DataSeriesProjectTest, ScoresScatterBecomesThreeDimensional) {
  OzDataSeries series(OzDataSeries::Scatter, nullptr);
  series.AddSeries(Vector("t", 3), 0);
  series.SetXAxisSeries(0, Vector("t", 1));
  ASSERT_TRUE(series.CanViewAs3DScatter());
  // Component 3 stands against component 1, so the free component 2 is brought in. The two that
  // are not on the X axis are then put in order, giving 2 on Y and 3 on the third axis.
  EXPECT_TRUE(series.ConvertTo3DScatter());
  ASSERT_NE(series.GetAxis3DSeries(0), nullptr);
  // The lower component goes to the Y axis.
  EXPECT_EQ(series.GetSeries(0, 0)->miComponent1, 2);
  EXPECT_EQ(series.GetAxis3DSeries(0)->miComponent1, 3);
  // The view type does not change; the third axis series is what makes the plot three-dimensional.
  EXPECT_EQ(series.ViewType, OzDataSeries::Scatter);

  OzDataSeries other(OzDataSeries::Scatter, nullptr);
  other.AddSeries(Vector("t", 1), 0);
  other.SetXAxisSeries(0, Vector("p", 2));
  // Scores against another kind of vector have no common third component to add.
  EXPECT_FALSE(other.CanViewAs3DScatter());
  EXPECT_FALSE(other.ConvertTo3DScatter());
}

TEST_F(DataSeriesProjectTest, HistogramOfASingleVectorCountsItsValues) {
  OzDataSeries series(OzDataSeries::Column, nullptr);
  series.AddSeries(Vector("t", 1), 0);
  series.CalculateHistogram = true;
  std::shared_ptr<ProjectData> table;
  series.GetGroupData(table, 0, 0, false, false);
  ASSERT_TRUE(table);
  ASSERT_GE(table->SizeRows(), 2);
  // The columns are now intervals, not observations, so there must be fewer than 20.
  EXPECT_LT(table->SizeColumns(), 20);
  double counted = 0.0;
  for (int j = 1; j <= table->SizeColumns(); ++j) counted += table->GetData(1, j);
  // The first row holds the counts. Their sum shows that no value was lost or counted twice at an
  // interval border.
  EXPECT_DOUBLE_EQ(counted, 20.0);
}

}  // namespace

namespace {

// A request that lowers its own index while fetching hands the lowered
// index back to the series, so the state written after a draw names the
// variable that was drawn.
TEST_F(DataSeriesProjectTest, ResolvedSettingsReachTheSavedState) {
  OzDataSeries series(OzDataSeries::Scatter, nullptr);
  OzProjectData* ypred = Vector("YPred", 2);
  // The project has three Y variables, so index 9 is too high and the fetch settles on 3.
  ypred->miIndex1 = 9;
  series.AddSeries(ypred, 0);
  // Saved before the draw, the series must still name the 9 it was given; only fetching resolves
  // it.
  const std::string before = Written(series);
  std::shared_ptr<ProjectData> table;
  series.GetGroupData(table, 0, 0, false, false);
  ASSERT_TRUE(table);
  const std::string after = Written(series);
  EXPECT_NE(before.find("Index1=\"9\""), std::string::npos);
  EXPECT_NE(after.find("Index1=\"3\""), std::string::npos);
  EXPECT_EQ(series.GetSeries(0, 0)->miIndex1, 3);
}

}  // namespace

namespace {

TEST_F(DataSeriesProjectTest, YVariablesCountAfterTheXVariables) {
  OzDataSeries series(OzDataSeries::Column, nullptr);
  series.AddSeries(Vector("c", 1), 0);  // Y weights: one value per Y variable
  // The three X variables come first, so the second Y variable is item 3 + 2 = 5.
  EXPECT_EQ(series.GetProjectIndex(2, 0, 0, true), 5);
  std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  ASSERT_TRUE(model);
  EXPECT_EQ(std::string(GetYVariableName(*model, 2)), "Waist");
  // A number past the last Y variable gives an empty text, not an error.
  EXPECT_EQ(std::string(GetYVariableName(*model, 4)), "");
  // A saved restriction of Y variables counts the X variables first.
  series.SetSelection(0, true, {6, 4});
  std::shared_ptr<ProjectData> table;
  series.GetGroupData(table, 0, 0, false, false);
  ASSERT_TRUE(table);
  EXPECT_EQ(ColumnNames(*table), (std::vector<std::string>{"Pulse", "Weight"}));
}

}  // namespace

namespace {

TEST_F(DataSeriesProjectTest, CusumRowsReplaceTheValuesOfATrend) {
  // An untouched series supplies the values that the deviations are checked against.
  OzDataSeries plain(OzDataSeries::Line, nullptr);
  plain.AddSeries(Vector("t", 1), 0);
  std::shared_ptr<ProjectData> values;
  plain.GetGroupData(values, 0, 0, false, false);
  ASSERT_TRUE(values);

  OzDataSeries cusum(OzDataSeries::Line, nullptr);
  cusum.AddSeries(Vector("t", 1), 0);
  cusum.ShowCUSUM = true;
  ASSERT_TRUE(cusum.CanShowCUSUM());
  std::shared_ptr<ProjectData> table;
  cusum.GetGroupData(table, 0, 0, false, false);
  ASSERT_TRUE(table);
  ASSERT_GE(table->SizeRows(), 3);
  EXPECT_EQ(std::string(table->GetRowName(1, 1)), "High CUSUM");
  EXPECT_EQ(std::string(table->GetRowName(2, 1)), "Dev from Target");
  EXPECT_EQ(std::string(table->GetRowName(3, 1)), "Low CUSUM");
  ASSERT_EQ(table->SizeColumns(), values->SizeColumns());
  for (int j = 1; j <= table->SizeColumns(); ++j) {
    EXPECT_GE(table->GetData(1, j), 0.0f) << j;
    EXPECT_LE(table->GetData(3, j), 0.0f) << j;  // shown below the axis
    // The deviations are the values less one target.
    EXPECT_NEAR(table->GetData(2, j) - table->GetData(2, 1), values->GetData(1, j) - values->GetData(1, 1), 1e-4);
  }
}

}  // namespace
