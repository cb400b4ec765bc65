// Cluster dividers, drop lines, smoothed curves and the special-line table
// of a 2D plot: where their chart-group-2 sets lie and what they hold.
#include <gtest/gtest.h>

#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/views/PlotMath.h"

namespace {

// The lines under test are ordinary sets of chart group 2. The tests ask Plot2DImp for the set
// numbers and then read points and line styles from that group.
class AuxPlot : public plottest::PlotWindow {
protected:
  Plot2DImp& Imp() { return *m_plot->GetImp2D(); }
  Data& Data2() { return Imp().Xrt().Group(2).GetData(); }
  // Rows get x = 1, 2, 3 and so on, and series s gets the values times s: Fill(2, {1, 2, 3}) gives
  // series 2 the values 2, 4, 6. The closing transfer hands the data on, so tests can add lines
  // straight away.
  void Fill(int series, const std::vector<double>& ys) {
    m_plot->SetNumSeries(series);
    for (int s = 1; s <= series; ++s) {
      m_plot->SetNumRows(s, static_cast<int>(ys.size()));
      for (size_t r = 0; r < ys.size(); ++r) {
        m_plot->SetXVal(s, static_cast<int>(r) + 1, static_cast<double>(r) + 1);
        m_plot->SetYVal(s, static_cast<int>(r) + 1, ys[r] * s);
      }
    }
    m_plot->TransferData();
  }
  // Styles are indexed by group-2 series while the tables hold set numbers, so the set has to be
  // translated first.
  bool LineShown(int set) { return Imp().Xrt().Group(2).GetChartStyle(Imp().Group2SeriesOf(set)).GetLine().IsVisible(); }
};

}  // namespace

TEST_F(AuxPlot, BarChartsGetDividersBetweenTheirClusters) {
  m_plot->SetType(Plot2DBar);
  Fill(1, {3, 5, 2, 4});
  m_plot->ShowClusterDividers(false);
  EXPECT_TRUE(Imp().ClusterDividerSets().empty()) << "never shown: no sets";
  m_plot->ShowClusterDividers(true);
  // A reference, so the size checked after hiding is that of the table as it is then.
  const std::vector<int>& sets = Imp().ClusterDividerSets();
  // Entry 0 is the placeholder, so real dividers start at index 1. Four clusters have three gaps
  // between them.
  ASSERT_EQ(sets.size(), 4u) << "the placeholder and three dividers";
  double low = m_plot->GetYMin(), high = m_plot->GetYMax();
  // The dividers end at the y range after AdjustRange, not at the bare axis limits, so the
  // expected ends take the same step.
  OvPlot::AdjustRange(low, high, 2);
  for (int i = 1; i <= 3; ++i) {
    const int set = sets[static_cast<size_t>(i)];
    ASSERT_EQ(Data2().GetNumPoints(set), 2);
    // Divider i stands halfway between clusters i and i + 1, at x = 1.5, 2.5 and 3.5; equal x at
    // both ends makes it vertical.
    EXPECT_FLOAT_EQ(static_cast<float>(Data2().GetX(set, 1)), static_cast<float>(i + 0.5));
    EXPECT_FLOAT_EQ(static_cast<float>(Data2().GetX(set, 2)), static_cast<float>(i + 0.5));
    EXPECT_FLOAT_EQ(static_cast<float>(Data2().GetY(set, 1)), static_cast<float>(low));
    EXPECT_FLOAT_EQ(static_cast<float>(Data2().GetY(set, 2)), static_cast<float>(high));
    EXPECT_TRUE(LineShown(set));
  }
  m_plot->ShowClusterDividers(false);
  EXPECT_EQ(Imp().ClusterDividerSets().size(), 4u) << "the sets are kept";
  EXPECT_FALSE(LineShown(sets[1]));
  EXPECT_FALSE(Imp().AreClusterDividersShown());
}

TEST_F(AuxPlot, DividersOnlyForBarCharts) {
  Fill(1, {3, 5, 2, 4});
  // The type wasn't set to bar, so the request is dropped, not remembered: no sets are made and
  // the shown flag stays false.
  m_plot->ShowClusterDividers(true);
  EXPECT_TRUE(Imp().ClusterDividerSets().empty());
  EXPECT_FALSE(Imp().AreClusterDividersShown());
}

TEST_F(AuxPlot, DropLinesOnePerPointAndReused) {
  Fill(2, {1, 2, 3});
  m_plot->ShowDropLines(true);
  const std::vector<int> sets = Imp().DropLineSets();
  ASSERT_EQ(sets.size(), 7u) << "the placeholder and six lines";
  const int inUse = Imp().Group2SetsInUse();
  // The fourth line drops to series 2's first point (1, 2).
  EXPECT_DOUBLE_EQ(Data2().GetX(sets[4], 1), 1);
  // Series 1 takes entries 1 to 3, so entry 4 is the first of series 2. Point 2 of a drop line is
  // the data point, 1 * 2 = 2, and point 1 is its lower end.
  EXPECT_DOUBLE_EQ(Data2().GetX(sets[4], 2), 1);
  EXPECT_DOUBLE_EQ(Data2().GetY(sets[4], 2), 2);
  EXPECT_LT(Data2().GetY(sets[4], 1), 1) << "from below the lowest value";
  EXPECT_TRUE(LineShown(sets[6]));
  m_plot->ShowDropLines(true);
  EXPECT_EQ(Imp().Group2SetsInUse(), inUse) << "a second call reuses the sets";
  m_plot->ShowDropLines(false);
  EXPECT_FALSE(LineShown(sets[1]));
}

