/*
 * Checks the limit lines, limit ellipses and statistics text that a series derives from its
 * vectors, the model's probability level and the configured plot limits. The tests set up a
 * series, pass GetLimitLines a small table from GroupRows and compare the keys, names and values
 * that come back. Expected values are worked out by hand, read from a reference file for the
 * ellipses, or asked of GetProjectDataMatrix for the critical limits. GetLimitLines replaces the
 * content of the list it is given, so one list can serve several calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/dataseries/LimitLines.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/project/OzmiraModel.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"

namespace {

using dataseriestest::Vector;
using linnerudtest::LinnerudProjectTest;

// One row of values as group data (the observation numbers do not matter
// to the limits).
std::unique_ptr<ProjectData> GroupRows(const std::vector<std::vector<float>>& rows) {
  // The width comes from the first row, so there must be at least one row and the others must be
  // as long. The matrix counts from 1 and the vectors from 0, hence the shifted indexes in the
  // loop.
  NCDataMatrix<float> values(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()), 0.0f);
  for (int i = 1; i <= values.SizeRows(); ++i)
    for (int j = 1; j <= values.SizeColumns(); ++j) values(i, j, rows[i - 1][j - 1]);
  ColumnIDs::Numbers numbers;
  for (int j = 1; j <= values.SizeColumns(); ++j) numbers.push_back(j);
  std::vector<CString> names;
  // The rows have different roles: the trend lines are computed from row 1, the CUSUM limits and
  // the configured standard deviation lines from row 2.
  for (int i = 1; i <= values.SizeRows(); ++i) names.push_back(i == 1 ? "Values" : "Dev from Target");
  return std::make_unique<ProjectData>(RowIDs(NCStringVector(names), nullptr, nullptr), ColumnIDs(ColumnIDs::ObsDSSource, numbers, nullptr, 0),
                                       values);
}

// The key identifies a line and can be shorter than its displayed name: a single critical line has
// the key "D-Crit" but the name "D-Crit(95%)".
std::vector<std::string> LineKeys(const std::list<LimitLine>& lines) {
  std::vector<std::string> keys;
  for (const LimitLine& line : lines) keys.emplace_back(line.Key);
  return keys;
}

std::vector<std::string> LineNames(const std::list<LimitLine>& lines) {
  std::vector<std::string> names;
  for (const LimitLine& line : lines) names.emplace_back(line.Name);
  return names;
}

// "TCRIT level component radius" lines of limit_lines.py.
std::map<std::pair<int, int>, double> EllipseReference() {
  std::map<std::pair<int, int>, double> out;
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/limit_lines_reference.txt");
  std::string name;
  double level = 0.0, radius = 0.0;
  int component = 0;
  // Levels are stored as whole percentages, 0.95 as 95, so that lookups do not depend on comparing
  // floating-point keys. If the file cannot be opened the map stays empty, which the size check in
  // the test reports.
  while (in >> name >> level >> component >> radius)
    out[{static_cast<int>(std::lround(level * 100)), component}] = radius;
  return out;
}

// Four significant digits, as in the statistics text: 0.123456 becomes "0.1235".
std::string Format4g(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

TEST(LimitLineTest, DefaultsAndNames) {
  const LimitLine line;
  EXPECT_EQ(line.Value, -99.0f);
  EXPECT_EQ(line.LineWidth, 1);
  EXPECT_TRUE(line.OnYAxis);
  EXPECT_EQ(line.Color, 0);
  for (const char* name : {"t", "tPS", "XVar", "XVarPS", "YVar", "YVarPS", "YPred", "YPredPS"})
    EXPECT_TRUE(IsTrendSeriesName(name)) << name;
  // The names are matched with case: "T" and "xvar" are refused although "t" and "XVar" are
  // accepted.
  for (const char* name : {"T", "p", "DModX", "xvar", ""}) EXPECT_FALSE(IsTrendSeriesName(name)) << name;
  EXPECT_FALSE(IsRawDataSeriesName("t"));
  EXPECT_TRUE(IsRawDataSeriesName("YPredPS"));
}

class LimitLinesTest : public LinnerudProjectTest {
protected:
  ProjectionModel* Model() { return project.GetActiveModel()->GetModel(); }
  void SetLevel(float level) {
    // Works on a copy of the options and sets it back whole, so the other options keep their
    // values. The level then stays in force until the next call.
    NCModelOptions options = *Model()->GetModelOptions();
    options.probabilityLevel = level;
    Model()->SetModelOptions(&options);
  }
  float DCrit(int component, float level) {
    // The level is passed explicitly, so the result does not follow the level set in the model.
    GetProjectDataMatrix matrix(project.GetProject(), nullptr, false);
    return matrix.GetDModXCrit(1, component, level, TriState::FollowOptions);
  }
};

TEST_F(LimitLinesTest, DModXLinesFollowTheModelLevel) {
  OzDataSeries series(OzDataSeries::Line, nullptr);
  series.AddSeries(Vector("DModX", 2), 0);
  const auto data = GroupRows({{1.0f, 2.0f, 3.0f}});
  struct Case {
    float level;
    std::vector<std::string> names;
    std::vector<float> levels;
  };
  // The level 0.95 brings a second line at 99%, while 0.9 gives one line. A level of -99, meaning
  // none is set, falls back to a single line at 95%.
  const Case cases[] = {{0.95f, {"D-Crit(95%)", "D-Crit(99%)"}, {0.95f, 0.99f}},
                        {0.9f, {"D-Crit(90%)"}, {0.9f}},
                        {-99.0f, {"D-Crit(95%)"}, {0.95f}}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    std::list<LimitLine> lines;
    series.GetLimitLines(lines, *data);
    EXPECT_EQ(LineNames(lines), c.names) << c.level;
    ASSERT_EQ(lines.size(), c.levels.size());
    auto level = c.levels.begin();
    for (const LimitLine& line : lines) {
      EXPECT_GT(line.Value, 0.0f);
      EXPECT_FLOAT_EQ(line.Value, DCrit(2, *level++)) << c.level;
    }
    // With one line the key drops the percentage, so it stays the same whatever the level is.
    if (c.levels.size() == 1) {
      EXPECT_EQ(lines.front().Key, CString("D-Crit"));
    }
    // The text repeats each limit as "name = value" and then adds the share of X that two
    // components leave unexplained; a cumulative R2X of 0.8 would give 0.2.
    CString text;
    series.GetStatisticsText(text, "");
    std::string expected;
    if (c.levels.size() == 2)
      expected = "D-Crit(95%) = " + Format4g(DCrit(2, 0.95f)) + "\nD-Crit(99%) = " + Format4g(DCrit(2, 0.99f));
    else
      expected = std::string(c.names[0]) + " = " + Format4g(DCrit(2, c.levels[0]));
    expected += "\n1 - R2XCum[2] = " + Format4g(1.0 - Model()->GetR2XCum(2));
    EXPECT_EQ(std::string(text), expected) << c.level;
  }
  EXPECT_TRUE(series.HasLimits());
}

TEST_F(LimitLinesTest, ScoresEllipseRadiiEqualTheFDistributionFormula) {
  const std::map<std::pair<int, int>, double> reference = EllipseReference();
  // Two levels times two components. The check also guards the lookups below, since at() throws
  // for a key that is absent.
  ASSERT_EQ(reference.size(), 4u);
  OzDataSeries series(OzDataSeries::Scatter, nullptr);
  // Component 2 is on the Y axis and component 1 on the X axis, so RadiusX belongs to component 1
  // and RadiusY to component 2.
  series.AddSeries(Vector("t", 2), 0);
  series.SetXAxisSeries(0, Vector("t", 1));
  for (int level : {95, 90}) {
    SetLevel(level / 100.0f);
    std::list<LimitEllipse> ellipses;
    series.GetEllipses(ellipses);
    ASSERT_EQ(ellipses.size(), 1u);
    const LimitEllipse& e = ellipses.front();
    EXPECT_EQ(e.Name, CString("TCrit"));
    // Dividing by the reference makes 1e-4 a relative tolerance, independent of the size of the
    // radius.
    EXPECT_NEAR(e.RadiusX / reference.at({level, 1}), 1.0, 1e-4) << level;
    EXPECT_NEAR(e.RadiusY / reference.at({level, 2}), 1.0, 1e-4) << level;
    // Scores of a centred model lie around zero.
    EXPECT_NEAR(e.CenterX, 0.0, 1e-4);
    EXPECT_NEAR(e.CenterY, 0.0, 1e-4);
    CString text;
    series.GetStatisticsText(text, "");
    // The escapes are the UTF-8 bytes of a typographic apostrophe. The following "s" is no
    // hexadecimal digit and so does not extend the last escape.
    const std::string expected = "Hotelling\xE2\x80\x99s T2 Ellipse (" + std::to_string(level) + "%) = (" +
                                 Format4g(e.RadiusX) + "; " + Format4g(e.RadiusY) + ")\nR2X[1] = " +
                                 Format4g(Model()->GetR2X(1)) + "\nR2X[2] = " + Format4g(Model()->GetR2X(2));
    EXPECT_EQ(std::string(text), expected);
  }
  EXPECT_TRUE(series.HasLimits());
  // Components above the model's count are taken as its last one.
  series.GetSeries(0, 0)->miComponent1 = 5;
  EXPECT_TRUE(series.HasLimits());
  // Component 0 names no component, so unlike 5 it is not replaced by the model's last one and the
  // series has no limits.
  series.GetSeries(0, 0)->miComponent1 = 0;
  EXPECT_FALSE(series.HasLimits());
}

TEST_F(LimitLinesTest, TrendLinesAndCUSUMLimits) {
  OzDataSeries series(OzDataSeries::Line, nullptr);
  series.AddSeries(Vector("XVar"), 0);
  series.GetSeries(0, 0)->miIndex1 = 1;
  // Mean 5, standard deviation (N-1) 2 over the non-missing values.
  const auto data = GroupRows({{3.0f, 5.0f, 7.0f, 3.0f, 7.0f, -99.0f}, {1.0f, -1.0f, 3.0f, -3.0f, 0.0f, 0.0f}});
  std::list<LimitLine> lines;
  series.GetLimitLines(lines, *data);
  EXPECT_EQ(LineKeys(lines), (std::vector<std::string>{"-3SD", "-2SD", "2SD", "3SD", "Average"}));
  // Mean 5 and standard deviation 2 give 5 - 6, 5 - 4, 5 + 4 and 5 + 6. The average comes last and
  // not in order of value.
  const std::vector<float> values{-1.0f, 1.0f, 9.0f, 11.0f, 5.0f};
  auto value = values.begin();
  for (const LimitLine& line : lines) EXPECT_NEAR(line.Value, *value++, 1e-5) << line.Key;

  EXPECT_TRUE(series.CanShowCUSUM());
  series.ShowCUSUM = true;
  series.GetLimitLines(lines, *data);
  EXPECT_EQ(LineKeys(lines), (std::vector<std::string>{"ActionLimit", "DeadBand", "DeadBand", "ActionLimit"}));
  // Row 2: sd of {1, -1, 3, -3, 0, 0} with N-1 = sqrt(20/5) = 2.
  const std::vector<float> cusum{-9.0f, -1.0f, 1.0f, 9.0f};
  value = cusum.begin();
  for (const LimitLine& line : lines) EXPECT_NEAR(line.Value, *value++, 1e-5) << line.Key;
  EXPECT_EQ(LineNames(lines).front(), "Action Limit(4.5 SD)");
  EXPECT_EQ(LineNames(lines)[1], "Dead Band(SD/2)");

  // A histogram overrules the CUSUM setting, which is still on here, and the list from the
  // previous call has to come back empty.
  series.CalculateHistogram = true;
  EXPECT_FALSE(series.CanShowCUSUM());
  series.GetLimitLines(lines, *data);
  EXPECT_TRUE(lines.empty());
}

TEST_F(LimitLinesTest, ConfiguredLinesReplaceOrPrecedeTheDefaults) {
  OzDataSeries series(OzDataSeries::Line, nullptr);
  series.AddSeries(Vector("XVar"), 0);
  series.GetSeries(0, 0)->miIndex1 = 1;
  const auto data = GroupRows({{3.0f, 5.0f, 7.0f, 3.0f, 7.0f}, {1.0f, -1.0f, 3.0f, -3.0f, 0.0f}});
  PlotLimit limit;
  // The axis names are written in another case than the vector names and still match.
  limit.xAxis = "num";
  limit.yAxis = "XVAR";
  limit.name = "Upper spec";
  limit.type = PlotLimit::Limit;
  // The value drawn is limit times multiplier, 4 * 1.5 = 6, and axis 0 places the line on the X
  // axis.
  limit.limit = 4.0f;
  limit.multiplier = 1.5f;
  limit.axis = 0;
  limit.lineWidth = 3;
  limit.color = 0x0000ff;
  PlotLimit spread = limit;
  spread.name = "Twice SD";
  spread.type = PlotLimit::StdDev;
  spread.multiplier = 2.0f;
  // Names another vector, so it does not apply to this series and the default lines appear as if
  // nothing were configured.
  PlotLimit other = limit;
  other.yAxis = "YVar";
  // A limit of this type draws no line of its own but asks for the default lines, which follow the
  // configured ones.
  PlotLimit defaults = limit;
  defaults.type = PlotLimit::Default;

  struct Case {
    std::vector<PlotLimit> limits;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {{limit}, {"Upper"}},
      {{other}, {"-3SD", "-2SD", "2SD", "3SD", "Average"}},
      {{limit, spread}, {"Upper", "Twice"}},
      {{limit, defaults}, {"Upper", "-3SD", "-2SD", "2SD", "3SD", "Average"}},
  };
  for (const Case& c : cases) {
    auto& settings = const_cast<TemplateConfiguration&>(series.GetConfiguration()).plotSettings;
    // The series is shared by the cases, so the whole list is assigned each time. The key of a
    // configured line is its name up to the first space, "Upper" for "Upper spec".
    settings.limits = c.limits;
    std::list<LimitLine> lines;
    series.GetLimitLines(lines, *data);
    EXPECT_EQ(LineKeys(lines), c.keys);
    // The case with unmatched limits starts with a default line, to which the checks below do not
    // apply.
    if (lines.empty() || lines.front().Key != CString("Upper")) continue;
    const LimitLine& first = lines.front();
    EXPECT_FLOAT_EQ(first.Value, 6.0f);
    EXPECT_FALSE(first.OnYAxis);
    EXPECT_EQ(first.LineWidth, 3);
    EXPECT_EQ(first.Color, 0xff);
    if (c.limits.size() == 2 && c.limits[1].type == PlotLimit::StdDev) {
      // Twice the sd of row 2, {1, -1, 3, -3, 0}: sqrt(20 / 4).
      EXPECT_NEAR(lines.back().Value, 2.0 * std::sqrt(5.0), 1e-5);
    }
  }
}

TEST_F(LimitLinesTest, T2RangeLinesAndLabelOfOneComponent) {
  OzDataSeries series(OzDataSeries::Line, nullptr);
  OzProjectData* t2 = Vector("T2Range", 1);
  // The two components are the ends of the range, so the limits are those for components 1 to 2
  // together.
  t2->miComponent2 = 2;
  series.AddSeries(t2, 0);
  const auto data = GroupRows({{1.0f, 2.0f}});
  std::list<LimitLine> lines;
  series.GetLimitLines(lines, *data);
  EXPECT_EQ(LineKeys(lines), (std::vector<std::string>{"T2Crit(95%)", "T2Crit(99%)"}));
  GetProjectDataMatrix matrix(project.GetProject(), nullptr, false);
  // GetT2Crit takes the risk and not the level: 0.05 stands for the 95% line and 0.01 for the 99%
  // line, unlike GetDModXCrit above.
  EXPECT_FLOAT_EQ(lines.front().Value, matrix.GetT2Crit(1, 2, 0.05f));
  EXPECT_FLOAT_EQ(lines.back().Value, matrix.GetT2Crit(1, 2, 0.01f));
  EXPECT_GT(lines.back().Value, lines.front().Value);
  CString text;
  series.GetStatisticsText(text, "");
  EXPECT_EQ(std::string(text), "T2 Crit(95%) = " + Format4g(lines.front().Value) +
                                   "\nT2 Crit(99%) = " + Format4g(lines.back().Value));
  EXPECT_TRUE(series.HasLimits());

  // The list view has no limits. The text still holds the earlier result here, so the check also
  // shows that it is cleared.
  series.ViewType = OzDataSeries::List;
  series.GetStatisticsText(text, "");
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_FALSE(series.HasLimits());
}

TEST(LimitEllipseTest, LoadingsBiPlotCircles) {
  OzDataSeries series(OzDataSeries::Scatter, nullptr);
  std::list<LimitEllipse> ellipses;
  // A series without vectors gives an empty result and no error.
  EXPECT_TRUE(series.GetEllipses(ellipses).empty());
  series.AddSeries(Vector("TCorr", 2), 0);
  series.SetXAxisSeries(0, Vector("TCorr", 1));
  series.AddSeries(Vector("PCorr", 2), 1);
  series.SetXAxisSeries(1, Vector("PCorr", 1));
  // Score and loading correlations together make the bi-plot, and the circles depend on that
  // combination.
  ASSERT_TRUE(series.IsLoadingsBiPlot());
  series.GetEllipses(ellipses);
  ASSERT_EQ(ellipses.size(), 3u);
  // The outer circle comes first and has no name, followed by the 50 and 75 percent circles. The
  // radii are constants of the plot, so they are compared exactly and no model is needed.
  const std::pair<double, const char*> expected[] = {{1.0, ""}, {0.5, "50percent"}, {0.75, "75percent"}};
  auto e = ellipses.begin();
  for (const auto& [radius, name] : expected) {
    EXPECT_EQ(e->RadiusX, radius);
    EXPECT_EQ(e->RadiusY, radius);
    EXPECT_EQ(e->CenterX, 0.0);
    EXPECT_EQ(e->Name, CString(name));
    ++e;
  }
}

}  // namespace
