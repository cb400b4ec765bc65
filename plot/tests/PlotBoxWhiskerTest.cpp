// The box-and-whisker plot: where each of a row's five values goes in the
// candle group and the high-low group, the shared x, and the fixed four
// data sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/plots/PlotBoxWhisker.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotWindowTestSupport.h"

namespace {

class BoxPlot : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    m_plot = std::make_unique<PlotBoxWhisker>(&m_parent, CRect(0, 0, 600, 400), 1, WS_VISIBLE);
  }
  Data& DataOf(int group) { return m_plot->GetChart()->GetChartGroup(group).GetData(); }
  ui::test::Driver m_driver;
  CWnd m_parent;
  std::unique_ptr<PlotBoxWhisker> m_plot;
};

}  // namespace

TEST_F(BoxPlot, EachValueOfARowGoesToItsSets) {
  ChartGroup& g1 = m_plot->GetChart()->GetChartGroup(1);
  ChartGroup& g2 = m_plot->GetChart()->GetChartGroup(2);
  EXPECT_EQ(g1.GetChartType(), 4) << "candles";
  EXPECT_EQ(g2.GetChartType(), 6) << "high-low items";
  m_plot->SetNumSeries(7);
  EXPECT_EQ(DataOf(1).GetNumSets(), 4);
  EXPECT_EQ(DataOf(2).GetNumSets(), 4);
  m_plot->SetNumRows(1, 3);
  for (int set = 1; set <= 4; ++set) {
    EXPECT_EQ(DataOf(1).GetNumPoints(set), 3);
    EXPECT_EQ(DataOf(2).GetNumPoints(set), 3);
  }
  for (int set = 1; set <= 4; ++set)
    for (int g = 1; g <= 2; ++g) DataOf(g).SetY(set, 2, -99);

  // value -> (group 1 set, group 2 sets)
  struct Case {
    int value;
    double y;
    int set1, set2a, set2b;
  } cases[] = {{1, 4.5, 2, 2, 4}, {2, 5.5, 4, 0, 0}, {4, 7.5, 3, 0, 0}, {5, 9.5, 1, 1, 3}};
  for (const Case& c : cases) m_plot->SetYVal(c.value, 2, c.y);
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(DataOf(1).GetY(c.set1, 2), c.y) << "value " << c.value;
    if (c.set2a) {
      EXPECT_DOUBLE_EQ(DataOf(2).GetY(c.set2a, 2), c.y) << "value " << c.value;
      EXPECT_DOUBLE_EQ(DataOf(2).GetY(c.set2b, 2), c.y) << "value " << c.value;
    }
  }
  // Group 2 keeps only the extremes: lower quartile and upper quartile go nowhere there.
  EXPECT_DOUBLE_EQ(DataOf(2).GetY(1, 2), 9.5);
  EXPECT_DOUBLE_EQ(DataOf(2).GetY(2, 2), 4.5);

  // The median is stored nowhere but widens the range; value 6 likewise.
  m_plot->GetImp2D()->ClearDataRanges();
  m_plot->SetYVal(3, 2, 20);
  m_plot->SetYVal(6, 2, -30);
  for (int set = 1; set <= 4; ++set) {
    EXPECT_NE(DataOf(1).GetY(set, 2), 20);
    EXPECT_NE(DataOf(2).GetY(set, 2), 20);
  }
  EXPECT_DOUBLE_EQ(m_plot->GetImp2D()->GetMaxYVal(), 20);
  EXPECT_DOUBLE_EQ(m_plot->GetImp2D()->GetMinYVal(), -30);
}

TEST_F(BoxPlot, OneXPerRowInBothGroupsWhateverTheSeries) {
  m_plot->SetNumSeries(1);
  m_plot->SetNumRows(1, 2);
  m_plot->SetXVal(3, 1, 10);
  m_plot->SetXVal(2, 11);
  for (int g = 1; g <= 2; ++g) {
    EXPECT_DOUBLE_EQ(DataOf(g).GetX(1, 1), 10);
    EXPECT_DOUBLE_EQ(DataOf(g).GetX(4, 1), 10) << "the sets share their x";
    EXPECT_DOUBLE_EQ(DataOf(g).GetX(1, 2), 11);
  }
}

namespace {

// The five values of a sample as a box plot shows them: the extremes and
// the quartiles by the midpoint rule (the median of each half), and the
// median.
std::vector<double> FiveNumbers(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const auto median = [](const std::vector<double>& s, std::size_t from, std::size_t to) {
    const std::size_t n = to - from;
    return n % 2 ? s[from + n / 2] : (s[from + n / 2 - 1] + s[from + n / 2]) / 2;
  };
  const std::size_t half = v.size() / 2;
  return {v.front(), median(v, 0, half), median(v, 0, v.size()), median(v, v.size() - half, v.size()), v.back()};
}

}  // namespace