TEST_F(AuxPlot, ShownDropLinesFollowTheDataAtEachTransfer) {
  Fill(1, {1, 2, 3});
  m_plot->ShowDropLines(true);
  // Entry 2 belongs to the second row of series 1, the value changed next.
  const int set = Imp().DropLineSets()[2];
  m_plot->SetYVal(1, 2, 7);
  m_plot->TransferData();
  EXPECT_DOUBLE_EQ(Data2().GetY(set, 2), 7) << "the second point's line reaches its new value";
  m_plot->ShowDropLines(false);
  // A transfer recomputes lines that are shown; it must not bring back lines that were switched
  // off.
  m_plot->SetYVal(1, 2, 4);
  m_plot->TransferData();
  EXPECT_FALSE(LineShown(set)) << "hidden lines stay hidden";
}

TEST_F(AuxPlot, DropLinesLeaveBarChartsAlone) {
  m_plot->SetType(Plot2DBar);
  Fill(1, {1, 2});
  // The reverse of the divider rule: on a bar chart the drop lines are refused, and no set is
  // taken.
  m_plot->ShowDropLines(true);
  EXPECT_TRUE(Imp().DropLineSets().empty());
  EXPECT_FALSE(Imp().AreDropLinesShown());
}

TEST_F(AuxPlot, SmoothedCurvesReplaceTheSeriesLines) {
  m_plot->SetNumSeries(2);
  const double ys[4] = {1, 3, 2, 5};
  for (int s = 1; s <= 2; ++s) {
    m_plot->SetNumRows(s, 4);
    for (int r = 1; r <= 4; ++r) {
      m_plot->SetXVal(s, r, r);
      // Series 2 gets -99 throughout, which counts as a missing value, so it has nothing to draw a
      // curve through.
      m_plot->SetYVal(s, r, s == 1 ? ys[r - 1] : -99);
    }
  }
  EXPECT_TRUE(m_plot->SetSpline(true));
  m_plot->TransferData();
  const std::vector<int>& curves = Imp().CurveSets();
  ASSERT_EQ(curves.size(), 3u);
  // Four values times six gives 24 points, and the curve starts and ends exactly on the first and
  // last data points.
  ASSERT_EQ(Data2().GetNumPoints(curves[1]), 24) << "six points per value";
  EXPECT_DOUBLE_EQ(Data2().GetX(curves[1], 1), 1);
  EXPECT_DOUBLE_EQ(Data2().GetY(curves[1], 1), 1);
  EXPECT_DOUBLE_EQ(Data2().GetX(curves[1], 24), 4);
  EXPECT_DOUBLE_EQ(Data2().GetY(curves[1], 24), 5);
  std::vector<float> x{1, 2, 3, 4}, y{1, 3, 2, 5}, xo(24), yo(24);
  // The expected curve comes from the same spline routine with the same point count. Its arrays
  // start at 0 while set points start at 1, hence k + 1 in the comparison.
  ASSERT_TRUE(MakeSplineCurve(x.data(), y.data(), 4, 24, 1e30, 1e30, xo.data(), yo.data()));
  for (int k = 0; k < 24; ++k) EXPECT_FLOAT_EQ(static_cast<float>(Data2().GetY(curves[1], k + 1)), yo[k]) << k;
  EXPECT_FALSE(m_plot->IsSeriesLineVisible(1)) << "the curve draws the series' line";
  EXPECT_TRUE(LineShown(curves[1]));
  // The empty curve keeps its entry, so the index into the table remains the series number.
  EXPECT_EQ(Data2().GetNumPoints(curves[2]), 0) << "a series of missing values has an empty curve";
  m_plot->SetSpline(false);
  EXPECT_FALSE(LineShown(curves[1]));
}

TEST_F(AuxPlot, SpecialLineTableIsPaddedToTheLine) {
  const int first = Imp().GetSpecialLineSet(3);
  EXPECT_GT(first, 0);
  EXPECT_EQ(Imp().GetSpecialLineSet(3), first) << "made once";
  const int one = Imp().GetSpecialLineSet(1);
  EXPECT_NE(one, first) << "a padded entry is made on its first use";
  EXPECT_EQ(Data2().GetNumPoints(one), 2);
  Imp().RemoveLimits();
  EXPECT_TRUE(Imp().CurveSets().empty());
}
