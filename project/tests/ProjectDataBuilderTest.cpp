// The series-table builder on the fitted test project: the selected series
// stacked on their common columns as the series types give them, the errors
// for series that share nothing and for an X axis alone, the constant term
// a plot leaves out, the X axis kept between builds, and row scaling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "numeric/containers/BoolVector.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/CreateProjectData.h"
#include "project/seriesselection/ProjectDataBuilder.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/ProjectDataBuilderTestAccess.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/SelectionTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "workset/spec/ColumnTerm.h"

namespace projectdatabuildertest {

using Access = ProjectDataUtilities::ProjectDataBuilderTestAccess;
using Builder = ProjectDataUtilities::ProjectDataBuilder;
using Data = ProjectVectorData;
using Selection = SelectDataSeriesData;
using Table = std::unique_ptr<ProjectData>;
using projecttest::RaisedText;

using selectiontest::Prototype;
using selectiontest::Row;

// Adds to the base fixture the means to describe a model series, to start a selection without
// series and to fetch one series by itself. Several tests compare what Builder joins with what
// Fetch returns for the single series, so those expected values follow the fitted models instead
// of being written out as numbers.
class ProjectDataBuilderTest : public projecttest::SeriesModelsFixture {
protected:
  // The model info is set before the prototype because the prototype is looked up against that
  // same model. A missing prototype is reported with EXPECT and the id: an ASSERT returns without
  // a value, so it cannot stand in a function that returns Data.
  Data ModelSeries(const char* id, int model, int component,
                   ProjectVector::VectorTypeEnum vectorType = ProjectVector::VariablesAndScores) const {
    const Data::ModelInfoPtr info(project->GetModelInfo(model));
    Data data;
    data.SetModelInfoPtr(info);
    data.SetProjectVector(Prototype(id, vectorType, ProjectVector::Model, info.Get()));
    EXPECT_NE(data.GetProjectVector(), nullptr) << id;
    data.SetComponent(component);
    return data;
  }

  // The mode decides which leading rows are axes. With Normal the first series is row 1, while
  // with AxisX row 1 is the X axis and the series start at row 2.
  Selection ScoreSelection(Selection::Mode mode = Selection::Normal) {
    return Selection(project.Get(), mode, ProjectVector::VariablesAndScores, -1, ProjectVector::Observed);
  }

  // The series' own table, as the series type gives it.
  Table Fetch(const Data& data, ProjectVector::VectorTypeEnum vectorType = ProjectVector::VariablesAndScores) const {
    // The series travels as its text form, so two series that compare equal but print differently
    // can give different tables. The X axis test below depends on this.
    return ProjectDataUtilities::CreateProjectData(project.Get()).GetProjectData(data.ToStdString(project.Get()),
                                                                                vectorType);
  }
};

TEST_F(ProjectDataBuilderTest, ScoresAndDistanceStackOverTheWorksetAsTheIndependentFitGivesThem) {
  Selection selection = ScoreSelection();
  ASSERT_TRUE(selection.AddSeries(ModelSeries("t", plsNumber, 1), true));
  ASSERT_TRUE(selection.AddSeries(ModelSeries("t", plsNumber, 2), true));
  ASSERT_TRUE(selection.AddSeries(ModelSeries("DModX", plsNumber, 2), true));
  const Builder builder(&selection);
  const Table table = builder.Build();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->SizeRows(), 3);
  const std::string M = "M" + std::to_string(plsNumber);
  EXPECT_EQ(projecttest::TableRowLabels(*table),
            (std::vector<std::string>{M + ".t[1]", M + ".t[2]", M + ".DModX[2](Norm)"}));