// The picture: each sample's box is filled from its lower to its upper
// quartile at its x, and its whisker reaches its extremes, where the plot's
// own mapping puts those values.
TEST_F(BoxPlot, EachBoxSpansItsQuartilesAndItsWhiskerItsExtremes) {
  const std::vector<std::vector<double>> samples = {
      {5.1, 4.9, 4.7, 4.6, 5.0, 5.4, 4.6, 5.0, 4.4, 4.9},
      {7.0, 6.4, 6.9, 5.5, 6.5, 5.7, 6.3, 4.9, 6.6, 5.2},
      {6.3, 5.8, 7.1, 6.3, 6.5, 7.6, 4.9, 7.3, 6.7, 7.2},
  };
  const int rows = static_cast<int>(samples.size());
  m_plot->SetNumSeries(5);
  m_plot->SetNumRows(1, rows);
  std::vector<std::vector<double>> five;
  for (int r = 1; r <= rows; ++r) {
    five.push_back(FiveNumbers(samples[static_cast<std::size_t>(r - 1)]));
    m_plot->SetXVal(1, r, r);
    for (int value = 1; value <= 5; ++value) m_plot->SetYVal(value, r, five.back()[static_cast<std::size_t>(value - 1)]);
  }
  m_plot->SetXScale(0, rows + 1, -99);
  m_plot->SetYScale(4, 8, -99);
  m_plot->TransferData();
  plottest::TempDir dir;
  const std::string file = dir.File("boxes.png");
  ASSERT_TRUE(m_plot->SaveImage(file.c_str()));
  const plottest::Pixels png = plottest::ReadPngPixels(file);
  ASSERT_GT(png.width, 0);
  const auto white = [&](int x, int y) { return png.At(x, y) == 0xFFFFFFu; };
  for (int r = 1; r <= rows; ++r) {
    SCOPED_TRACE(r);
    const std::vector<double>& f = five[static_cast<std::size_t>(r - 1)];
    CPoint low, q1, q3, high;
    ASSERT_TRUE(m_plot->GetPixel(r, f[0], low));
    ASSERT_TRUE(m_plot->GetPixel(r, f[1], q1));
    ASSERT_TRUE(m_plot->GetPixel(r, f[3], q3));
    ASSERT_TRUE(m_plot->GetPixel(r, f[4], high));
    // The box: the run of its fill beside the whisker's line, from its top
    // (the upper quartile) down to its bottom (the lower quartile).
    const int x = q1.x + 4;
    const std::uint32_t fill = png.At(x, (q1.y + q3.y) / 2);
    EXPECT_NE(fill, 0xFFFFFFu) << "the box is not filled";
    int top = (q1.y + q3.y) / 2, bottom = top;
    while (top > 0 && png.At(x, top - 1) != 0xFFFFFFu) --top;
    while (bottom + 1 < png.height && png.At(x, bottom + 1) != 0xFFFFFFu) ++bottom;
    EXPECT_NEAR(top, q3.y, 1.5) << "upper quartile";
    EXPECT_NEAR(bottom, q1.y, 1.5) << "lower quartile";
    // The whisker: ink on the box's middle column from the highest value
    // to the lowest, nothing beyond them.
    int ink = 0;
    for (int y = high.y + 1; y < low.y; ++y) ink += !white(q1.x, y) || !white(q1.x - 1, y) || !white(q1.x + 1, y);
    EXPECT_GE(ink, low.y - high.y - 3) << "the whisker is broken";
    EXPECT_TRUE(white(q1.x, high.y - 6) && white(q1.x, low.y + 6)) << "the whisker runs past the extremes";
    // Each end of the whisker carries its tick, wider than the line.
    for (const CPoint& end : {high, low}) {
      bool tick = false;
      for (int dy = -1; dy <= 1; ++dy) tick = tick || (!white(end.x - 3, end.y + dy) && !white(end.x + 3, end.y + dy));
      EXPECT_TRUE(tick) << "no tick at " << end.y;
    }
  }
  // The chart area's three switches are on: the candle's line and both
  // ticks of the high-low items.
  bool switches[3] = {false, false, false};
  m_plot->GetChart()->GetChart2DArea().GetAreaSwitches(switches);
  EXPECT_TRUE(switches[0] && switches[1] && switches[2]);
}
