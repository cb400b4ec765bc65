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
#include "project/tests/ProjectTestSupport.h"
#include "spectral/DerivateModel.h"
#include "spectral/MSCModel.h"
#include "spectral/SNVModel.h"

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

// Projects written by the test itself (the linnerud data with what a
// case needs added).
class OwnProjectPlotTitlesTest : public LinnerudProjectTest {
protected:
  void SetUp() override { ProjectFolderTest::SetUp(); }
};

// The linnerud observations with a second identifier column, "Team":
// A for observations 1-5, B for 6-10, C for 11-20.
std::unique_ptr<DatasetComponents> TeamLinnerudParts() {
  const auto plain = linnerudtest::LinnerudParts("Linnerud", 1, 20);
  std::vector<projecttest::Column> columns;
  for (const char* name : {"Chins", "Situps", "Jumps", "Weight", "Waist", "Pulse"}) columns.push_back({name, {}});
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 20; ++i) {
    ids.push_back({CString(("m" + std::to_string(i)).c_str()), CString(i <= 5 ? "A" : i <= 10 ? "B" : "C")});
    std::vector<float> row;
    for (int c = 1; c <= 6; ++c) row.push_back((*plain->data)[i][c]);
    values.push_back(row);
  }
  auto parts = projecttest::Parts("Linnerud", columns, ids, values);
  for (int k = 3; k < 6; ++k) (*parts->variables)[k]->SetVariableBlock(VariableInfo::YIncluded);
  return parts;
}

std::vector<int> PlotTitleRange(int first, int last) {
  std::vector<int> out;
  for (int i = first; i <= last; ++i) out.push_back(i);
  return out;
}

TEST_F(OwnProjectPlotTitlesTest, AContributionBetweenWholeGroupsIsNamedByTheGroups) {
  ASSERT_NO_FATAL_FAILURE(OpenWritten("teams.otp", [](NCProject& nc) {
    auto parts = TeamLinnerudParts();
    projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PLSModel), 1);
    ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(nc, 1, 2));
    nc.SetActiveModel(1, false);
  }));
  ASSERT_EQ(project.GetNumObservationIDLabels(), 2);
  using Names = std::list<CString>;
  struct Case {
    const char* what;
    int labelColumn;
    std::vector<int> first, second;
    Names from, to;
  };
  const Case cases[] = {
      {"whole teams by the label column", 2, PlotTitleRange(1, 5), PlotTitleRange(6, 10), {"A"}, {"B"}},
      {"two whole teams", 2, PlotTitleRange(1, 10), PlotTitleRange(11, 20), {"A", "B"}, {"C"}},
      {"a team less one observation", 2, PlotTitleRange(1, 4), {}, {"m1", "m2", "m3", "m4"}, {}},
      {"labelled by the primary identifier", 1, PlotTitleRange(1, 5), {7}, {"m1", "m2", "m3", "m4", "m5"}, {"m7"}},
  };
  for (const Case& c : cases) {
    OzDataSeries series(OzDataSeries::Line, nullptr);
    series.ObservationLabelChoice.Column = c.labelColumn;
    OzProjectData* r = Vector("ContScores");
    r->mIndexes1 = c.first;
    r->mIndexes2 = c.second;
    series.AddSeries(r, 0);
    series.SetXAxisSeries(0, OzProjectDataRegistry::Instance().Create("Num"));
    Names from, to;
    series.GetContributionNames(from, to);
    EXPECT_EQ(from, c.from) << c.what;
    EXPECT_EQ(to, c.to) << c.what;
  }

  OzDataSeries teams(OzDataSeries::Line, nullptr);
  teams.ObservationLabelChoice.Column = 2;
  OzProjectData* r = Vector("ContScores");
  r->mIndexes1 = PlotTitleRange(1, 5);
  r->mIndexes2 = PlotTitleRange(11, 20);
  teams.AddSeries(r, 0);
  teams.SetXAxisSeries(0, OzProjectDataRegistry::Instance().Create("Num"));
  EXPECT_EQ(std::string(teams.GetPlotTitle()), "Scores Contribution (C - A)");
  // The Y axis names the observations themselves.
  r->mComponents = {1};
  r->mType = "p";
  std::shared_ptr<ProjectData> table;
  teams.GetGroupData(table, 0, 0, false, true);
  ASSERT_TRUE(table);
  CString axis;
  teams.GetYAxisTitle(axis, {table});
  EXPECT_EQ(std::string(axis).rfind("Scores Contribution (m11, ", 0), 0u) << axis.GetString();
  EXPECT_NE(std::string(axis).find(" - m1, m2, "), std::string::npos) << axis.GetString();
}

TEST_F(OwnProjectPlotTitlesTest, TheTitleOfAFilteredProjectsPlotNamesItsFilter) {
  struct Case {
    const char* file;
    std::function<bool(NCProject&)> saveFilter;  // null: no filter
    std::string note;
  };
  const Case cases[] = {
      {"plain.otp", nullptr, ""},
      {"snv.otp",
       [](NCProject& nc) {
         SNVModel snv;
         return nc.SaveSpectralModel(&snv, NCProjectBase::SNVModelStream);
       },
       " (SNV filtered)"},
      {"msc.otp",
       [](NCProject& nc) {
         MSCModel msc;
         return nc.SaveSpectralModel(&msc, NCProjectBase::MSCModelStream);
       },
       " (MSC filtered)"},
      {"dydx.otp",
       [](NCProject& nc) {
         DerivateModel second(Derivate<float>::Quadratic, 5, 2, 1.0f);
         return nc.SaveSpectralModel(&second, NCProjectBase::DerivativeFilterStream);
       },
       " (using Second Derivatives)"},
  };
  for (const Case& c : cases) {
    if (open) project.Close();
    open = false;
    ASSERT_NO_FATAL_FAILURE(OpenWritten(c.file, [&](NCProject& nc) {
      FillLinnerud(nc);
      if (!c.saveFilter) return;
      nc.SetTransformState(1);
      ASSERT_TRUE(c.saveFilter(nc));
    }));
    OzDataSeries series(OzDataSeries::Line, nullptr);
    series.AddSeries(Vector("DModX", 1), 0);
    series.SetXAxisSeries(0, OzProjectDataRegistry::Instance().Create("Num"));
    EXPECT_EQ(std::string(series.GetPlotTitle()), "Distance to Model after 1 Component" + c.note) << c.file;
    // A title that ends in a line of data sources still ends with the note.
    series.SetPredictions({2});
    const std::string withSource = series.GetPlotTitle().GetString();
    EXPECT_EQ(withSource.substr(withSource.size() - c.note.size()), c.note) << c.file;
    // The variable averages' title stands as it is.
    OzDataSeries averages(OzDataSeries::Line, nullptr);
    averages.AddSeries(Vector("VarAvg"), 0);
    averages.SetXAxisSeries(0, OzProjectDataRegistry::Instance().Create("Num"));
    EXPECT_EQ(std::string(averages.GetPlotTitle()), "Variable Averages") << c.file;
  }
}

}  // namespace
