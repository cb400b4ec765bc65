// Limit lines of a 2D plot: appending and bounds, the lines spanning four
// times the shown range, their labels and anchors, and removal of all that
// chart group 2 draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/PlotExceptions.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotWindowTestSupport.h"
#include "utilities/Exception.h"

namespace {

// Sets limits, error bars and scales on the plot and then reads what arrived in chart group 2,
// where these are drawn as ordinary data sets. X and Y limits draw on one common run of set
// numbers, so the order in which a test adds them decides which set and which "Limit n" label it
// looks at. LineOf turns a set back into its two end points. The last test compares saved pictures
// instead of data.
class LimitPlot : public plottest::PlotWindow {
protected:
  Plot2DImp& Imp() { return *m_plot->GetImp2D(); }
  // GetSetValues fills the buffer from index 1, so two points need three places and index 0 is
  // left out. The result is x1, y1, x2, y2.
  std::vector<float> LineOf(int set) {
    std::vector<float> xs(3), ys(3);
    m_plot->GetSetValues(2, true, set, xs.data());
    m_plot->GetSetValues(2, false, set, ys.data());
    return {xs[1], ys[1], xs[2], ys[2]};
  }
};

}  // namespace

TEST_F(LimitPlot, LinesSpanFourTimesTheShownRange) {
  m_plot->SetXScale(-1, 1, -99);
  m_plot->SetYScale(0, 10, -99);
  Imp().SetXLimit(1, 0.5, "Dcrit", "", RGB(200, 0, 0), 2);
  Imp().UpdateLimitLines();
  // The range 0 to 10 has its middle at 5 and a length of 10; four times that is 40, so the line
  // runs from 5 - 20 = -15 to 5 + 20 = 25.
  EXPECT_EQ(LineOf(1), (std::vector<float>{0.5f, -15, 0.5f, 25}));
  Imp().SetYLimit(1, 7, "", "", 0, 1);
  Imp().UpdateLimitLines();
  // This first Y limit lies in set 2 because the X limit already holds set 1. The x range from -1
  // to 1 gives 0 - 4 to 0 + 4.
  EXPECT_EQ(LineOf(2), (std::vector<float>{-4, 7, 4, 7}));
  // After a scale change the lines follow by themselves.
  m_plot->SetYScale(0, 20, -99);
  // The middle is now 10 and the length 20, which gives 10 - 40 = -30 and 10 + 40 = 50. There is
  // no UpdateLimitLines call before this on purpose.
  EXPECT_EQ(LineOf(1), (std::vector<float>{0.5f, -30, 0.5f, 50}));

  const Line& line = m_plot->GetChart()->GetChartGroup(2).GetChartStyle(1).GetLine();
  EXPECT_EQ(line.GetColor(), RGB(200, 0, 0)) << "no name: the given colour and width";
  EXPECT_EQ(line.GetWidth(), 2);
  EXPECT_EQ(line.GetPattern(), 0);
  ChartLabels& labels = m_plot->GetChart()->GetChartLabels();
  EXPECT_EQ(labels.GetNumLabels(), 1) << "an empty label text makes no label";
  Chart2DLabel label;
  ASSERT_GT(labels.FindLabel("Limit 1", &label), 0);
  EXPECT_EQ(label.GetText(), CString("Dcrit"));
  EXPECT_EQ(label.Get2DImp()->GetAnchor(), 6) << "north-east of the line's foot";
}

TEST_F(LimitPlot, LimitNumbersMustFollowOnAndSettingAgainKeepsTheSet) {
  // Valid numbers run from 1 to one past the present count. Zero fails even when there are no
  // limits yet.
  EXPECT_THROW(Imp().SetXLimit(0, 1, "", "", 0, 1), Exception);
  Imp().SetXLimit(1, 1, "first", "", 0, 1);
  try {
    // With one limit present, 2 would append and 3 would leave a gap. FAIL is needed because the
    // test would otherwise pass when nothing is thrown.
    Imp().SetXLimit(3, 1, "", "", 0, 1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Why(), CString("Limit out of bounds"));
  }
  EXPECT_EQ(Imp().NumXLimits(), 1);
  // Using number 1 again moves the existing line and changes its label, so the set count and the
  // label count both stay at 1.
  Imp().SetXLimit(1, 2, "moved", "", 0, 1);
  EXPECT_EQ(Imp().Group2SetsInUse(), 1);
  EXPECT_FLOAT_EQ(LineOf(1)[0], 2);
  ChartLabels& labels = m_plot->GetChart()->GetChartLabels();
  EXPECT_EQ(labels.GetNumLabels(), 1);
  Chart2DLabel label;
  labels.FindLabel("Limit 1", &label);
  EXPECT_EQ(label.GetText(), CString("moved"));

  // Asking for the series can change the plot: with no Y limits yet, number 1 makes one and takes
  // the next set. After that, 3 is two past the end and throws.
  EXPECT_EQ(Imp().GetYLimitSeries(1), 2) << "one past the end appends an unnamed limit";
  EXPECT_THROW(Imp().GetYLimitSeries(3), OutOfRange);

  // Names are asked for by number, and a number without a limit is an error
  // rather than an empty name.
  Imp().SetXLimit(2, 3, "", "Upper", 0, 1);
  EXPECT_EQ(Imp().GetXLimitName(2), CString("Upper"));
  EXPECT_EQ(Imp().GetYLimitName(1), CString(""));
  // There are two X limits here, so 0 and 3 are the numbers just outside both ends.
  for (int n : {0, 3}) EXPECT_THROW(Imp().GetXLimitName(n), OutOfRange) << n;
  try {
    Imp().GetYLimitName(2);
    FAIL();
  } catch (const OutOfRange& e) {
    EXPECT_EQ(e.Why(), CString("The value 2 is outside its valid range 1 < value < 1"));
  }
}