  // Scores from numpy's PLS (reference/seriesmatrix_models.py), distances
  // from reference/series_distances.py, both over the 15 workset
  // observations.
  const auto models = projecttest::ReferenceMatrices();
  // The sign of a PLS component is arbitrary, since scores and loadings can flip together and
  // describe the same model. The score rows are therefore compared up to sign, while the distances
  // below are compared as they are.
  projecttest::ExpectEqualUpToSign(table->GetMatrix().GetRowSubMatrix(1, 2), models.at("PLS_T"), "t");
  const auto distances = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("series_distances.txt"));
  const NCDataMatrix<float>& dModX = distances.at("PLS_DMODX");
  ASSERT_EQ(table->SizeColumns(), dModX.SizeColumns());
  // The two 3s are unrelated: the left one is the third series added, the right one is the row of
  // the reference matrix that matches DModX for component 2. Columns count from 1 on both sides.
  for (int j = 1; j <= dModX.SizeColumns(); ++j) EXPECT_NEAR(table->GetData(3, j), dModX[3][j], 1e-4) << j;

  // The same columns without values, and the selection's columns follow.
  EXPECT_TRUE(builder.BuildColumnIDs().HasSameColumnsInOrder(table->GetColumnIDs()));
  ASSERT_NE(selection.GetColumnIDs(), nullptr);
  EXPECT_TRUE(selection.GetColumnIDs()->HasSameColumnsInOrder(table->GetColumnIDs()));
}

TEST_F(ProjectDataBuilderTest, TablesThatLeaveNoColumnThrowNoCommonElements) {
  const std::string noCommon = "No common elements to create the data";
  // The models were fitted on datasets of their own: their scores share no
  // observation. Unmerged, the selection keeps the first series' columns.
  Selection disjoint = ScoreSelection();
  disjoint.AddSeries(ModelSeries("t", plsNumber, 1), true);
  disjoint.AddSeries(ModelSeries("t", pcaNumber, 1), false);
  EXPECT_EQ(RaisedText([&] { Builder(&disjoint).Build(); }), noCommon);

  // The message and the exception type are checked by separate builds, which also shows that a
  // failed build fails the same way when repeated.
  EXPECT_THROW(Builder(&disjoint).Build(), Builder::ProjectDataBuilderError);

  // Every column unchosen. The model held while its series are fetched is
  // let go when the build throws.
  Selection nothingChosen = ScoreSelection();
  nothingChosen.AddSeries(ModelSeries("t", plsNumber, 1), true);
  // The flags are sized from the selection itself, one for each column, so the series has to be
  // added before they can be set.
  nothingChosen.SetSelectObjects(BoolVector(nothingChosen.GetSelectObjects().Size(), false));
  // Read before the two failing builds and compared after both, so a model still held by either of
  // them would show up as a higher count.
  const int uses = UsesOf(plsNumber);
  EXPECT_EQ(RaisedText([&] { Builder(&nothingChosen).Build(); }), noCommon);
  EXPECT_THROW(Builder(&nothingChosen).Build(), Builder::ProjectDataBuilderError);
  EXPECT_EQ(UsesOf(plsNumber), uses);

  // Two chosen columns give a table of those two.
  BoolVector two(nothingChosen.GetSelectObjects().Size(), false);
  // Flags count from 1 like the columns. Choosing 2 and 5 makes column 1 of the narrowed table the
  // full table's column 2, and its column 2 the full table's column 5.
  two(2) = true;
  two(5) = true;
  nothingChosen.SetSelectObjects(two);
  const Table narrowed = Builder(&nothingChosen).Build();
  ASSERT_NE(narrowed, nullptr);
  const Table full = Fetch(nothingChosen.GetSeries(1));
  EXPECT_EQ(Row(*narrowed, 1), (std::vector<float>{full->GetData(1, 2), full->GetData(1, 5)}));
}

