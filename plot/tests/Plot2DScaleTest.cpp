// Scales, zoom and notifications of the 2D plot, the shared handle, the
// axes' number formats and time axis, and picture output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt2d/XrtAxis.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/ScalingSubject.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/Xrt2d.h"

namespace {

using plottest::PlotWindow;

// Drives a plot in a window and checks its ranges, zoom levels, notifications, shared ownership,
// legend, axis texts and picture files. Tests typically fill a plot while updates are off;
// switching them on again transfers the data and recomputes the ranges, so values are read only
// after that. Some checks go past the plot to the control behind it, using the chart's handle, to
// see what will be drawn. Series, rows and axes count from 1. The number -99 has two uses: a
// missing value in the data, and an end that is not given in the scale calls.
class ScaleCounter : public ScalingListener {
public:
  void ScaleUpdated(ScalingSubject* subject) override {
    ++count;
    last = subject;
  }
  // Tests set this back to 0 before each step, so every expected count belongs to one step alone.
  int count = 0;
  ScalingSubject* last = nullptr;
};

// The cast is unchecked, so the plot's chart must be an XrtChart. The number returned is the key
// for both XrtGetValues and ovch::FindChart2D.
int HandleOf(Plot2D& plot) { return static_cast<XrtChart*>(plot.GetChart())->Handle(); }

// Gives every series the line y = 0.5 r - s, so expected ranges can be worked out by hand: series
// 1 with 10 rows runs from -0.5 to 4. Without x values no x is set at all, and the row numbers
// serve instead.
void Fill(Plot2D& plot, int series, int rows, bool withX) {
  plot.SetUpdatePlot(false, false);
  plot.SetValuesAsVector(1);
  plot.SetNumSeries(series);
  for (int s = 1; s <= series; ++s) {
    plot.SetNumRows(s, rows);
    for (int r = 1; r <= rows; ++r) {
      if (withX) plot.SetXVal(s, r, r);
      plot.SetYVal(s, r, 0.5 * r - s);
    }
  }
  plot.SetUpdatePlot(true, true);
}

// Returns what the command writes to standard output. The exit status is dropped, and a pipe that
// cannot be opened gives an empty string, so a tool that is not installed shows up as a failed
// comparison in the caller.
std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

// Sets TZ for the scope of the object.
class TimeZoneScope {
public:
  explicit TimeZoneScope(const char* zone) {
    const char* old = std::getenv("TZ");
    m_had = old != nullptr;
    // Copied at once, because the setenv that follows may invalidate the storage getenv points
    // into.
    if (old) m_old = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // A variable that was not set before is removed rather than set to an empty text, since the C
  // library treats the two differently. The tzset call then makes the library read the zone again.
  ~TimeZoneScope() {
    if (m_had) ::setenv("TZ", m_old.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

private:
  bool m_had = false;
  std::string m_old;
};

}  // namespace

TEST_F(PlotWindow, IdealScalesFollowTheRules) {
  Plot2D& plot = *m_plot;
  double low = 0, high = 0;

  // The rows count as x 1 to 10 and the range is padded by half a step, giving 0.5 and 10.5. A
  // margin of 5 % of 9 would give 0.55 and 10.45 instead.
  Fill(plot, 1, 10, false);
  plot.GetIdealXScale(low, high);
  EXPECT_DOUBLE_EQ(low, 0.5) << "ten points without x values";
  EXPECT_DOUBLE_EQ(high, 10.5);
  EXPECT_DOUBLE_EQ(plot.GetXMin(), 0.5) << "and the transfer applied it";
  EXPECT_DOUBLE_EQ(plot.GetXMax(), 10.5);

  // y from -0.5 to 4: widened by 5 % of 4.5 on each side.
  plot.GetIdealYScale(low, high);
  EXPECT_NEAR(low, -0.725, 1e-12);
  EXPECT_NEAR(high, 4.225, 1e-12);
  // The end further from zero wins and is mirrored: of -0.725 and 4.225 the larger size is 4.225,
  // so the range becomes -4.225 to 4.225.
  plot.ScaleYSymmetrical(true);
  plot.GetIdealYScale(low, high);
  EXPECT_NEAR(low, -4.225, 1e-12) << "symmetric y";
  EXPECT_NEAR(high, 4.225, 1e-12);
  plot.ScaleYSymmetrical(false);
  // The minimal range only widens: the low end is the smaller of -0.725 and 0, the high end the
  // larger of 4.225 and 100.
  plot.SetMinimalYScale(0, 100);
  plot.GetIdealYScale(low, high);
  EXPECT_NEAR(low, -0.725, 1e-12) << "the minimal range never narrows";
  EXPECT_DOUBLE_EQ(high, 100);
  // Takes the minimal range away again. Otherwise the high end checked below would still be 100.
  plot.SetMinimalYScale(-99, -99);

  plot.SetAutoscaleMargin(0);
  plot.SetAutoscaleMargin(-1);
  plot.GetIdealYScale(low, high);
  EXPECT_NEAR(high, 4.225, 1e-12) << "margins of 0 or less are ignored";
}

// What the plot draws besides its points stays in the ideal range after a
// transfer: a limit above every point, the ends of the error bars.
TEST_F(PlotWindow, IdealRangesHoldLimitsAndErrorBarsAfterATransfer) {
  double low = 0, high = 0;
  // One series of five points, y = 0.5 r - 1: from -0.5 to 1.5, x 1 .. 5.
  Plot2D& limited = *m_plot;
  Fill(limited, 1, 5, true);
  limited.SetUpdatePlot(false, false);
  // A y limit at 6, above every point; an x limit at 9, right of them.
  limited.GetImp2D()->SetYLimit(1, 6, "", "", 0, 1);
  limited.GetImp2D()->SetXLimit(1, 9, "", "", 0, 1);
  limited.SetUpdatePlot(true, true);
  // y: from -0.5 to 6, widened by 5 % of 6.5 on each side.
  limited.GetIdealYScale(low, high);
  EXPECT_NEAR(low, -0.825, 1e-9);
  EXPECT_NEAR(high, 6.325, 1e-9) << "the limit above every point";
  // x: from 1 to 9, widened by 5 % of 8.
  limited.GetIdealXScale(low, high);
  EXPECT_NEAR(low, 0.6, 1e-9);
  EXPECT_NEAR(high, 9.4, 1e-9) << "the x limit right of every point";
  // A fixed axis set back to automatic comes back to the same range.
  limited.SetYScale(0, 1, -99);
  // Lets go of the fixed 0 to 1 and works the range out afresh, with the limit at 6 still counted.
  limited.SetIdealYScale();
  EXPECT_NEAR(limited.GetYMin(), -0.825, 1e-6);
  EXPECT_NEAR(limited.GetYMax(), 6.325, 1e-6);

  // The same points with error bars: on point 1 (y -0.5) down by 2.5 to
  // -3, on point 5 (y 1.5) up by 1.5 to 3.
  Plot2D barred(&m_parent, CRect(0, 0, 600, 400), 2, WS_VISIBLE);
  Fill(barred, 1, 5, true);
  barred.SetUpdatePlot(false, false);
  // The lengths are given upward first, then downward. Swapped, this bar would reach down only to
  // -1, and the low end of the range would not come from -3.
  barred.GetImp2D()->SetYErr(1, 1, 0.5f, 2.5f);
  barred.GetImp2D()->SetYErr(1, 5, 1.5f, 0.5f);
  barred.SetUpdatePlot(true, true);
  // y: from -3 to 3, widened by 5 % of 6: (-3.3, 3.3).
  barred.GetIdealYScale(low, high);
  EXPECT_NEAR(low, -3.3, 1e-6) << "the lowest error bar end";
  EXPECT_NEAR(high, 3.3, 1e-6) << "the highest error bar end";
}

TEST_F(PlotWindow, BarPlotsPadByHalfABar) {
  Plot2D& plot = *m_plot;
  plot.SetType(Plot2DBar);
  EXPECT_EQ(plot.GetType(), Plot2DBar);
  Fill(plot, 1, 5, true);
  double low = 0, high = 0;
  plot.GetIdealXScale(low, high);
  EXPECT_DOUBLE_EQ(low, 0.5) << "five bars at 1 .. 5, no autoscale margin";
  EXPECT_DOUBLE_EQ(high, 5.5);
  EXPECT_LE(plot.GetYMin(), 0.0) << "bars start at 0";

  // With one bar left there is no neighbour to take a spacing from, and the bar counts as 1 wide:
  // 3 - 0.5 to 3 + 0.5.
  plot.SetNumRows(1, 1);
  plot.SetXVal(1, 1, 3);
  // Switching updates off and on runs a transfer, so the range is worked out for the new row
  // count.
  plot.SetUpdatePlot(false, true);
  plot.SetUpdatePlot(true, true);
  plot.GetIdealXScale(low, high);
  EXPECT_DOUBLE_EQ(low, 2.5) << "a single bar";
  EXPECT_DOUBLE_EQ(high, 3.5);

  plot.SetType(static_cast<Plot2DTypes>(7));
  EXPECT_EQ(plot.GetType(), Plot2DScatter) << "an unknown type draws as a scatter plot";
}

TEST_F(PlotWindow, FixedEndsStayAndZoomReturnsToTheFirstRanges) {
  Plot2D& plot = *m_plot;
  Fill(plot, 2, 10, true);
  // The first ranges, kept to compare with at the end. Series 1 runs from -0.5 to 4 and series 2
  // from -1.5 to 3, so y spans -1.5 to 4 and, with 5 % of 5.5 on each side, -1.775 to 4.275.
  const double x0 = plot.GetXMin(), x1 = plot.GetXMax(), y0 = plot.GetYMin(), y1 = plot.GetYMax();

  // Only the maximum is given, so the minimum stays automatic. 12.25 has an exact binary form,
  // which lets the checks below ask for equality.
  plot.SetXScale(-99, 12.25, -99);
  bool xMin, xMax, yMin, yMax;
  plot.HasDefaultAxisScales(xMin, xMax, yMin, yMax, false);
  EXPECT_TRUE(xMin);
  EXPECT_FALSE(xMax) << "the given end is fixed";
  EXPECT_DOUBLE_EQ(plot.GetXMax(), 12.25) << "a real read back through the property list";
  // ResetScales followed by TransferData forces a full rescale, the step in which a fixed end
  // could get lost.
  plot.ResetScales();
  plot.TransferData();
  EXPECT_DOUBLE_EQ(plot.GetXMax(), 12.25) << "a rescale leaves the fixed end";
  // The range from 1 to 12.25 is 11.25 long and 5 % of it is 0.5625, so the minimum moves to
  // 0.4375.
  EXPECT_DOUBLE_EQ(plot.GetXMin(), 1 - 0.05 * (12.25 - 1)) << "the margin is taken of the range with the fixed end";
  // Frees the fixed maximum as well as rescaling, so both ends return to the values recorded at
  // the start.
  plot.SetIdealXScale();
  EXPECT_DOUBLE_EQ(plot.GetXMin(), x0);
  plot.HasDefaultAxisScales(xMin, xMax, yMin, yMax, false);
  EXPECT_TRUE(xMax);
  EXPECT_DOUBLE_EQ(plot.GetXMax(), x1);

  plot.SetYScale(-5, -99, -99);
  plot.ResetScales();
  plot.TransferData();
  EXPECT_DOUBLE_EQ(plot.GetYMin(), -5) << "a fixed minimum stays through a rescale";
  plot.SetIdealYScale();
  EXPECT_DOUBLE_EQ(plot.GetYMin(), y0);

  EXPECT_FALSE(plot.IsZoomed());
  plot.ZoomScale(2, 4, -99, -99);
  EXPECT_TRUE(plot.IsZoomed());
  EXPECT_DOUBLE_EQ(plot.GetXMin(), 2);
  EXPECT_DOUBLE_EQ(plot.GetXMax(), 4);
  EXPECT_DOUBLE_EQ(plot.GetYMin(), y0) << "-99 keeps the current range";
  EXPECT_DOUBLE_EQ(plot.GetYMax(), y1);
  // A second level on top of the first zoom, this time with both y ends given.
  plot.ZoomScale(3, 2.5, 0, 1);
  EXPECT_DOUBLE_EQ(plot.GetXMin(), 2.5) << "the ends are ordered";
  EXPECT_DOUBLE_EQ(plot.GetXMax(), 3);
  // Undoes one level only: the ranges of the first zoom come back and the plot still counts as
  // zoomed.
  plot.ZoomOut();
  EXPECT_DOUBLE_EQ(plot.GetXMin(), 2);
  EXPECT_DOUBLE_EQ(plot.GetYMax(), y1);
  EXPECT_TRUE(plot.IsZoomed());
  // Zooms to a second level again, so that ClearZoom below has more than one level to drop at
  // once.
  plot.ZoomScale(5, 6, 1, 2);
  // The last argument picks which flags are read: true gives those saved before zooming, false
  // those in force now.
  plot.HasDefaultAxisScales(xMin, xMax, yMin, yMax, true);
  EXPECT_TRUE(xMin && xMax && yMin && yMax) << "the flags before zooming";
  plot.HasDefaultAxisScales(xMin, xMax, yMin, yMax, false);
  EXPECT_FALSE(xMin || xMax || yMin || yMax) << "zooming fixes every end";
  plot.ClearZoom();
  EXPECT_FALSE(plot.IsZoomed());
  EXPECT_DOUBLE_EQ(plot.GetXMin(), x0);
  EXPECT_DOUBLE_EQ(plot.GetXMax(), x1);
  EXPECT_DOUBLE_EQ(plot.GetYMin(), y0);
  EXPECT_DOUBLE_EQ(plot.GetYMax(), y1);
  plot.HasDefaultAxisScales(xMin, xMax, yMin, yMax, false);
  EXPECT_TRUE(xMin && xMax && yMin && yMax) << "and the automatic flags";
}

TEST_F(PlotWindow, OneScaleNotificationPerBatch) {
  Plot2D& plot = *m_plot;
  Fill(plot, 1, 5, true);
  ScaleCounter listener;
  plot.ConnectScaleListener(&listener);

  plot.SetXScale(0, 8, -99);
  EXPECT_EQ(listener.count, 1) << "a single change outside a batch";
  // A subject passed to the listener can be matched to its plot. The plot's own x axis object and
  // null are both refused.
  EXPECT_TRUE(plot.IsScalingSubject(listener.last)) << "the plot tells its own scales from others";
  EXPECT_FALSE(plot.IsScalingSubject(&plot.GetImp2D()->AxisOf(1)));
  EXPECT_FALSE(plot.IsScalingSubject(nullptr));

  listener.count = 0;
  // Four scale changes on two axes are made in this batch, and together they give one notification
  // when drawing is switched on again.
  plot.SetUpdatePlot(false, false);
  plot.SetXScale(1, 9, -99);
  plot.SetXScale(2, 10, -99);
  plot.SetYScale(-1, 1, -99);
  plot.SetYScale(-2, 2, -99);
  EXPECT_EQ(listener.count, 0) << "held while drawing is off";
  plot.SetUpdatePlot(true, false);
  EXPECT_EQ(listener.count, 1);

  listener.count = 0;
  // This hold applies outside batches. The end of a batch still sends its one notification, and
  // the hold then applies again, so the later single change adds nothing to the count.
  plot.SendScaleListenerUpdates(false);
  plot.SetUpdatePlot(false, false);
  plot.SetXScale(1, 2, -99);
  plot.SetYScale(1, 2, -99);
  plot.SetUpdatePlot(true, false);
  EXPECT_EQ(listener.count, 1) << "also when updates were switched off before";
  plot.SetXScale(3, 4, -99);
  EXPECT_EQ(listener.count, 1) << "and the hold is back afterwards";

  listener.count = 0;
  // Sending is switched on first, so that a count of 0 below comes from UpdateOff and UpdateOn and
  // not from the hold.
  plot.SendScaleListenerUpdates(true);
  plot.UpdateOff();
  for (int r = 1; r <= 5; ++r) plot.SetYVal(1, r, r * 10.0);
  plot.UpdateOn();
  EXPECT_EQ(listener.count, 0) << "UpdateOff/UpdateOn send no notification of their own";
}

TEST_F(PlotWindow, ThreeCopiesDestroyTheChartOnce) {
  // Plain pointers let the test choose the order in which the handles go. The copy constructor and
  // copy() must both share the one chart rather than make another.
  Plot2D* first = new Plot2D(*m_plot);
  Plot2D* second = static_cast<Plot2D*>(m_plot->copy());
  // Kept as a number, because the chart is still looked up by it after all the plots that share it
  // are gone.
  const int handle = HandleOf(*m_plot);
  ASSERT_NE(ovch::FindChart2D(handle), nullptr);
  // The log is a reference into the chart's record, so it is read only here, while the chart
  // exists.
  const std::vector<std::string>& log = ovch::FindChart2D(handle)->Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().rfind("XrtCreateWindow", 0), 0u) << "one window, made once";

  first->SetAvailable(false);
  EXPECT_TRUE(m_plot->GetAvailable()) << "the available flag is the handle's own";
  second->SetYAxis("shared");
  EXPECT_EQ(m_plot->GetYAxis(), CString("shared"));

  Plot2D& self = *m_plot;
  // A share lost or gained by this assignment would show below, where the chart must go with the
  // last handle, neither sooner nor later.
  self = *m_plot;
  EXPECT_TRUE(m_plot->IsLegal()) << "assigning a handle to itself keeps the plot";

  delete second;
  EXPECT_NE(ovch::FindChart2D(handle), nullptr);
  m_plot.reset();
  EXPECT_NE(ovch::FindChart2D(handle), nullptr) << "still held by one handle";
  EXPECT_TRUE(first->IsLegal());
  delete first;
  EXPECT_EQ(ovch::FindChart2D(handle), nullptr) << "the last handle destroyed the chart";

  Plot2D other(&m_parent, CRect(0, 0, 100, 100), 2, WS_VISIBLE);
  // The calls that follow run on a plot without a chart. They must return normally, GetRegion must
  // give 0, and a second Destroy is allowed.
  other.Destroy();
  EXPECT_FALSE(other.IsLegal()) << "Destroy drops the chart while the handle lives";
  other.SetUpdatePlot(false, true);
  other.SetUpdatePlot(true, true);
  other.TransferData();
  other.SetLegend(LegendAutomatic);
  EXPECT_EQ(other.GetRegion(CPoint(5, 5)), 0);
  other.Destroy();
}

TEST_F(PlotWindow, AutomaticLegendShowsTwoToSixNames) {
  Plot2D& plot = *m_plot;
  // The counts lie on both sides of each bound: 1 and 2 at the lower, 6 and 7 at the upper. There
  // are seven series in every round; only the number with a name changes.
  for (int named : {1, 2, 6, 7}) {
    Fill(plot, 7, 3, false);
    // A series with an empty name counts as unnamed. The text built here lives only until the call
    // returns, so the plot has to keep its own copy.
    for (int s = 1; s <= 7; ++s) plot.SetSeriesName(s, s <= named ? ("class " + std::to_string(s)).c_str() : "");
    plot.SetLegend(LegendAutomatic);
    EXPECT_EQ(plot.IsLegendVisible(), named >= 2 && named <= 6) << named << " named series";
  }
  plot.SetLegend(LegendHidden);
  EXPECT_FALSE(plot.IsLegendVisible());
  EXPECT_EQ(plot.GetLegendVisibility(), LegendHidden);
}

TEST_F(PlotWindow, ValuesReadBackAndCountsAreHonoured) {
  Plot2D& plot = *m_plot;
  Fill(plot, 2, 5, true);
  EXPECT_EQ(plot.GetNSeries(), 2);
  EXPECT_EQ(plot.GetNRows(1), 5);
  // Rows land at their own index, so an array for 5 rows needs 6 elements.
  float values[6] = {-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(plot.GetXVector(1, values, 5), 5);
  EXPECT_EQ(values[0], -1) << "element 0 is not touched";
  EXPECT_EQ(values[5], 5);
  float small[3] = {-1, -1, -1};
  EXPECT_EQ(plot.GetYVector(2, small, 2), 2) << "no more than the count given";
  EXPECT_EQ(small[2], 0.5f * 2 - 2);

  // The extremes span all series: 1.5 is row 5 of series 1, and -1.5 is row 1 of series 2.
  EXPECT_DOUBLE_EQ(plot.GetMaxYVal(), 1.5);
  EXPECT_DOUBLE_EQ(plot.GetMinYVal(), -1.5);
  // Taken as a number, -99 would become the new minimum.
  plot.SetYVal(1, 3, -99);
  plot.SetUpdatePlot(false, true);
  plot.SetUpdatePlot(true, true);
  EXPECT_DOUBLE_EQ(plot.GetMinYVal(), -1.5) << "recomputed, missing values skipped";

  plot.SetSeriesName(2, "B", "second");
  EXPECT_EQ(plot.GetSeriesName(2), CString("B"));
  EXPECT_EQ(plot.GetSeriesName(2, true), CString("second"));

  // A plot whose values are all missing scales to -99, never NaN.
  Plot2D empty(&m_parent, CRect(0, 0, 200, 200), 3, WS_VISIBLE);
  empty.SetValuesAsVector(1);
  empty.SetNumSeries(1);
  // Row 2 is never given a value, so rows left unset must count as missing too.
  empty.SetNumRows(1, 2);
  empty.SetXVal(1, 1, -99);
  empty.SetYVal(1, 1, -99);
  double low = 0, high = 0;
  empty.GetIdealYScale(low, high);
  EXPECT_EQ(low, -99);
  EXPECT_EQ(high, -99);
  empty.GetIdealXScale(low, high);
  EXPECT_EQ(low, -99);
  // Preset values show that a failed GetCoord leaves its outputs alone.
  double x = 5, y = 5;
  Plot2D none(&m_parent, CRect(0, 0, 200, 200), 4, WS_VISIBLE);
  EXPECT_FALSE(none.GetCoord(CPoint(50, 50), x, y)) << "no series";
  EXPECT_EQ(x, 5);
}

TEST_F(PlotWindow, PixelsAndCoordinatesInvert) {
  Plot2D& plot = *m_plot;
  Fill(plot, 1, 10, true);
  CPoint pixel;
  // The point lies on the filled line, as 0.5 * 4 - 1 = 1, so the same pixel also serves the index
  // lookups below.
  ASSERT_TRUE(plot.GetPixel(4, 1, pixel));
  double x = 0, y = 0;
  ASSERT_TRUE(plot.GetCoord(pixel, x, y));
  // A pixel has whole coordinates, so the way back to data values is only close, not exact.
  EXPECT_NEAR(x, 4, 0.05);
  EXPECT_NEAR(y, 1, 0.05);
  int series = 0, row = 0;
  EXPECT_TRUE(plot.GetIndex(pixel, series, row, 3)) << "the point (4, 1) is row 4";
  EXPECT_EQ(series, 1);
  EXPECT_EQ(row, 4);
  std::vector<OvPlotIndexData> near;
  EXPECT_GE(plot.GetIndexVector(pixel, 3, near), 1);
  EXPECT_EQ(near.front().row, 4);

  CString xs, ys;
  EXPECT_FALSE(plot.GetCoord(2, 2, xs, ys)) << "outside the plot area";
  EXPECT_TRUE(xs.IsEmpty() && ys.IsEmpty());
  EXPECT_TRUE(plot.GetCoord(pixel.x, pixel.y, xs, ys));
}

TEST(NumberFormats, TextsOfTheSevenCodes) {
  // Each row holds the format code, the decimals, the flag for a raised exponent and the exact
  // text wanted. With code 5 the decimals leave no trace in the text; with code 6 the flag wraps
  // the exponent in markup.
  struct Case {
    int code, decimals;
    bool raised;
    const char* text;
  } cases[] = {
      {0, 2, false, ""},
      {1, 0, false, "0"},
      {1, 2, false, "0.00"},
      {2, 0, false, "$#,##0;-$#.##0"},
      {2, 1, false, "$#,##0.0;-$#.##0.0"},
      {3, 2, false, "$* #,##0.00;-$* #,##0.00"},
      {4, 0, false, "0%;-0%"},
      {4, 3, false, "0.000%;-0.000"},
      {5, 2, false, "0 ?/?"},
      {6, 0, false, "0E+00"},
      {6, 2, false, "0.00E+00"},
      {6, 1, true, "0.0[hide]E[show][height 75%][align top(0)]-00[height 100%]"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(static_cast<const char*>(XrtNumberFormatText(c.code, c.decimals, c.raised)), c.text)
        << c.code << " " << c.decimals;
}

TEST_F(PlotWindow, NumberFormatReachesTheAxisProperty) {
  Axis& y = m_plot->GetChart()->GetChart2DArea().GetAxis(2);
  // The setters of this object act on the axis at once: the control's text changes below although
  // the format is never handed back to the axis.
  ValueFormat format = y.GetValueFormat();
  format.SetDecimals(3);
  // The decimals set before the type survive the change of type, so code 4 comes out with three of
  // them.
  format.SetFormatType(4);
  const char* text = nullptr;
  XrtGetValues(HandleOf(*m_plot), 3079, &text, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "0.000%;-0.000");
  EXPECT_EQ(y.GetValueFormat().GetFormatType(), 4) << "the code is the axis's own";
  format.SetFormatType(0);
  XrtGetValues(HandleOf(*m_plot), 3079, &text, 0);
  EXPECT_TRUE(text == nullptr || *text == '\0') << "code 0 is the control's own format";
}

TEST_F(PlotWindow, AxisAnnotationModes) {
  Plot2D& plot = *m_plot;
  Fill(plot, 1, 3, false);
  // The control draws what its annotation value says: 0 numbers (a new
  // axis), 1 the rows' point labels.
  auto controlMethod = [&] {
    // Neither mode is -1, so a read that fills in nothing cannot pass for one of them.
    int method = -1;
    XrtGetValues(HandleOf(plot), 17152, &method, 0);
    return method;
  };
  EXPECT_TRUE(plot.IsXAxisNumeric());
  EXPECT_EQ(controlMethod(), 0);
  // One label is enough to switch the whole axis from numbers to point labels.
  plot.SetXLabel(1, "a");
  EXPECT_FALSE(plot.IsXAxisNumeric());
  EXPECT_EQ(controlMethod(), 1);
  EXPECT_EQ(plot.GetXLabel(1), CString("a"));
  EXPECT_TRUE(plot.GetXLabel(5).IsEmpty());
  // Four bytes hold three characters and the closing zero.
  char buffer[4];
  plot.SetXLabel(2, "longer text");
  EXPECT_TRUE(plot.GetXLabel(2, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "lon") << "cut to the buffer";
  plot.RemoveXLabels();
  EXPECT_TRUE(plot.IsXAxisNumeric());
  EXPECT_EQ(controlMethod(), 0);

  // The arguments are the start, the step and the number of steps. Four steps of 0.25 from 0 give
  // five labels, 0.00 to 1.00.
  plot.SetXAxisNumbers(0, 0.25, 4);
  Xrt2DAxis& x = static_cast<XrtChart*>(plot.GetChart())->Area().Axis2D(1);
  std::vector<ValueLabel> labels;
  x.GetValueLabels().GetLabels(&labels);
  ASSERT_EQ(labels.size(), 5u);
  EXPECT_STREQ(static_cast<const char*>(labels[0].text), "0.00");
  EXPECT_STREQ(static_cast<const char*>(labels[4].text), "1.00");
  // A whole step of 2 gives labels without decimals; the last one is 0 + 2 * 2.
  plot.SetXAxisNumbers(0, 2, 2);
  labels.clear();
  x.GetValueLabels().GetLabels(&labels);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_STREQ(static_cast<const char*>(labels[2].text), "4");
  plot.SetXAxisNumbers(0, 0.0000001, 1);
  labels.clear();
  x.GetValueLabels().GetLabels(&labels);
  EXPECT_STREQ(static_cast<const char*>(labels[1].text), "1.000e-07");
  // Gives the values 1, 0.5 and 0. A step of -0.5 gets the exponent form that 0.0000001 got, not
  // the two decimals of 0.25, so the sign of the step matters to the form.
  plot.SetXAxisNumbers(1, -0.5, 2);
  labels.clear();
  x.GetValueLabels().GetLabels(&labels);
  ASSERT_EQ(labels.size(), 3u);
  // Looked up by value, so the check does not depend on the order of the labels when the step goes
  // down.
  const auto half = std::find_if(labels.begin(), labels.end(), [](const ValueLabel& l) { return l.value == 0.5; });
  ASSERT_NE(half, labels.end());
  EXPECT_STREQ(static_cast<const char*>(half->text), "5.000e-01") << "a step going down is below 1";
  plot.RemoveXAxisLabels();
  EXPECT_EQ(x.GetValueLabels().GetNumLabels(), 0);

  plot.SetYAxis("hidden meanwhile");
  plot.ShowYAxisTitle(false);
  // A title set while hidden is stored but kept from the control, and it appears once the title is
  // shown again.
  plot.SetYAxis("t[2]");
  const char* title = nullptr;
  XrtGetValues(HandleOf(plot), 3073, &title, 0);
  EXPECT_TRUE(title == nullptr || *title == '\0') << "a hidden title stays off the chart";
  plot.ShowYAxisTitle(true);
  XrtGetValues(HandleOf(plot), 3073, &title, 0);
  EXPECT_STREQ(title, "t[2]");
}

TEST_F(PlotWindow, TimeAxisInvertsInTwoZones) {
  Plot2D& plot = *m_plot;
  const std::int64_t base = 1616889600;  // 2021-03-28 00:00:00 UTC, the night Oslo moves to summer time
  plot.SetXAxisTimeFormat("%Y");
  plot.SetXAxisTime(base, 2, 0);  // hours
  EXPECT_TRUE(plot.IsXAxisTime());
  EXPECT_TRUE(plot.IsXAxisTimeUserDefined());
  // The format goes down to the second because GetValueFromTime reads the text back: 1.25 hours is
  // an hour and 15 minutes, which a shorter format would lose.
  plot.SetXAxisTimeFormat("%Y-%m-%d %H:%M:%S");
  // Oslo is one hour ahead of UTC at value 0 and two hours ahead from 01:00 UTC on, so value 2
  // reads 04:00 there and not 03:00.
  struct Zone {
    const char* tz;
    const char* atZero;
    const char* atTwo;
  } zones[] = {{"UTC", "2021-03-28 00:00:00", "2021-03-28 02:00:00"},
               {"Europe/Oslo", "2021-03-28 01:00:00", "2021-03-28 04:00:00"}};
  for (const Zone& zone : zones) {
    TimeZoneScope scope(zone.tz);
    EXPECT_STREQ(static_cast<const char*>(plot.GetFormattedTime(0)), zone.atZero) << zone.tz;
    EXPECT_STREQ(static_cast<const char*>(plot.GetFormattedTime(2)), zone.atTwo) << zone.tz;
    // Covers times before the base, fractions of an hour and both sides of the clock change. The
    // spring change skips an hour and repeats none, so each local text stands for one moment and
    // the way back can be exact.
    for (double value : {-30.0, -1.0, 0.0, 0.5, 1.0, 1.25, 2.0, 3.0, 24.0, 100.0, 1000.0}) {
      const CString text = plot.GetFormattedTime(value);
      ASSERT_FALSE(text.IsEmpty()) << value;
      EXPECT_EQ(plot.GetValueFromTime(text), static_cast<float>(value)) << zone.tz << " " << text;
    }
    EXPECT_EQ(plot.GetValueFromTime("not a time"), -99.0f);
  }
  {
    TimeZoneScope scope("UTC");
    // The unit is now days and the base 0, so value -1 is one day before 1970. Its mirror image is
    // 1970-01-02, which is printed with a minus in front.
    plot.SetXAxisTime(0, 3, 0);  // days from 1970
    plot.SetXAxisTimeFormat("%Y-%m-%d");
    EXPECT_STREQ(static_cast<const char*>(plot.GetFormattedTime(-1)), "-1970-01-02")
        << "a time before 1970 is the mirrored time with a minus";
    plot.SetXAxisTimeFormat("%Y %Q");
    EXPECT_TRUE(plot.GetFormattedTime(1).IsEmpty()) << "an invalid format gives no text";
  }
  // Removing the labels also ends the time axis, and setting a format afterwards does not bring it
  // back.
  plot.RemoveXLabels();
  EXPECT_FALSE(plot.IsXAxisTimeUserDefined());
  plot.SetXAxisTimeFormat("%H");
  EXPECT_FALSE(plot.IsXAxisTime()) << "the format is left alone on a numeric axis";
}

TEST_F(PlotWindow, PicturesByExtension) {
  Plot2D& plot = *m_plot;
  Fill(plot, 2, 5, true);
  plottest::TempDir dir;
  const std::string jpeg = dir.File("a.jpg.png"), bitmap = dir.File("x.bmp"), png = dir.File("y.png");
  // These three must succeed before the file contents are looked at, so a failure ends the test
  // here.
  ASSERT_TRUE(plot.SaveImage(jpeg.c_str()));
  ASSERT_TRUE(plot.SaveImage(bitmap.c_str()));
  ASSERT_TRUE(plot.SaveImage(png.c_str()));
  // The file tool judges by content, so this shows which encoder ran whatever the name ends in.
  EXPECT_NE(CommandOutput("file -b '" + jpeg + "'").find("JPEG image data"), std::string::npos)
      << "\".jpg\" anywhere in the name is tested first";
  EXPECT_NE(CommandOutput("file -b '" + bitmap + "'").find("PC bitmap"), std::string::npos);
  EXPECT_NE(CommandOutput("file -b '" + png + "'").find("PNG image data"), std::string::npos);
  // Reads back the quality setting estimated from the JPEG data.
  EXPECT_EQ(CommandOutput("identify -format %Q '" + jpeg + "'"), "75");

  EXPECT_FALSE(plot.SaveImage(dir.File("X.PNG").c_str())) << "case matters";
  EXPECT_FALSE(std::filesystem::exists(dir.File("X.PNG")));
  EXPECT_FALSE(plot.SaveImage(dir.File("plain").c_str()));
  EXPECT_FALSE(plot.SaveImage(dir.File("missing/z.png").c_str())) << "a folder that does not exist";
  EXPECT_FALSE(plot.SaveImage("/proc/oz-plot.bmp")) << "a file system that takes no files";
  const std::string locked = dir.File("locked");
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Permission bits do not stop a privileged user such as root, so the checks run only if the
  // folder really refuses writing.
  if (::access(locked.c_str(), W_OK) != 0) {
    EXPECT_FALSE(plot.SaveImage((locked + "/r.jpg").c_str())) << "a read-only folder";
    EXPECT_FALSE(plot.SaveImage((locked + "/r.emf").c_str()));
  }
}

TEST_F(PlotWindow, SymmetricScalingIgnoresAFixedEnd) {
  Plot2D& plot = *m_plot;
  Fill(plot, 1, 10, true);
  // Symmetric scaling would mirror the larger end. With the minimum fixed the maximum follows the
  // usual margin rule instead: 10 + 5 % of 30 = 11.5.
  plot.SetXScale(-20, -99, -99);
  plot.ScaleXSymmetrical(true);
  plot.ResetScales();
  plot.TransferData();
  EXPECT_DOUBLE_EQ(plot.GetXMin(), -20) << "the fixed end stays";
  EXPECT_NEAR(plot.GetXMax(), 10 + 0.05 * (10 - -20), 1e-5) << "the free end is not made 99 by the -99 of the fixed one";
}
