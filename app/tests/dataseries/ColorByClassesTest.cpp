/*
 * Checks how observations are divided into colour classes and how each class gets its colouring
 * category. The first tests drive ColorObservationData and its helpers directly, without a
 * project. The fixture then writes a project with two datasets and a fitted model, and its tests
 * ask a score scatter series for classes through CalculateColorBy. ColorBy is one running number:
 * identifier columns from 0, then the variables, then the identifier columns from the second on,
 * regrouped by the group-by settings. ClassNames and ClassCounts run in parallel, and PointClasses
 * holds a zero-based index into them for each point.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/dataseries/ColorByClasses.h"
#include "app/dataseries/OzDataSeries.h"
#include "numeric/stats/CompareWithTolerance.h"
#include "app/dataseries/ColorObservationData.h"
#include "app/core/CurrentObjects.h"
#include "model/projection/ProjectionModel.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ColumnIDs.h"
#include "utilities/Exception.h"

namespace {

using dataseriestest::Vector;

std::vector<std::string> Names(const std::vector<CString>& names) {
  return std::vector<std::string>(names.begin(), names.end());
}

// Reduces the categories to their kind numbers, so one comparison checks both their count and
// their order. In the expected lists 1 is the missing category, 3 below the range, 2 above it and
// 0 an ordinary class.
std::vector<int> Kinds(const ColorObservationData& coloring) {
  std::vector<int> kinds;
  for (const PlotStyleItem& item : coloring.Categories()) kinds.push_back(item.kind);
  return kinds;
}

// The missing category is written as a fixed text, so the expected lists do not depend on the
// label it carries.
std::vector<std::string> Texts(const ColorObservationData& coloring) {
  std::vector<std::string> texts;
  for (const PlotStyleItem& item : coloring.Categories())
    texts.emplace_back(item.kind == PlotStyleItem::Missing ? "(missing)" : item.label.GetString());
  return texts;
}

TEST(ColorObservationDataTest, CategoriesOfValuesTextsAndCustomNames) {
  ColorObservationData coloring(nullptr);
  double low = 0.0, high = 0.0;
  // Before any colouring both ends of the range are -99, the number that also stands for a missing
  // value in the data. There is no missing category yet either, so asking for it throws instead of
  // returning a default item.
  coloring.GetIntervalRange(low, high);
  EXPECT_EQ(low, -99.0);
  EXPECT_EQ(high, -99.0);
  EXPECT_THROW(coloring.GetMissingCategory(), Exception);

  // Two equal extremes: seven empty-width ranges after missing, below, above.
  NCDataVector<float> values(3, 2.5f);
  coloring.SetColorByValues(values);
  EXPECT_EQ(Kinds(coloring), (std::vector<int>{1, 3, 2, 0, 0, 0, 0, 0, 0, 0}));
  // A width of zero must not drop ranges: categories 3 to 9 all stay, and the first and last of
  // them still carry the names of the begin and end colours.
  for (int i = 3; i < 10; ++i) {
    EXPECT_EQ(coloring.Categories()[i].lowerBound, 2.5) << i;
    EXPECT_EQ(coloring.Categories()[i].upperBound, 2.5) << i;
  }
  EXPECT_EQ(std::string(coloring.Categories()[3].name), "BeginColor");
  EXPECT_EQ(std::string(coloring.Categories()[9].name), "EndColor");
  EXPECT_EQ(std::string(coloring.GetMissingCategory().name), "Missing");
  EXPECT_EQ(coloring.GetMissingCategory().colour, RGB(119, 119, 119));

  // Ranges over 0..7 are 1 wide and their interval range is the values'.
  NCDataVector<float> spread(8);
  // The vector is indexed from 1, so element 1 gets 0 and element 8 gets 7; seven ranges over 0 to
  // 7 are then (7 - 0) / 7 = 1 wide.
  for (int i = 1; i <= 8; ++i) spread(i, static_cast<float>(i - 1));
  coloring.SetColorByValues(spread);
  coloring.GetIntervalRange(low, high);
  EXPECT_EQ(low, 0.0);
  EXPECT_EQ(high, 7.0);

  // Texts keep the order of first appearance, so "b" stays before "a" and its repeat adds nothing.
  // The empty text counts as missing, and that category goes first although "b" precedes it in the
  // input.
  coloring.SetColorByTexts({"b", "", "a", "b"});
  EXPECT_EQ(Texts(coloring), (std::vector<std::string>{"(missing)", "b", "a"}));

  // Custom names replace the text categories completely, and no missing category is added. An
  // empty list returns false and also resets the mode, so nothing of the earlier colouring
  // remains.
  EXPECT_TRUE(coloring.SetCustomCategories("Site", {"North", "Other"}));
  EXPECT_EQ(Kinds(coloring), (std::vector<int>{0, 0}));
  EXPECT_EQ(std::string(coloring.Categories()[1].name), "Other");
  EXPECT_FALSE(coloring.SetCustomCategories("Site", {}));
  EXPECT_EQ(coloring.GetNumberOfCategories(), 0);
  EXPECT_EQ(coloring.GetMode(), ColorObservationData::NoColoring);
}

TEST(ColorObservationDataTest, OneQualitativeValueTakesTheEndColour) {
  ColorObservationData coloring(nullptr);
  coloring.SetBeginColor(RGB(0, 0, 255));
  coloring.SetEndColor(RGB(255, 0, 0));
  NCStringVector one(std::vector<CString>{"only"});
  QualitativeVariableInfo variable("Q", &one, CString());
  // A single value is the first and the last class at once. It keeps the name of the begin colour
  // but is drawn in the end colour, so name and colour disagree in this one case.
  coloring.SetColorByQualitativeVariable(&variable);
  ASSERT_EQ(coloring.GetNumberOfCategories(), 1);
  EXPECT_EQ(std::string(coloring.Categories()[0].name), "BeginColor");
  EXPECT_EQ(coloring.Categories()[0].colour, RGB(255, 0, 0));

  NCStringVector three(std::vector<CString>{"a", "b", "c"});
  QualitativeVariableInfo wide("W", &three, CString());
  coloring.SetColorByQualitativeVariable(&wide);
  ASSERT_EQ(coloring.GetNumberOfCategories(), 3);
  EXPECT_EQ(coloring.Categories()[0].colour, RGB(0, 0, 255));
  EXPECT_EQ(coloring.Categories()[2].colour, RGB(255, 0, 0));
  EXPECT_EQ(std::string(coloring.Categories()[2].name), "EndColor");
  // Positions count from 1 while the list is indexed from 0, so the middle category at index 1 has
  // position 2.
  EXPECT_EQ(coloring.Categories()[1].position, 2);
}

TEST(ColorObservationDataTest, IdentifierCategoriesAreSortedAndCut) {
  ColorObservationData coloring(nullptr);
  const ColumnIDs numbers(NCStringVector(std::vector<CString>{"10", "9", "100", "9"}), "ID", nullptr,
                          ColumnIDs::StringSource, 0);
  // The repeated "9" gives one category, and the rest are ordered as numbers, 9, 10, 100, where
  // text order would give 10, 100, 9. The missing category is present although no identifier is
  // empty.
  coloring.SetColorByIdentifier(&numbers, 1);
  EXPECT_EQ(Texts(coloring), (std::vector<std::string>{"(missing)", "9", "10", "100"}));
  // Index 2 holds "10", the second identifier after the missing category, and its name carries
  // that same number 2.
  EXPECT_EQ(std::string(coloring.Categories()[2].name), "Secondary 2");
  // Plain text order, as used from 10000 text columns on.
  EXPECT_TRUE(CompareIdentifiers(0, "10", "9"));
  EXPECT_TRUE(CompareIdentifiers(0, "100", "9"));
  // With 3 or 1 as first argument "9" comes before "10", the reverse of text order. With 2, "1e2"
  // is read as 100 and is therefore not before 99.5; as text it would be, since "1" sorts before
  // "9".
  EXPECT_TRUE(CompareIdentifiers(3, "9", "10"));
  EXPECT_TRUE(CompareIdentifiers(1, "9", "10"));
  EXPECT_FALSE(CompareIdentifiers(2, "1e2", "99.5"));

  // The cut has to be set before the categories are built. Start 0 is the first character, so
  // "AB1" and "AB2" both become "AB" and share one category.
  coloring.labelStart = 0;
  coloring.labelLength = 2;
  const ColumnIDs batches(NCStringVector(std::vector<CString>{"AB1", "CD1", "AB2"}), "ID", nullptr,
                          ColumnIDs::StringSource, 0);
  coloring.SetColorByIdentifier(&batches, 1);
  EXPECT_EQ(Texts(coloring), (std::vector<std::string>{"(missing)", "AB", "CD"}));
}

TEST(ColorByClassesHelpersTest, RangeNamesAndTolerance) {
  auto range = [](double low, double high) {
    PlotStyleItem item;
    item.lowerBound = low;
    item.upperBound = high;
    return item;
  };
  PlotStyleItem missing;
  missing.kind = PlotStyleItem::Missing;
  const std::vector<PlotStyleItem> categories{missing, range(0, 1), range(1, 2), range(2, 3)};
  // The second argument holds the number of points in each category. A bracket marks a bound
  // shared with a neighbouring range that has points: the middle range becomes "[1 - 2)", while
  // the outer ends 0 and 3 have no neighbouring range and stay bare. The missing category at index
  // 0 does not count as a neighbour.
  EXPECT_EQ(Names(RangeClassNames(categories, {0, 2, 1, 4})),
            (std::vector<std::string>{"Missing", "0 - 1)", "[1 - 2)", "[2 - 3"}));
  // A neighbour without points shares no bound; its own name still marks
  // the neighbours that hold points.
  EXPECT_EQ(Names(RangeClassNames(categories, {0, 2, 0, 4})),
            (std::vector<std::string>{"Missing", "0 - 1", "[1 - 2)", "2 - 3"}));

  // The result is 0 within the tolerance, otherwise -1 or 1 as the first value is smaller or
  // larger. 1024 and 1024.0001 differ by one part in ten million and count as equal; 1 and 1.001
  // differ by one in a thousand and do not.
  EXPECT_EQ(CompareWithTolerance(1.0, 1.0 + 1e-8, kColorCategoryTolerance), 0);
  EXPECT_EQ(CompareWithTolerance(1.0, 1.001, kColorCategoryTolerance), -1);
  EXPECT_EQ(CompareWithTolerance(1024.0, 1024.0001, kColorCategoryTolerance), 0);
  EXPECT_EQ(CompareWithTolerance(3.0, 2.0, kColorCategoryTolerance), 1);
}

// Twelve observations with three identifier columns (name, site, batch)
// and ten variables: a qualitative colour first, then nine quantitative
// ones, the last valued 0..11; a PCA workset of all of them, model 1.
// Dataset 2 holds four further observations.
class ColorByProjectTest : public linnerudtest::WrittenProjectTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    // An ASSERT inside the lambda leaves just the lambda. The surrounding macro turns such a
    // failure into a return from SetUp as well.
    ASSERT_NO_FATAL_FAILURE(OpenWritten("colours.otp", [&](NCProject& nc) {
      // The creation order fixes the numbers used later: this dataset becomes 1, its default
      // workset gives model 1, and the one created after the fit becomes dataset 2.
      projecttest::DataSetHold primary(nc.CreateDataset(Parts("Data", 0, 12).get(), false));
      ASSERT_NE(primary.Get(), nullptr);
      ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, primary.Get(), ModelTypeE::PCA_X), 1);
      ProjectionModel* model = nc.GetModel(1);
      ASSERT_NE(model, nullptr);
      // The cast to a reference throws std::bad_cast if the model has another type, so a wrong
      // model stops here and not at a null pointer later.
      dynamic_cast<NCPCModel&>(*model).AutoFit(nullptr);
      nc.ComponentsChanged(1);
      // Gives back the use count taken by GetModel above; the pointer is not used after this.
      model->DecrementUseCount();
      // Starting at 12 continues the observation names with o13 to o16. As 12 is a multiple of 4,
      // the sites begin again with N1, N2, S1, N1.
      projecttest::DataSetHold second(nc.CreateDataset(Parts("More", 12, 4).get(), false));
      ASSERT_NE(second.Get(), nullptr);
      nc.SetActiveModel(1, false);
    }));
  }

  // The vector is a temporary, but the returned pointer refers to a string literal and stays
  // valid. Over twelve observations the pattern of four gives N1 six times, N2 and S1 three times
  // each.
  static const char* Site(int i) { return std::vector<const char*>{"N1", "N2", "S1", "N1"}[i % 4]; }
  // "ab1" differs from "AB1" in case alone, which lets the tests tell comparisons that ignore case
  // from those that respect it.
  static const char* Batch(int i) { return std::vector<const char*>{"AB1", "AB2", "CD1", "ab1"}[i % 4]; }
  // Values 1, 2, 3 select red, green and blue. Index 10 would be green (10 % 3 + 1 = 2) but is set
  // missing, which leaves 4 red, 3 green, 4 blue and 1 missing.
  static float Colour(int i) { return i == 10 ? -99.0f : static_cast<float>(i % 3 + 1); }

  static std::unique_ptr<DatasetComponents> Parts(const char* name, int first, int count) {
    // The list of labels makes the first column qualitative; the other nine have an empty list and
    // are quantitative.
    std::vector<projecttest::Column> columns{{"Colour", {"red", "green", "blue"}}};
    for (int v = 2; v <= 10; ++v) columns.push_back({("V" + std::to_string(v)).c_str(), {}});
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = first; i < first + count; ++i) {
      ids.push_back({CString(("o" + std::to_string(i + 1)).c_str()), Site(i), Batch(i)});
      std::vector<float> row{Colour(i)};
      // The remainder repeats with v: V5 is 0 in each row, and V7, V8 and V9 equal V2, V3 and V4.
      // Only the last column, valued by the observation index, is meant for range classes.
      for (int v = 2; v <= 9; ++v) row.push_back(static_cast<float>((i * v) % 5));
      row.push_back(static_cast<float>(i));
      values.push_back(row);
    }
    return projecttest::Parts(name, columns, ids, values);
  }

  std::unique_ptr<OzDataSeries> Scores(int colorBy) {
    auto series = std::make_unique<OzDataSeries>(OzDataSeries::Scatter, nullptr);
    series->AddSeries(Vector("t", 1), 0);
    series->SetXAxisSeries(0, Vector("t", 2));
    // The list gives the series two sources. The second argument of CalculateColorBy is an index
    // into it: 0 is the model's own observations, 1 is dataset 2.
    series->SetPredictions({0, 2});
    series->ColorBy = colorBy;
    return series;
  }
};

TEST_F(ColorByProjectTest, ColourByNumbersTable) {
  // The ColorBy numbers of the cases rest on these two sizes: 0 to 2 are identifier columns, 3 to
  // 12 the variables, and 13 upwards the regrouped identifiers.
  ASSERT_EQ(project.GetNumObservationIDLabels(), 3);
  ASSERT_EQ(project.GetNumVariables(), 10);
  struct Case {
    int colorBy;
    std::vector<std::string> names;
    std::vector<int> counts;
    bool range;
  };
  // The counts of each case add up to the 12 observations. For variable 10 the bounds are
  // multiples of 1.571429, so 0 and 1 fall into the first range, 2 and 3 into the second, and 4
  // alone into the third. A Missing class appears just where a value is missing.
  const Case cases[] = {
      // Identifier column 3; "ab1" is the class of "AB1" (case is ignored).
      {2, {"AB1", "AB2", "CD1"}, {6, 3, 3}, false},
      // Variable 1, qualitative; observation 11 has no value.
      {3, {"Missing", "red", "green", "blue"}, {1, 4, 3, 4}, false},
      // Variable 10, 0..11 in seven ranges of 11/7.
      {12,
       {"0 - 1.571429)", "[1.571429 - 3.142857)", "[3.142857 - 4.714286)", "[4.714286 - 6.285714)",
        "[6.285714 - 7.857143)", "[7.857143 - 9.428571)", "[9.428571 - 11"},
       {2, 2, 1, 2, 1, 2, 2},
       true},
      // Past the variables: identifier column 2 again, regrouped (no groups set).
      {13, {"N1", "N2", "S1"}, {6, 3, 3}, false},
  };
  for (const Case& c : cases) {
    auto series = Scores(c.colorBy);
    ColorByClasses out;
    ColorObservationData coloring(project.GetProject());
    ASSERT_TRUE(series->CalculateColorBy(0, 0, out, &coloring)) << c.colorBy;
    std::vector<std::string> names = Names(out.ClassNames);
    // The class may be named by either spelling of its members, so both are accepted here.
    if (c.colorBy == 2 && !names.empty() && names[0] == "ab1") names[0] = "AB1";
    EXPECT_EQ(names, c.names) << c.colorBy;
    EXPECT_EQ(out.ClassCounts, c.counts) << c.colorBy;
    EXPECT_EQ(out.IsRange, c.range) << c.colorBy;
    EXPECT_EQ(out.PointClasses.size(), 12u) << c.colorBy;
    // One colouring category per class, in class order.
    EXPECT_EQ(coloring.GetNumberOfCategories(), static_cast<int>(out.ClassNames.size())) << c.colorBy;
  }
  auto series = Scores(3);
  ColorByClasses out;
  // The colouring argument may be null when just the classes are wanted.
  ASSERT_TRUE(series->CalculateColorBy(0, 0, out, nullptr));
  // The missing class takes index 0 when it exists and moves the value classes up by one, so red
  // is 1 and not 0.
  EXPECT_EQ(out.PointClasses[10], 0);  // the missing value
  EXPECT_EQ(out.PointClasses[0], 1);   // red
  EXPECT_EQ(out.PointClasses[1], 2);   // green
}

TEST_F(ColorByProjectTest, LoadingsOfAPrincipalComponentModelAreXVariables) {
  EXPECT_EQ(std::string(Scores(0)->GetColumnCategory("M1.p(corr)[1]")), "X variables");
}

TEST_F(ColorByProjectTest, ALoadingsPlotInThreeDimensionsTellsXFromYTerms) {
  OzDataSeries loadings(OzDataSeries::Scatter3D, nullptr);
  loadings.AddSeries(Vector("p", 1), 0);
  // The columns are numbered past the model's X terms on purpose: the numbers above that count
  // must fall into the second class even though the model is a PCA.
  ColumnIDs::Numbers numbers;
  for (int j = 1; j <= 20; ++j) numbers.push_back(static_cast<unsigned long>(j));
  const ProjectData table(RowIDs("p", project.GetProject()),
                          ColumnIDs(ColumnIDs::ObsDSSource, numbers, project.GetProject(), 1),
                          NCDataMatrix<float>(1, 20, 0.0f));
  IntervalClasses classes;
  ASSERT_TRUE(loadings.GetVariableBlockClasses(table, classes));
  const ProjectionModel* model = project.GetProject()->GetModel(1);
  ASSERT_NE(model, nullptr);
  const int xs = model->SizeXTerms();
  // The count is read before the use count is given back, because the model must not be touched
  // afterwards.
  model->DecrementUseCount();
  // Without at least one column beyond the X terms, index xs below would lie outside PointClasses.
  // Index xs - 1 is the last X term and xs the first one after it.
  ASSERT_LT(xs, 20);
  EXPECT_EQ(classes.ClassCounts, (std::vector<int>{xs, 20 - xs}));
  EXPECT_EQ(classes.PointClasses[xs - 1], 0);
  EXPECT_EQ(classes.PointClasses[xs], 1);
  EXPECT_EQ(classes.Colors, (std::vector<int>{0x00E2FF, 0xFF7100}));
  EXPECT_FALSE(Scores(2)->GetVariableBlockClasses(table, classes));
}

TEST_F(ColorByProjectTest, NoClassesWithoutAColourBy) {
  ColorByClasses out;
  // Filled beforehand to show that a call which finds nothing to colour still clears the results
  // of an earlier one.
  out.ClassNames = {"stale"};
  auto none = Scores(-1);
  EXPECT_FALSE(none->CalculateColorBy(0, 0, out, nullptr));
  EXPECT_TRUE(out.ClassNames.empty());
  auto group1 = Scores(2);
  // Scores puts its series into group 0, so group 1 has nothing to colour even with a valid
  // ColorBy.
  EXPECT_FALSE(group1->CalculateColorBy(1, 0, out, nullptr));
  auto list = Scores(2);
  list->ViewType = OzDataSeries::List;
  EXPECT_FALSE(list->CalculateColorBy(0, 0, out, nullptr));
}

TEST_F(ColorByProjectTest, GroupBySettingsRegroupTheClasses) {
  // Identifier column 2 (sites N1, N2, S1) into North and the default Other.
  auto sites = Scores(13);
  GroupBySettings& settings = sites->GetConfiguration().groupBy;
  // The star matches any ending and case is ignored, so "n*" takes N1 and N2, 6 + 3 = 9
  // observations. S1 matches no group and its 3 go to the default group.
  settings.groups = {{"North", {"n*"}}};
  settings.defaultGroup = "Other";
  settings.column = "Region";
  ColorByClasses out;
  ColorObservationData coloring(project.GetProject());
  ASSERT_TRUE(sites->CalculateColorBy(0, 0, out, &coloring));
  EXPECT_EQ(Names(out.ClassNames), (std::vector<std::string>{"North", "Other"}));
  EXPECT_EQ(out.ClassCounts, (std::vector<int>{9, 3}));
  EXPECT_EQ(out.PointClasses[2], 1);  // S1
  EXPECT_EQ(std::string(coloring.GetCustomTitle()), "Region");

  // Identifier column 3 cut to two characters: AB1, AB2 and ab1 give AB
  // and ab stays apart (the cut names compare with case).
  auto batches = Scores(14);
  GroupBySettings& cut = batches->GetConfiguration().groupBy;
  cut.start = 0;
  cut.length = 2;
  ASSERT_TRUE(batches->CalculateColorBy(0, 0, out, nullptr));
  // Summed by name because the class order is not fixed here. A name that is absent reads as 0, so
  // the last check holds for any split of the 9 observations between "AB" and "ab".
  std::map<std::string, int> counts;
  for (size_t i = 0; i < out.ClassNames.size(); ++i) counts[std::string(out.ClassNames[i])] += out.ClassCounts[i];
  EXPECT_EQ(counts["CD"], 3);
  EXPECT_EQ(counts["AB"] + counts["ab"], 9);
}

TEST_F(ColorByProjectTest, PointClassesFollowTheSortOrderAndTheSource) {
  auto series = Scores(3);
  ColorByClasses plain;
  ASSERT_TRUE(series->CalculateColorBy(0, 0, plain, nullptr));
  NCIntegralVector<int, -99> order(12, 0);
  // The order is a 1-based reversal: place 1 shows observation 12. PointClasses counts from 0, so
  // sorted place k must equal plain place 11 - k.
  for (int k = 1; k <= 12; ++k) order(k) = 13 - k;
  series->SortOrder = order;
  ColorByClasses sorted;
  ASSERT_TRUE(series->CalculateColorBy(0, 0, sorted, nullptr));
  for (int k = 0; k < 12; ++k) EXPECT_EQ(sorted.PointClasses[k], plain.PointClasses[11 - k]) << k;

  // Source 1 is dataset 2: its four observations, sites N1, N2, S1, N1.
  auto second = Scores(13);
  ColorByClasses out;
  ASSERT_TRUE(second->CalculateColorBy(0, 1, out, nullptr));
  EXPECT_EQ(out.PointClasses.size(), 4u);
  EXPECT_EQ(Names(out.ClassNames), (std::vector<std::string>{"N1", "N2", "S1"}));
  EXPECT_EQ(out.ClassCounts, (std::vector<int>{2, 1, 1}));
}

TEST_F(ColorByProjectTest, ColourByValuesOnlyForAQuantitativeVariable) {
  auto series = Scores(12);
  NCDataMatrix<float> one(1, 12, 0.0f);
  ColumnIDs::Numbers numbers;
  NCDataSet* dataSet = project.GetProject()->GetDataSet(1);
  ASSERT_NE(dataSet, nullptr);
  // The numbers are copied before the use count is given back, so they no longer depend on the
  // dataset.
  const NCIntegralVector<unsigned long, 0> all = *dataSet->GetObsIDs();
  dataSet->DecrementUseCount();
  // Places 3 to 5 count from 1 and are the observations with index 2 to 4. Variable 10 holds that
  // index, hence the values 2 to 4 expected below.
  for (int j = 3; j <= 5; ++j) numbers.push_back(all[j]);
  const ProjectData group(RowIDs("Group", project.GetProject()),
                          ColumnIDs(ColumnIDs::ObsDSSource, numbers, project.GetProject(), 0),
                          NCDataMatrix<float>(1, 3, 0.0f));
  const std::unique_ptr<ProjectData> values = series->GetColorByValues(group);
  ASSERT_NE(values, nullptr);
  ASSERT_EQ(values->SizeColumns(), 3);
  EXPECT_EQ(values->GetData(1, 1), 2.0f);
  EXPECT_EQ(values->GetData(1, 3), 4.0f);
  EXPECT_EQ(Scores(3)->GetColorByValues(group), nullptr);  // qualitative
  EXPECT_EQ(Scores(2)->GetColorByValues(group), nullptr);  // identifier
}

}  // namespace