TEST_F(ProjectDataBuilderTest, AnXAxisWithoutSeriesIsNotEnough) {
  Selection selection = ScoreSelection(Selection::AxisX);
  selection.SetXAxis(ModelSeries("t", plsNumber, 1));
  EXPECT_EQ(RaisedText([&] { Builder(&selection).Build(); }), "Not enough legal vectors to create the data");
  EXPECT_THROW(Builder(&selection).Build(), Builder::ProjectDataBuilderError);
  // A series beside it is enough; a selection without series or axes has
  // nothing to build.
  selection.AddSeries(ModelSeries("t", plsNumber, 2), true);
  // The same selection now succeeds with two rows, the X axis and then the one series.
  const Table table = Builder(&selection).Build();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->SizeRows(), 2);
  Selection empty = ScoreSelection();
  EXPECT_EQ(Builder(&empty).Build(), nullptr);
  // Having nothing to build is not an error: an empty selection and a null selection both give a
  // null table, whereas the lone X axis above throws.
  EXPECT_EQ(Builder(nullptr).Build(), nullptr);
}

// The kept table belongs to the builder, so one builder has to serve all the builds that are
// compared. Build is called on a const builder and still updates what is kept.
TEST_F(ProjectDataBuilderTest, AnUnchangedXAxisIsFetchedOnce) {
  Selection selection = ScoreSelection(Selection::AxisX);
  selection.SetXAxis(ModelSeries("t", plsNumber, 1));
  selection.AddSeries(ModelSeries("t", plsNumber, 2), true);
  const Builder builder(&selection);
  // Constructing the builder fetches nothing; the axis is first fetched by Build.
  EXPECT_EQ(Access::CachedXAxis(builder), nullptr);
  const Table first = builder.Build();
  ASSERT_NE(first, nullptr);
  const ProjectData* cached = Access::CachedXAxis(builder);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(Row(*cached, 1), Row(*first, 1));

  // A new fetch would replace the kept table while the old one still
  // lives: the same table means no fetch.
  const Table second = builder.Build();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Access::CachedXAxis(builder), cached);
  EXPECT_EQ(Row(*second, 1), Row(*first, 1));

  // Another X axis is fetched once more.
  selection.SetXAxis(ModelSeries("DModX", plsNumber, 2));
  const Table third = builder.Build();
  ASSERT_NE(third, nullptr);
  const ProjectData* refetched = Access::CachedXAxis(builder);
  ASSERT_NE(refetched, nullptr);
  // The earlier table may be gone by now, so the old pointer is compared as an address and must
  // not be read through.
  EXPECT_NE(refetched, cached);
  EXPECT_EQ(Row(*third, 1), Row(*Fetch(selection.GetXAxis()), 1));
  const Table fourth = builder.Build();
  EXPECT_EQ(Access::CachedXAxis(builder), refetched);

  // Equal as series yet another item (scaled rather than unscaled values):
  // the kept table may be the wrong one, so it is fetched again.
  Data variable = ModelSeries("XVar", plsNumber, 1);
  variable.SetNumber(1);
  variable.unscaled = true;
  selection.SetXAxis(variable);
  ASSERT_NE(builder.Build(), nullptr);
  const ProjectData* unscaled = Access::CachedXAxis(builder);
  Data scaled = variable;
  scaled.unscaled = false;
  // These two checks are the premise of the case: equality overlooks the unscaled flag while the
  // text form shows it. If either stopped holding, the case would no longer show that equality
  // alone is too weak a test for reusing the kept table.
  ASSERT_TRUE(scaled == variable);
  ASSERT_NE(scaled.ToStdString(project.Get()), variable.ToStdString(project.Get()));
  selection.SetXAxis(scaled);
  const Table rescaled = builder.Build();
  ASSERT_NE(rescaled, nullptr);
  EXPECT_NE(Access::CachedXAxis(builder), unscaled);
  EXPECT_EQ(Row(*rescaled, 1), Row(*Fetch(scaled), 1));

  // A numbering X axis is built with the series each time, never kept.
  Selection numbered = ScoreSelection(Selection::AxisX);
  numbered.AddSeries(ModelSeries("t", plsNumber, 2), true);
  const Builder numberedBuilder(&numbered);
  const Table withNumbers = numberedBuilder.Build();
  ASSERT_NE(withNumbers, nullptr);
  // No X axis was set on this selection, so AxisX mode by itself supplies the numbering row.
  EXPECT_EQ(withNumbers->GetRowName(1, 1), CString("Num"));
  EXPECT_EQ(Access::CachedXAxis(numberedBuilder), nullptr);
}

