#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/PlotTitles.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"

namespace {

using dataseriestest::Vector;
using linnerudtest::LinnerudProjectTest;

const std::string kApostrophe = "\xE2\x80\x99";

TEST(PlotTitleHelpersTest, SuffixesTidyAndTemplates) {
  EXPECT_EQ(std::string(GetComponentSuffix(3, 3)), "");
  EXPECT_EQ(std::string(GetComponentSuffix(1, 3)), " after 1 Component");
  EXPECT_EQ(std::string(GetComponentSuffix(2, 3)), " after 2 Components");
  EXPECT_EQ(std::string(GetClassPairSuffix(nullptr)), "");

  struct Tidy {
    const char* before;
    const char* after;
  };
  for (const Tidy& t : {Tidy{"  a   b  ", "a b"}, Tidy{"a\n\n\nb", "a\nb"}, Tidy{"x () y []", "x y"},
                        Tidy{"DModX Contribution ()", "DModX Contribution"}}) {
    CString text = t.before;
    TidyTitle(text);
    EXPECT_EQ(std::string(text), t.after) << t.before;
  }
  const std::map<std::string, CString> values{{"$(A)", "one"}, {"$(B)", ""}, {"$(C)", "$(A)"}};
  EXPECT_EQ(std::string(ExpandTitleTemplate("$(A)$if{$(B); and $(B)}$if{$(A); [$(A)]}", values)), "one [one]");
  // A value holding a placeholder is inserted as it stands.
  EXPECT_EQ(std::string(ExpandTitleTemplate("$(C)", values)), "$(A)");

  std::list<CString> out;
  EXPECT_TRUE(CountsMatch({"B1", "B1", "B2", "B2", "B3"}, {"B2", "B1", "B2", "B1"}, out));
  EXPECT_EQ(out, (std::list<CString>{"B1", "B2"}));
  EXPECT_FALSE(CountsMatch({"B1", "B1", "B2"}, {"B1", "B2"}, out));
}

class PlotTitlesTest : public LinnerudProjectTest {};

TEST_F(PlotTitlesTest, TitleTable) {
  const std::string ds1 = static_cast<const char*>(project.GetDataSetName(1, true));
  const std::string ps = static_cast<const char*>(project.GetDataSetName(2, false));
  struct Case {
    const char* what;
    std::function<void(OzDataSeries&)> build;
    std::string title;
  };
  const auto two = [](const char* name, int first, int second) {
    OzProjectData* r = Vector(name, first);
    r->miComponent2 = second;
    return r;
  };
  const Case cases[] = {
      {"t vs t",
       [](OzDataSeries& s) {
         s.AddSeries(Vector("t", 2), 0);
         s.SetXAxisSeries(0, Vector("t", 1));
       },
       "Scores Comp[1] vs. Comp[2]"},
      {"DModX last", [](OzDataSeries& s) { s.AddSeries(Vector("DModX", -1), 0); }, "Distance to Model"},
      {"DModX 1", [](OzDataSeries& s) { s.AddSeries(Vector("DModX", 1), 0); }, "Distance to Model after 1 Component"},
      {"DModX histogram",
       [](OzDataSeries& s) {
         s.AddSeries(Vector("DModX", 2), 0);
         s.CalculateHistogram = true;
       },
       "Histogram for Distance to Model"},
      {"T2Range all", [&](OzDataSeries& s) { s.AddSeries(two("T2Range", 2, 1), 0); },
       "Hotelling" + kApostrophe + "s T2 Range"},
      {"T2Range part", [&](OzDataSeries& s) { s.AddSeries(two("T2Range", 2, 2), 0); },
       "Hotelling" + kApostrophe + "s T2 Range for Components 2 to 2"},
      {"VarAvg",
       [](OzDataSeries& s) {
         s.AddSeries(Vector("VarAvg"), 0);
         s.SetPredictions({0, 2});
       },
       "Variable Averages"},
      {"data sources",
       [](OzDataSeries& s) {
         s.AddSeries(Vector("DModX", 2), 0);
         s.SetPredictions({0, 2});
       },
       "Distance to Model\nData sources: " + ds1 + " (DS1), " + ps + " (PS1)"},
      {"one data source",
       [](OzDataSeries& s) {
         s.AddSeries(Vector("DModX", 2), 0);
         s.SetPredictions({2});
       },
       "Distance to Model\nData source: " + ps},
      {"column view drops the sources",
       [](OzDataSeries& s) {
         s.AddSeries(Vector("DModX", 2), 0);
         s.ViewType = OzDataSeries::Column;
         s.SetPredictions({0, 2});
       },
       "Distance to Model"},
      {"colour-by",
       [](OzDataSeries& s) {
         s.AddSeries(Vector("t", 2), 0);
         s.SetXAxisSeries(0, Vector("t", 1));
         s.ColorBy = 1;  // one identifier column: variable 1
       },
       "Scores Comp[1] vs. Comp[2] colored by Chins"},
      {"custom header",
       [](OzDataSeries& s) {
         s.AddSeries(Vector("t", 2), 0);
         s.SetXAxisSeries(0, Vector("t", 1));
         const_cast<TemplateConfiguration&>(s.GetConfiguration()).plotSettings.headerFormat =
             "[$(PlotLongName)]  $if{$(ColorBy);by $(ColorBy)}  $if{$(DataSources);($(DataSources))} end";
       },
       "[Scores Comp[1] vs. Comp[2]] end"},
      {"observed vs predicted",
       [](OzDataSeries& s) {
         OzProjectData* y = Vector("YVar");
         y->miIndex1 = 1;
         s.AddSeries(y, 0);
         OzProjectData* x = Vector("YPred", 1);
         x->miIndex1 = 1;
         s.SetXAxisSeries(0, x);
       },
       "Observed vs. Predicted Weight after 1 Component"},
      {"coefficients",
       [](OzDataSeries& s) {
         OzProjectData* c = Vector("CoeffCS", 2);
         c->miIndex1 = 2;
         s.AddSeries(c, 0);
       },
       "Coefficients for Waist"},
      {"goodness of fit",
       [](OzDataSeries& s) {
         s.AddSeries(Vector("R2X"), 0);
         s.AddSeries(Vector("Q2Cum"), 0);
         s.SetXAxisSeries(0, OzProjectDataRegistry::Instance().Create("Num"));
       },
       "Goodness of Fit"},
  };
  for (const Case& c : cases) {
    OzDataSeries series(OzDataSeries::Line, nullptr);
    c.build(series);
    if (series.GetXAxisSeries(0) == nullptr && series.HasSeries() && series.GetSeries(0, 0)->GetName() != "t")
      series.SetXAxisSeries(0, OzProjectDataRegistry::Instance().Create("Num"));
    EXPECT_EQ(std::string(series.GetPlotTitle()), c.title) << c.what;
  }

  OzDataSeries empty(OzDataSeries::Line, nullptr);
  EXPECT_EQ(std::string(empty.GetPlotTitle()), "");
  EXPECT_EQ(std::string(empty.FinishTitle("  kept  ")), "  kept  ");
}

}  // namespace
