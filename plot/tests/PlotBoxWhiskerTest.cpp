// The box-and-whisker plot: where each of a row's five values goes in the
// candle group and the high-low group, the shared x, and the fixed four
// data sets.
#include <gtest/gtest.h>

#include <memory>

#include "plot/chart/ChartModel.h"
#include "plot/plots/PlotBoxWhisker.h"
#include "plot/tests/Plot2DTestSupport.h"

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
