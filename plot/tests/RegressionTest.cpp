// The regression line of a 2D plot: the pooled fit against
// scipy.stats.linregress (tests/reference/make_regression_reference.py), the
// label texts, the fits that have no line or no R2, and the line and label
// on the plot.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/Regression.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotTestSupport.h"

namespace {

// Adds filling to the plot window fixture, so that the same pairs can be given to the plot as one
// series or as several.
class RegressionPlot : public plottest::PlotWindow {
protected:
  // Pairs split into consecutive runs, one per series, each set with its own x.
  void Fill(const std::vector<float>& x, const std::vector<float>& y, int series) {
    Plot2D& plot = *m_plot;
    plot.SetUpdatePlot(false, false);
    plot.SetValuesAsVector(1);
    plot.SetNumSeries(series);
    const size_t n = x.size();
    for (int s = 0; s < series; ++s) {
      // Integer division cuts the pairs into runs without gap or overlap: 10 pairs in 3 series
      // give 0 to 3, 3 to 6 and 6 to 10, the end not included.
      const size_t from = n * s / series, to = n * (s + 1) / series;
      plot.SetNumRows(s + 1, static_cast<int>(to - from));
      for (size_t i = from; i < to; ++i) {
        // Rows start again at 1 in each series, hence the subtraction of the run's start.
        plot.SetXVal(s + 1, static_cast<int>(i - from + 1), x[i]);
        plot.SetYVal(s + 1, static_cast<int>(i - from + 1), y[i]);
      }
    }
    plot.SetUpdatePlot(true, true);
  }
};

// The reference file holds the label as one word, with its line break written as a backslash and
// an n. Just the first is replaced, which is enough for a label of two lines.
std::string Unescape(std::string text) {
  const auto at = text.find("\\n");
  if (at != std::string::npos) text.replace(at, 2, "\n");
  return text;
}

}  // namespace

TEST_F(RegressionPlot, PooledFitAgreesWithScipy) {
  std::ifstream in(plottest::DataFile("regression_reference.txt"));
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string tag, name, bar, text;
    int series = 0, n = 0;
    // A line holds a tag, the case name, the numbers of series and pairs, the pairs themselves, a
    // separator, then slope, intercept, R2 and the label text.
    f >> tag >> name >> series >> n;
    std::vector<float> x(n), y(n);
    for (int i = 0; i < n; ++i) f >> x[i] >> y[i];
    double slope, intercept, r2;
    f >> bar >> slope >> intercept >> r2 >> text;
    SCOPED_TRACE(name);
    const RegressionFit fit = FitRegressionLine(x, y);
    ASSERT_TRUE(fit.valid);
    // The slope's tolerance is relative to its size. The intercept's has a floor of 1e-4, so that
    // a value near 0 is not held to an impossibly small difference.
    EXPECT_NEAR(fit.slope, slope, 1e-5 * std::fabs(slope));
    EXPECT_NEAR(fit.intercept, intercept, 1e-4 * std::max(1.0, std::fabs(intercept)));
    EXPECT_NEAR(fit.r2, r2, 1e-5);

    // A new plot for each case, so no series or label is left from the one before.
    m_plot = std::make_unique<Plot2D>(&m_parent, CRect(0, 0, 600, 400), 1, WS_VISIBLE);
    // The fit above saw all pairs at once, while the plot gets them split into series. Equal
    // labels show that the plot pools its series before fitting.
    Fill(x, y, series);
    EXPECT_EQ(std::string(m_plot->GetImp2D()->GetRegressionLineLabel()), Unescape(text));
    ++cases;
  }
  // Without this count a missing or empty reference file would pass with nothing compared.
  EXPECT_EQ(cases, 3);
}

TEST(Regression, LabelTextsAndFitsWithoutALineOrR2) {
  // The expected text also tells the kind of fit: two lines for a line with R2, one line for a
  // line without it, and empty for no line.
  struct Case {
    std::vector<float> x, y;
    const char* text;
  } cases[] = {
      {{1, 2, 3}, {2, 4, 6}, "y=2*x+0\nR2=1"},
      {{0, 1}, {1, 0}, "y=-1*x+1\nR2=1"},
      {{1, 2}, {1, 3}, "y=2*x-1\nR2=1"},
      {{1, 2, 3, 4}, {2, -99, 6, 8}, "y=2*x+0\nR2=1"},  // the missing pair is dropped
      {{1, 2, 3}, {5, 5, 5}, "y=0*x+5"},               // no spread of y: no R2
      {{2, 2, 2}, {1, 2, 3}, ""},                      // no spread of x: no line
      {{-99}, {1}, ""},
      {{}, {}, ""},
  };
  // In the fourth case, dropping the pair with -99 leaves (1, 2), (3, 6) and (4, 8), which lie
  // exactly on y = 2x. In the third, the slope is (3 - 1) / (2 - 1) = 2 and the intercept 1 - 2 =
  // -1, written without a plus sign.
  for (const Case& c : cases) {
    const RegressionFit fit = FitRegressionLine(c.x, c.y);
    EXPECT_EQ(std::string(RegressionLabelText(fit)), c.text);
    if (fit.valid) {
      EXPECT_TRUE(std::isfinite(fit.slope) && std::isfinite(fit.intercept));
    }
  }
}