TEST_F(LimitPlot, YLimitLabelsTurnWithAReversedXAxis) {
  m_plot->SetXScale(0, 10, -99);
  m_plot->SetYScale(0, 10, -99);
  Imp().SetYLimit(1, 5, "UCL", "", 0, 1);
  Chart2DLabel label;
  // The wrapper is looked up once and read after each update, so it must keep referring to the
  // same label while the limit is placed again.
  m_plot->GetChart()->GetChartLabels().FindLabel("Limit 1", &label);
  EXPECT_EQ(label.Get2DImp()->GetAnchor(), 8);
  Imp().SetReverseXAxis(true);
  Imp().UpdateLimitLines();
  EXPECT_EQ(label.Get2DImp()->GetAnchor(), 7);
  Imp().SetReverseXAxis(false);
  Imp().UpdateLimitLines();
  EXPECT_EQ(label.Get2DImp()->GetAnchor(), 8);
}

TEST_F(LimitPlot, ReversingAnAxisAlonePlacesTheLimitLabelsAgain) {
  m_plot->SetXScale(0, 10, -99);
  m_plot->SetYScale(0, 10, -99);
  // The Y limit is added first and so owns "Limit 1"; the X limit gets "Limit 2". Swapping these
  // two lines would swap the labels looked up below.
  Imp().SetYLimit(1, 5, "UCL", "", 0, 1);
  Imp().SetXLimit(1, 5, "Dcrit", "", 0, 1);
  ChartLabels& labels = m_plot->GetChart()->GetChartLabels();
  Chart2DLabel yLabel, xLabel;
  labels.FindLabel("Limit 1", &yLabel);
  labels.FindLabel("Limit 2", &xLabel);
  // No UpdateLimitLines follows either reversal, so the setters themselves have to place the
  // labels again.
  Imp().SetReverseXAxis(true);
  EXPECT_EQ(yLabel.Get2DImp()->GetAnchor(), 7) << "west of its line once x runs the other way";
  Imp().SetReverseYAxis(true);
  EXPECT_EQ(xLabel.Get2DImp()->GetAnchor(), 8) << "south of the foot once y runs downwards";
}

TEST_F(LimitPlot, RemovingLimitsEmptiesChartGroupTwo) {
  Imp().SetXLimit(1, 1, "a", "", 0, 1);
  Imp().SetYLimit(1, 1, "b", "", 0, 1);
  // The ellipse and the zero line also take sets in chart group 2, so RemoveLimits must take them
  // away together with the limits.
  m_plot->SetEllipse(1, 1, 1, 0, 0, "");
  Imp().SetZeroLine(true);
  m_plot->AddLabel(0, 0, "mine", "Mine", 0);
  Imp().RemoveLimits();
  EXPECT_EQ(Imp().NumXLimits(), 0);
  EXPECT_EQ(Imp().NumEllipses(), 0);
  EXPECT_EQ(Imp().GetZeroLineSeries(1), 0);
  EXPECT_EQ(m_plot->GetChart()->GetChartGroup(2).GetData().GetNumSets(), 0);
  ChartLabels& labels = m_plot->GetChart()->GetChartLabels();
  EXPECT_EQ(labels.GetNumLabels(), 1) << "only the limit labels go";
  EXPECT_TRUE(labels.HasLabel("Mine"));
  // The count of sets in use has to be reset along with the data; if it were not, this limit would
  // not come out as the single set in use.
  Imp().SetXLimit(1, 3, "", "", 0, 1);
  EXPECT_EQ(Imp().Group2SetsInUse(), 1) << "allocation starts again at set 1";
}