TEST_F(ProjectDataBuilderTest, TheJoinedTableIsTransformedThenScaled) {
  Selection selection = ScoreSelection(Selection::AxisX);
  selection.AddSeries(ModelSeries("t", plsNumber, 1), true);
  TransformationData t;
  t.SetTransformationType(TransformationData::AutoCorrelation);
  // A lag range already set stays when the build hands the columns back.
  t.SetMaxLags(15);
  // Lags start at 0, so 4 lags give five columns, 0 to 4, in place of the observations.
  t.SetNumLags(4);
  selection.SetTransformationData(t);
  selection.SetScaleType(Selection::Scale01);
  const Builder builder(&selection);
  const Table table = builder.Build();
  ASSERT_NE(table, nullptr);
  // The numbering X axis becomes the lag axis, which scaling leaves alone.
  const std::string M = "M" + std::to_string(plsNumber);
  EXPECT_EQ(projecttest::TableRowLabels(*table), (std::vector<std::string>{"Lag", "AutoCorrelation(" + M + ".t[1])"}));
  EXPECT_EQ(Row(*table, 1), (std::vector<float>{0, 1, 2, 3, 4}));
  float low = 0.0f, high = 0.0f;
  // Row 2 holds the autocorrelations. That they span exactly 0 to 1 shows scaling came last: a row
  // scaled first and then transformed would not in general end with 0 as its minimum.
  table->GetMatrix()[2].GetMinMax(low, high);
  EXPECT_NEAR(low, 0.0f, 1e-6);
  EXPECT_NEAR(high, 1.0f, 1e-6);
  // The columns built without values have to go through the transformation too, or they would
  // still be the observations and not the lags.
  EXPECT_TRUE(builder.BuildColumnIDs().HasSameColumnsInOrder(table->GetColumnIDs()));
}

TEST_F(ProjectDataBuilderTest, APlotLeavesTheConstantTermOutAndAListKeepsIt) {
  const Data coefficients = ModelSeries("CoeffCS", plsNumber, 2, ProjectVector::ObservationsAndLoadings);
  const Table all = Fetch(coefficients, ProjectVector::ObservationsAndLoadings);
  ASSERT_NE(all, nullptr);
  const ColumnTerm* first = all->GetColumnTerm(1);
  ASSERT_NE(first, nullptr);
  // Column 1 must be the constant term here, otherwise the column count and the flag checked below
  // would say nothing about it.
  ASSERT_EQ(first->GetMotherVariable(1), project->GetVariables()->GetConstantInfoID());

  for (const bool list : {false, true}) {
    SCOPED_TRACE(list ? "list" : "plot");
    // A new selection for each pass, because building a plot changes the chosen columns of the
    // selection it is given.
    Selection selection(project.Get(), Selection::Normal, ProjectVector::ObservationsAndLoadings, -1,
                        ProjectVector::Observed);
    selection.AddSeries(coefficients, true);
    Builder builder(&selection);
    // Has to be set before Build, which is where the constant term is dropped or kept.
    builder.SetIsList(list);
    const Table table = builder.Build();
    ASSERT_NE(table, nullptr);
    const int kept = list ? all->SizeColumns() : all->SizeColumns() - 1;
    ASSERT_EQ(table->SizeColumns(), kept);
    // The choice is written back to the selection: after a plot the first flag is false and one
    // column fewer is chosen, after a list the flag is still true.
    EXPECT_EQ(selection.GetSelectObjects()[1], list);
    EXPECT_EQ(selection.NumSelectObjects(), kept);
    // The X terms themselves stay chosen.
    EXPECT_EQ(table->GetData(1, table->SizeColumns()), all->GetData(1, all->SizeColumns()));
  }
}

// ---------------------------------------------------------------- scaling