TEST_F(RegressionPlot, LineSpansTheXRangeAndItsLabelTakesTheFreeCorner) {
  // The points lie exactly on y = x + 0.5, so the label, the R2 of 1 and the line's ends are known
  // beforehand.
  Fill({1, 2, 3, 4}, {1.5f, 2.5f, 3.5f, 4.5f}, 1);
  Plot2DImp& imp = *m_plot->GetImp2D();
  imp.SetReverseXAxis(true);
  EXPECT_FALSE(imp.HasSpecialLines());
  imp.ShowRegressionLine(true, true);
  EXPECT_TRUE(imp.IsRegressionLineVisible());
  EXPECT_TRUE(imp.HasSpecialLines()) << "the regression line's set is a special line";
  ChartLabels& labels = m_plot->GetChart()->GetChartLabels();
  Chart2DLabel label;
  ASSERT_GT(labels.FindLabel("Regression Label", &label), 0);
  // The chart's label breaks lines with a carriage return and a line feed, unlike the plain line
  // feed in the text of RegressionLabelText.
  EXPECT_EQ(label.GetText(), CString("y=1*x+0.5\r\nR2=1"));
  EXPECT_EQ(label.GetUniqueName(), CString("Regression Label"));
  EXPECT_EQ(label.Get2DImp()->GetAnchor(), 7) << "a rising line with the x axis reversed";
  float ax = 0, ay = 0;
  label.Get2DImp()->GetAttachCoord(&ax, &ay);
  // The label hangs at the lowest x and highest y, the corner that a rising line leaves free.
  // Reversing the x axis puts that corner on the other side of the screen, so the anchor has to
  // change with it.
  EXPECT_FLOAT_EQ(ax, static_cast<float>(imp.GetXMin()));
  EXPECT_FLOAT_EQ(ay, static_cast<float>(imp.GetYMax()));

  // Three elements for two points: values are stored from index 1, and element 0 is not looked at.
  std::vector<float> xs(3), ys(3);
  m_plot->GetSetValues(2, true, 1, xs.data());
  m_plot->GetSetValues(2, false, 1, ys.data());
  EXPECT_FLOAT_EQ(xs[1], static_cast<float>(imp.GetXMin()));
  EXPECT_FLOAT_EQ(xs[2], static_cast<float>(imp.GetXMax()));
  EXPECT_FLOAT_EQ(ys[1], xs[1] + 0.5f);
  EXPECT_FLOAT_EQ(ys[2], xs[2] + 0.5f);
  ChartGroup& group = m_plot->GetChart()->GetChartGroup(2);
  EXPECT_TRUE(group.GetData().IsSetDisplayed(1));
  // The plot's settings name no "Regression" style: the line is drawn all
  // the same, without symbols.
  EXPECT_TRUE(group.GetChartStyle(1).GetLine().IsVisible());

  // Reversing an axis while the line is shown moves its label at once.
  imp.SetReverseXAxis(false);
  // The label object was fetched before the axis changed, so seeing the new anchor also shows that
  // it shares its state with the chart's own label.
  EXPECT_EQ(label.Get2DImp()->GetAnchor(), 8) << "a rising line on plain axes";

  // The second argument says whether the label is to follow the first: with false the line goes
  // and the label stays, with true the label goes too.
  imp.ShowRegressionLine(false, false);
  EXPECT_FALSE(group.GetData().IsSetDisplayed(1));
  EXPECT_TRUE(label.IsVisible()) << "the label is left as it is";
  imp.ShowRegressionLine(false, true);
  EXPECT_FALSE(label.IsVisible());
}

TEST_F(RegressionPlot, NoSpreadOfXShowsNeitherLineNorLabel) {
  Fill({2, 2, 2}, {1, 2, 3}, 1);
  Plot2DImp& imp = *m_plot->GetImp2D();
  imp.ShowRegressionLine(true, true);
  EXPECT_EQ(imp.GetRegressionLineLabel(), CString());
  Chart2DLabel label;
  // The label is still found in the chart, so having no line shows as a hidden label and not as a
  // missing one.
  ASSERT_GT(m_plot->GetChart()->GetChartLabels().FindLabel("Regression Label", &label), 0);
  EXPECT_FALSE(label.IsVisible());
  EXPECT_EQ(imp.Group2SetsInUse(), 0) << "no line set without a line";
}
