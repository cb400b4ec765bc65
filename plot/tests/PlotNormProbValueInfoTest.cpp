// Value info on a normal probability plot follows its value to the position
// the sorting gives it.
#include <gtest/gtest.h>

#include <memory>

#include "plot/plots/PlotNormProb.h"
#include "plot/tests/Plot2DTestSupport.h"

TEST(NormProbValueInfo, FollowsTheSortedValue) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
  PlotNormProb plot(&parent, CRect(0, 0, 600, 400), 1, WS_VISIBLE);
  plot.SetUpdatePlot(false, false);
  plot.SetNumSeries(1);
  const double values[] = {3, -99, 1, 2};
  for (int row = 1; row <= 4; ++row) plot.SetXVal(1, row, values[row - 1]);
  plot.SetValueInfo(1, 1, 101);  // value 3
  plot.SetValueInfo(1, 3, 303);  // value 1
  plot.SetValueInfo(1, 2, 202);  // the missing value: never plotted
  EXPECT_EQ(plot.GetValueInfo(1, 1), -1) << "kept until the transfer";
  plot.SetUpdatePlot(true, true);
  EXPECT_EQ(plot.GetValueInfo(1, 1), 303) << "value 1 is plotted first";
  EXPECT_EQ(plot.GetValueInfo(1, 3), 101) << "value 3 last";
  EXPECT_EQ(plot.GetValueInfo(1, 2), -1);
}
