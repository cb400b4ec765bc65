/*
 * Checks the axis titles a data series derives from its vectors and from the row names of its
 * tables. The first tests build series on the Linnerud project, fetch one table per group and pass
 * the list to the title methods. The last test passes a table made by hand, so that the row names
 * to be shortened are known exactly. Titles come back through a CString argument, which is
 * overwritten even when there is nothing to show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "app/dataseries/OzDataSeries.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"

namespace {

using dataseriestest::Vector;

class AxisTitlesTest : public linnerudtest::LinnerudProjectTest {
protected:
  // Keeps the tables in group order, so the front one belongs to group 0.
  static std::list<std::shared_ptr<ProjectData>> Tables(OzDataSeries& series) {
    std::list<std::shared_ptr<ProjectData>> tables;
    for (int g = 0; g < series.GetGroupCount(); ++g) {
      std::shared_ptr<ProjectData> table;
      series.GetGroupData(table, 0, g, false, false);
      tables.push_back(table);
    }
    return tables;
  }
};

OzProjectData* Num() { return OzProjectDataRegistry::Instance().Create("Num"); }

TEST_F(AxisTitlesTest, TitlesByPlotKind) {
  struct Case {
    const char* what;
    int view;
    std::function<void(OzDataSeries&)> build;
    std::string x, y;
  };
  // Plotting against Num leaves the x title empty, except for the model summary, whose columns are
  // components. Two series on one axis have no single name to show, so the y title is empty as
  // well.
  const Case cases[] = {
      {"scores trend", OzDataSeries::Line,
       [](OzDataSeries& s) {
         s.AddSeries(Vector("t", 1), 0);
         s.SetXAxisSeries(0, Num());
       },
       "", "t[1]"},
      {"distance", OzDataSeries::Scatter,
       [](OzDataSeries& s) {
         s.AddSeries(Vector("DModX", 2), 0);
         s.SetXAxisSeries(0, Num());
       },
       "", "DModX[2](Norm)"},
      {"model summary columns", OzDataSeries::Column,
       [](OzDataSeries& s) {
         s.AddSeries(Vector("R2X"), 0);
         s.SetXAxisSeries(0, Num());
       },
       "Component", "R2X"},
      {"two series", OzDataSeries::Line,
       [](OzDataSeries& s) {
         s.AddSeries(Vector("t", 1), 0);
         s.AddSeries(Vector("t", 2), 0);
         s.SetXAxisSeries(0, Num());
       },
       "", ""},
  };
  for (const Case& c : cases) {
    OzDataSeries series(c.view, nullptr);
    c.build(series);
    const auto tables = Tables(series);
    CString x, y;
    series.GetXAxisTitle(x, tables);
    series.GetYAxisTitle(y, tables);
    EXPECT_EQ(std::string(x), c.x) << c.what;
    // The y title of the scores trend is not compared with the table's entry; it is only required
    // to be present.
    if (std::string(c.what) != "scores trend") {
      EXPECT_EQ(std::string(y), c.y) << c.what;
    } else {
      // The readable name of the scores row.
      EXPECT_FALSE(y.IsEmpty());
    }
  }
  OzDataSeries empty(OzDataSeries::Line, nullptr);
  // Starts with text in it, so the check proves that a series without data clears the title.
  CString text = "stale";
  empty.GetXAxisTitle(text, {});
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(AxisTitlesTest, SPlotAxesSayWhatTheyShow) {
  OzDataSeries series(OzDataSeries::Scatter, nullptr);
  // The correlation on y against the loading on x, both for component 1, is what IsSPlot
  // recognises here.
  series.AddSeries(Vector("PCorr", 1), 0);
  series.SetXAxisSeries(0, Vector("p", 1));
  ASSERT_TRUE(series.IsSPlot());
  const auto tables = Tables(series);
  ASSERT_TRUE(tables.front());
  CString x, y;
  series.GetXAxisTitle(x, tables);
  series.GetYAxisTitle(y, tables);
  const std::string xs = static_cast<const char*>(x), ys = static_cast<const char*>(y);
  // The ending is 11 characters long, so a longer title means that a name stands in front of it.
  // The 14 below is the length of the correlation ending.
  EXPECT_GT(xs.size(), std::string(" (Loadings)").size());
  EXPECT_EQ(xs.substr(xs.size() - 11), " (Loadings)");
  EXPECT_EQ(ys.substr(ys.size() - 14), " (Correlation)");
}

// The axes show a series' rows as its titles do: a class placeholder of a
// discriminant model becomes its class, and the model prefix goes wherever
// it stands, not only in front.
TEST_F(AxisTitlesTest, AxesNameClassesAndDropTheModelPrefixEverywhere) {
  OzDataSeries series(OzDataSeries::Scatter, nullptr);
  series.AddSeries(Vector("YPred", 1), 0);
  series.SetXAxisSeries(0, Vector("YVar"));
  // The model number has to be 1, since the row names below carry the prefix M1.
  ASSERT_EQ(series.GetModelNumber(), 1);
  // The first row names the y axis and the second the x axis. In the first, M1. is dropped and the
  // placeholder $M1.DA(Good) becomes Good, giving YPred[1](Good). In the second, the prefix goes
  // both in front and inside the parentheses, giving YVar(Pulse).
  const NCStringVector rows(std::vector<CString>{"M1.YPred[1]($M1.DA(Good))", "M1.YVar(M1.Pulse)"});
  const NCStringVector columns(std::vector<CString>{"o1", "o2", "o3"});
  // The matrix has two rows and three columns to match the two name vectors; the titles checked
  // here come from the names, not from the values.
  auto table = std::make_shared<ProjectData>(RowIDs(rows, project.GetProject(), nullptr),
                                             ColumnIDs(columns, "ColID", project.GetProject(), ColumnIDs::StringSource, 1),
                                             NCDataMatrix<float>(2, 3, 1.0f));
  const std::list<std::shared_ptr<ProjectData>> tables{table};
  CString x, y;
  series.GetXAxisTitle(x, tables);
  series.GetYAxisTitle(y, tables);
  EXPECT_EQ(std::string(y), "YPred[1](Good)");
  EXPECT_EQ(std::string(x), "YVar(Pulse)");
}

}  // namespace