TEST_F(LimitPlot, ErrorBarsHoldBothEndsOfARow) {
  m_plot->SetNumSeries(1);
  m_plot->SetNumRows(1, 4);
  for (int r = 1; r <= 4; ++r) {
    m_plot->SetXVal(1, r, r);
    m_plot->SetYVal(1, r, 2);
  }
  // The -99 gives no lower length of its own, so the upper one is used both ways: 2 + 0.5 = 2.5
  // and 2 - 0.5 = 1.5.
  Imp().SetYErr(1, 3, 0.5f, -99);
  EXPECT_TRUE(Imp().HasErrorBars());
  ChartGroup& group = m_plot->GetChart()->GetChartGroup(2);
  EXPECT_EQ(group.GetChartType(), 6);
  Data& data = group.GetData();
  ASSERT_EQ(data.GetNumSets(), 4);
  // One series of bars fills four sets: 1 and 3 hold the upper end, 2 and 4 the lower end, each at
  // the row's own index.
  EXPECT_DOUBLE_EQ(data.GetY(1, 3), 2.5);
  EXPECT_DOUBLE_EQ(data.GetY(3, 3), 2.5);
  EXPECT_DOUBLE_EQ(data.GetY(2, 3), 1.5);
  EXPECT_DOUBLE_EQ(data.GetY(4, 3), 1.5);
  EXPECT_DOUBLE_EQ(data.GetX(1, 3), 3);
  EXPECT_DOUBLE_EQ(Imp().GetYErr(1, 3), 0.5);
  Imp().SetYErr(1, 2, 1, 0.25f);
  EXPECT_DOUBLE_EQ(data.GetY(2, 2), 1.75) << "its own lower length";

  // The upper length decides whether there is a bar, so a lower length of 1 does not keep it. The
  // getter then answers -99, the same as after all bars are removed.
  Imp().SetYErr(1, 3, 0, 1);
  EXPECT_EQ(Imp().GetYErr(1, 3), -99) << "no bar for an upper length of 0";
  Imp().RemoveYErr();
  EXPECT_FALSE(Imp().HasErrorBars());
  EXPECT_EQ(Imp().GetYErr(1, 2), -99);
}

// Error bars shown and taken away again (a spectral loadings plot whose
// error bars are switched off): the picture is the plot's without them,
// with nothing of the bars' data drawn.
TEST_F(LimitPlot, ErrorBarsTakenAwayLeaveThePictureWithout) {
  m_plot->SetNumSeries(1);
  m_plot->SetNumRows(1, 40);
  for (int r = 1; r <= 40; ++r) {
    m_plot->SetXVal(1, r, r);
    m_plot->SetYVal(1, r, static_cast<float>(std::sin(r / 5.0)));
  }
  // Fixed scales keep the axes still between the pictures. The sine with bars of 0.5 stays within
  // -1.5 and 1.5, so the bars also fit into the y range.
  m_plot->SetXScale(0, 41, -99);
  m_plot->SetYScale(-2, 2, -99);
  m_plot->TransferData();
  plottest::TempDir dir;
  const std::string before = dir.File("before.png"), with = dir.File("with.png"), after = dir.File("after.png");
  // The three pictures follow the same path, TransferData and then SaveImage, so the bars are the
  // one thing that differs between them.
  ASSERT_TRUE(m_plot->SaveImage(before.c_str()));
  for (int r = 1; r <= 40; ++r) Imp().SetYErr(1, r, 0.5f, -99);
  m_plot->TransferData();
  ASSERT_TRUE(m_plot->SaveImage(with.c_str()));
  Imp().RemoveYErr();
  m_plot->TransferData();
  ASSERT_TRUE(m_plot->SaveImage(after.c_str()));
  const plottest::Pixels a = plottest::ReadPngPixels(before), b = plottest::ReadPngPixels(with),
                         c = plottest::ReadPngPixels(after);
  ASSERT_EQ(a.width, c.width);
  ASSERT_EQ(a.height, c.height);
  auto differing = [](const plottest::Pixels& x, const plottest::Pixels& y) {
    int n = 0;
    for (int j = 0; j < x.height; ++j)
      for (int i = 0; i < x.width; ++i) n += x.At(i, j) != y.At(i, j);
    return n;
  };
  // This check gives the next one its meaning: if no bars had been drawn, the first and last
  // picture would agree anyway.
  EXPECT_GT(differing(a, b), 100) << "the bars are drawn";
  EXPECT_EQ(differing(a, c), 0) << "pixels of the bars' data stay after they were taken away";
}