// A table over columns c1..c5 named r1, r2, ...
Table Rows(const std::vector<std::vector<float>>& rows) {
  std::vector<CString> names, columns;
  for (std::size_t r = 1; r <= rows.size(); ++r) names.emplace_back(("r" + std::to_string(r)).c_str());
  const int n = static_cast<int>(rows.front().size());
  for (int j = 1; j <= n; ++j) columns.emplace_back(("c" + std::to_string(j)).c_str());
  NCDataMatrix<float> values(static_cast<int>(rows.size()), n, 0.0f);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int j = 0; j < n; ++j) values(static_cast<int>(r) + 1, j + 1, rows[r][static_cast<std::size_t>(j)]);
  return std::make_unique<ProjectData>(RowIDs(NCStringVector(names), nullptr, nullptr),
                                       ColumnIDs(NCStringVector(columns), "Items", nullptr, ColumnIDs::StringSource, 1),
                                       values);
}

// A wrong row count ends the helper before expected is indexed, but the calling test goes on. The
// column count comes from the table, so each expected row needs at least that many values.
void ExpectRowsNear(const ProjectData& table, const std::vector<std::vector<float>>& expected) {
  ASSERT_EQ(table.SizeRows(), static_cast<int>(expected.size()));
  for (int r = 1; r <= table.SizeRows(); ++r)
    for (int j = 1; j <= table.SizeColumns(); ++j)
      EXPECT_NEAR(table.GetData(r, j), expected[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(j - 1)],
                  1e-6)
          << "row " << r << " column " << j;
}

