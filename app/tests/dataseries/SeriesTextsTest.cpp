#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/SeriesTexts.h"
#include "app/project/OzmiraProject.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "app/core/Lingo.h"

namespace {

using dataseriestest::Vector;

TEST(DataSeriesSettingKeysTest, SectionsKeysAndDefaults) {
  std::list<SettingKeyPath> paths;
  CString text = "stale";
  GetDataSeriesSettingKeys(paths, 3, text);
  const std::list<SettingKeyPath> sources{{"Plot", "Predictions"}, {"Plot3D", "Predictions"}, {"List", "Source"}};
  EXPECT_EQ(paths, sources);
  EXPECT_TRUE(text.IsEmpty());
  GetDataSeriesSettingKeys(paths, 0, text);
  EXPECT_EQ(paths, (std::list<SettingKeyPath>{{"Plot", "VariableLabel"}, {"Plot3D", "VariableLabel"}}));
  EXPECT_EQ(std::string(text), "-1");
  GetDataSeriesSettingKeys(paths, 2, text);
  EXPECT_EQ(std::string(text), "0");
  GetDataSeriesSettingKeys(paths, 7, text);
  EXPECT_EQ(paths.back(), (SettingKeyPath{"Plot3D", "VarLabelLimitLength"}));
  GetDataSeriesSettingKeys(paths, 8, text);
  EXPECT_EQ(paths, (std::list<SettingKeyPath>{{"Plot"}, {"Plot3D"}}));
}

class SeriesTextsTest : public linnerudtest::LinnerudProjectTest {
protected:
  OzDataSeries Series(int kind) {
    OzDataSeries series(kind, nullptr);
    series.AddSeries(Vector("p", 1), 0);
    return series;
  }
};

TEST_F(SeriesTextsTest, ColumnNamesInTheUsersWords) {
  ASSERT_EQ(project.GetActiveModelNumber(), 1);
  const std::string xs = static_cast<const char*>(ExpandLingo("$(XVariable;Pl)"));
  const std::string ys = static_cast<const char*>(ExpandLingo("$(YVariable;Pl)"));
  const std::string observations = static_cast<const char*>(ExpandLingo("$(Observation;Pl)"));
  struct Case {
    int kind;
    const char* name;
    std::string display;
  };
  const Case cases[] = {
      {OzDataSeries::Column, "M1.p[2]", "Comp[2]"},
      {OzDataSeries::Column, "M1.w*[2]", "Comp[2]"},
      {OzDataSeries::Column, "M1.c[12]", "Comp[12]"},
      {OzDataSeries::Column, "M1.p[x]", xs},
      {OzDataSeries::Scatter, "M1.p[2]", xs},
      {OzDataSeries::Scatter, "M1.c[1]", ys},
      {OzDataSeries::Scatter, "M1.p(corr)[1]", xs},
      {OzDataSeries::Scatter, "M1.c(corr)[1]", ys},
      {OzDataSeries::Scatter, "M1.to(corr)[1]", observations},
      {OzDataSeries::Scatter, "xvar(Temperature)", "Temperature"},
      {OzDataSeries::Scatter, "YPred[2](Yield)", "Pred. Yield"},
      {OzDataSeries::Scatter, "M2.t[1]", "M2.t[1]"},
      {OzDataSeries::Scatter, "$M1.DA(Good) score", "Good score"},
      {OzDataSeries::Scatter, "$M1.DA2 vs $M1.DA2", "Class 2 vs Class 2"},
  };
  for (const Case& c : cases) {
    const OzDataSeries series = Series(c.kind);
    EXPECT_EQ(std::string(series.GetColumnDisplayName(c.name)), c.display) << c.name;
  }
  const OzDataSeries series = Series(OzDataSeries::Scatter);
  EXPECT_EQ(std::string(series.GetTitleText("M1.t[1]")), "t[1]");
  EXPECT_EQ(std::string(series.GetTitleText("M2.t[1]")), "M2.t[1]");
}

TEST_F(SeriesTextsTest, CategoriesFollowTheModelType) {
  const OzDataSeries series = Series(OzDataSeries::Scatter);
  // Model 1 is a PLS model: its loadings are background to the scores.
  EXPECT_EQ(std::string(series.GetColumnCategory("M1.p(corr)[1]")), "BackgroundVariables");
  EXPECT_EQ(std::string(series.GetColumnCategory("M1.c[1]")), "Y variables");
  EXPECT_EQ(std::string(series.GetColumnCategory("M1.t(corr)[1]")), "Observations");
  EXPECT_EQ(std::string(series.GetColumnCategory("M1.Pulse")), "Pulse");
  EXPECT_EQ(std::string(series.GetColumnCategory("M2.w*[1]")), "M2.w*[1]");
}

}  // namespace