// A series that needs neither model nor project, which lets the scaling tests run without the
// fitted fixture. Its scaling and offset are left at their defaults.
Data DataSetVariable() {
  Data data;
  data.SetProjectVector(Prototype("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, nullptr));
  EXPECT_NE(data.GetProjectVector(), nullptr);
  data.SetDataSet(1);
  return data;
}

// A row maps by (x - min) / (max - min): in {2, 3, 4, 5, 6} the 3 becomes 1/4 = .25, and for minus
// one to one 2 * .25 - 1 = -.5. A constant row has no range to divide by, so 5 becomes 1 and 0
// stays 0 under both scale types.
TEST(ProjectDataBuilderScalingTest, RowsMapOntoTheRangeExceptAxisRows) {
  // Entries with this value stay as they are and do not count towards a row's minimum or maximum.
  // In {1, M, 3, M, 5} the range is 1 to 5, so 3 becomes .5; with -99 counted as the minimum it
  // would come out near .98.
  const float M = -99.0f;
  const std::vector<std::vector<float>> rows = {
      {2, 3, 4, 5, 6}, {-4, -3, -2, -1, 0}, {5, 5, 5, 5, 5}, {0, 0, 0, 0, 0}, {M, M, M, M, M}, {1, M, 3, M, 5}};
  struct Case {
    const char* what;
    Selection::Mode mode;
    Selection::ScaleType scale;
    // Puts a numbering vector on the Y axis. That is row 2 when an X axis comes before it and row
    // 1 when it stands alone, and the row must come through unscaled.
    bool numberingY;
    std::vector<std::vector<float>> expected;
  };
  const std::vector<Case> cases = {
      {"zero to one", Selection::Normal, Selection::Scale01, false,
       {{0, .25f, .5f, .75f, 1}, {0, .25f, .5f, .75f, 1}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {M, M, M, M, M},
        {0, M, .5f, M, 1}}},
      {"minus one to one", Selection::Normal, Selection::ScaleMinus11, false,
       {{-1, -.5f, 0, .5f, 1}, {-1, -.5f, 0, .5f, 1}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {M, M, M, M, M},
        {-1, M, 0, M, 1}}},
      {"the X axis row stays", Selection::AxisX, Selection::Scale01, false,
       {rows[0], {0, .25f, .5f, .75f, 1}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {M, M, M, M, M}, {0, M, .5f, M, 1}}},
      {"a numbering Y axis after the X axis stays", Selection::AxisXY, Selection::Scale01, true,
       {rows[0], rows[1], {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {M, M, M, M, M}, {0, M, .5f, M, 1}}},
      {"a Y axis alone is row 1", Selection::AxisY, Selection::Scale01, true,
       {rows[0], {0, .25f, .5f, .75f, 1}, {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {M, M, M, M, M}, {0, M, .5f, M, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Selection selection(nullptr, c.mode, ProjectVector::None, -1, ProjectVector::Observed);
    selection.SetScaleType(c.scale);
    if (c.numberingY) {
      Data numbering;
      numbering.SetProjectVector(ProjectVectorHandler::Instance()->GetNumVector(1));
      selection.SetYAxis(numbering);
    }
    // Scale changes the table in place, so each case starts from a new one.
    const Table table = Rows(rows);
    Access::Scale(table.get(), &selection);
    ExpectRowsNear(*table, c.expected);
  }
}

// Factors apply as value * scaling + offset: with 2 and -3 the 1 becomes -1 and the 5 becomes 7,
// whereas adding the offset first would turn the 1 into -4. The X axis is not exempt here as it is
// under a scale type: its own factor of 10 is applied to row 1.
TEST(ProjectDataBuilderScalingTest, WithoutAScaleTypeEachRowTakesItsSeriesFactors) {
  Selection selection(nullptr, Selection::AxisX, ProjectVector::None, -1, ProjectVector::Observed);
  Data axis = DataSetVariable();
  axis.scaling = 10.0;
  selection.SetXAxis(axis);
  Data scaled = DataSetVariable();
  scaled.scaling = 2.0;
  scaled.offset = -3.0;
  ASSERT_TRUE(selection.AddSeries(scaled, true));
  ASSERT_TRUE(selection.AddSeries(DataSetVariable(), true));
  // Row 1 the X axis, rows 2 and 3 the series, row 4 beyond them.
  const Table table = Rows({{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}});
  Access::Scale(table.get(), &selection);
  ExpectRowsNear(*table, {{10, 20, 30, 40, 50}, {-1, 1, 3, 5, 7}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}});
  // The factors are also recorded on the table under the table's row number, which is 2 for the
  // first series because the X axis takes row 1.
  EXPECT_FLOAT_EQ(table->GetScaling(2), 2.0f);
  EXPECT_FLOAT_EQ(table->GetOffset(2), -3.0f);

  // Factors of 1 and offsets of 0 leave the table as it was.
  Selection plain(nullptr, Selection::Normal, ProjectVector::None, -1, ProjectVector::Observed);
  ASSERT_TRUE(plain.AddSeries(DataSetVariable(), true));
  const Table untouched = Rows({{1, 2, 3, 4, 5}});
  Access::Scale(untouched.get(), &plain);
  // Neutral factors must not even mark the table as adjusted, which equal values alone would not
  // reveal.
  EXPECT_FALSE(untouched->IsAdjusted());
}

// An axis row put over subgroups keeps what each subgroup stands for, so
// that a subgroup picked in the plot still maps back to its observations.
TEST(ProjectDataBuilderAxisRowTest, SubgroupsUnderAnAxisRowKeepTheirColumns) {
  const Table table = Rows({{1, 2, 3, 4, 5, 6, 7}, {2, 4, 6, 8, 10, 12, 14}});
  TransformationData t;
  t.SetTransformationType(TransformationData::EWMA);
  t.SetSampleSize(3);
  // A null selection is enough, since the table, the transformation and the axis choice are passed
  // to Transform directly.
  const Builder builder(nullptr);
  for (const bool axis : {false, true}) {
    SCOPED_TRACE(axis);
    // The result is a table of its own and the source stays with the test, which hands the same
    // source to both passes.
    const Table ewma = Access::Transform(builder, axis, table.get(), t, false);
    ASSERT_NE(ewma, nullptr);
    EXPECT_EQ(ewma->SizeColumns(), 2);
    ASSERT_NE(ewma->GetOriginalColumnGroups(), nullptr);
    EXPECT_EQ(*ewma->GetOriginalColumnGroups(), (ProjectData::ColumnGroups{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(ewma->GetOriginalColumnIDs().Size(), 7);
  }
}

}  // namespace projectdatabuildertest
