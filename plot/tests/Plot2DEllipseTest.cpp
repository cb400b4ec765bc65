// Ellipses of a 2D plot: numbering with placeholders, the 480-point outline
// clockwise from the top, reading the geometry back, the automatic scales
// holding the outline, and the stored outline styles.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"

namespace {

using plottest::PlotWindow;

// GetSetValues fills from index 1 and returns the point count, so the buffer has one spare entry
// in front and the result has n + 1. The buffer fits sets of up to kEllipsePoints points.
std::vector<float> EllipseSetValues(Plot2D& plot, bool x, int set) {
  std::vector<float> values(Plot2DImp::kEllipsePoints + 1);
  const int n = plot.GetSetValues(2, x, set, values.data());
  values.resize(n + 1);
  return values;  // 1-based
}

}  // namespace

TEST_F(PlotWindow, EllipseNumberThreeOnAnEmptyPlotLeavesTwoPlaceholders) {
  Plot2DImp& imp = *m_plot->GetImp2D();
  // The arguments are number, x radius, y radius, centre x, centre y and name. Ellipse numbers and
  // set numbers differ: placeholders hold set 0, so ellipse 3 gets the first set, 1.
  m_plot->SetEllipse(3, 2, 1, 0, 0, "T2");
  ASSERT_EQ(imp.NumEllipses(), 3);
  EXPECT_EQ(imp.EllipseSet(1), 0);
  EXPECT_EQ(imp.EllipseSet(2), 0);
  EXPECT_EQ(imp.EllipseSet(3), 1);
  double right, top, cx, cy;
  EXPECT_FALSE(imp.GetEllipse(1, right, top, cx, cy)) << "a placeholder has no outline";

  // Filling placeholder 1 takes a new set and names its series label.
  m_plot->SetEllipse(1, 1, 1, 5, 5, "Inner");
  // Sets are handed out in order of creation, so ellipse 1 gets set 2, and its name goes to series
  // label 2.
  EXPECT_EQ(imp.EllipseSet(1), 2);
  EXPECT_EQ(m_plot->GetChart()->GetChartGroup(2).GetSeriesLabels().GetLabel(2), CString("Inner"));

  // Setting an ellipse again moves it and keeps its set.
  m_plot->SetEllipse(3, 4, 3, 1, 1, "Other");
  EXPECT_EQ(imp.EllipseSet(3), 1);
  ASSERT_TRUE(imp.GetEllipse(3, right, top, cx, cy));
  // GetEllipse gives the rightmost x and the topmost y, not the radii: 1 + 4 = 5 and 1 + 3 = 4.
  EXPECT_FLOAT_EQ(right, 5);
  EXPECT_FLOAT_EQ(top, 4);
  EXPECT_EQ(m_plot->GetChart()->GetChartGroup(2).GetChartStyle(1).GetSymbolShape(), 0) << "outlines draw no symbols";
}

TEST_F(PlotWindow, EllipseOutlineRunsClockwiseFromTheTopAndCloses) {
  m_plot->SetEllipse(1, 2, 1, 0, 0, "");
  const auto xs = EllipseSetValues(*m_plot, true, 1), ys = EllipseSetValues(*m_plot, false, 1);
  // 480 points plus the unused entry 0.
  ASSERT_EQ(xs.size(), 481u);
  // The outline is four quarters of 120 points. Each quarter includes both of its ends, so the
  // extremes come twice in a row: 119 and 120 are both the rightmost point. Within a quarter x
  // moves in steps of rx / 119.
  struct Case {
    int index;  // from 0
    float x, y;
  } cases[] = {{0, 0, 1}, {119, 2, 0}, {120, 2, 0}, {239, 0, -1}, {240, 0, -1}, {359, -2, 0}, {360, -2, 0}, {479, 0, 1},
               // Between the extremes the outline follows y = ry * sqrt(1 - x^2 / rx^2):
               // x = 60 * 2 / 119 gives 0.8635859 (worked out in double precision).
               {60, 1.0084034f, 0.8635859f}, {179, 1.0084034f, -0.8635859f}, {300, -1.0084034f, -0.8635859f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(xs[c.index + 1], c.x) << "point " << c.index;
    EXPECT_FLOAT_EQ(ys[c.index + 1], c.y) << "point " << c.index;
  }
  // The quadrants mirror each other exactly.
  for (int k = 0; k < 120; ++k) {
    // The second quarter repeats the first backwards with y negated, the third has the first's x
    // negated, and the fourth has its y values backwards. EXPECT_EQ allows no rounding difference
    // between them.
    EXPECT_EQ(xs[k + 1], xs[239 - k + 1]);
    EXPECT_EQ(ys[k + 1], -ys[239 - k + 1]);
    EXPECT_EQ(xs[240 + k + 1], -xs[k + 1]);
    EXPECT_EQ(ys[479 - k + 1], ys[k + 1]);
  }
  // Clockwise: from the top the outline first moves right, then down.
  EXPECT_GT(xs[2], xs[1]);
  EXPECT_LT(ys[2], ys[1]);

  // The centre starts at 7 so that a call which failed to write it would be noticed; the result
  // must be exactly 0.
  double right = 0, top = 0, cx = 7, cy = 7;
  ASSERT_TRUE(m_plot->GetImp2D()->GetEllipse(1, right, top, cx, cy));
  EXPECT_FLOAT_EQ(right, 2);
  EXPECT_FLOAT_EQ(top, 1);
  EXPECT_EQ(cx, 0.0);
  EXPECT_EQ(cy, 0.0);
}

TEST_F(PlotWindow, EllipseOfZeroWidthSitsOnItsCentre) {
  m_plot->SetEllipse(1, 0, 3, 1.5, -2, "");
  const auto xs = EllipseSetValues(*m_plot, true, 1), ys = EllipseSetValues(*m_plot, false, 1);
  // With an x radius of 0 the outline formula would divide 0 by 0. The whole outline falls onto
  // the centre instead, even though the y radius is 3, and all 480 points are still there.
  for (size_t i = 1; i < xs.size(); ++i) {
    ASSERT_FLOAT_EQ(xs[i], 1.5f) << i;
    ASSERT_FLOAT_EQ(ys[i], -2.0f) << i;
  }
}

TEST_F(PlotWindow, AutomaticScalesHoldTheEllipse) {
  Plot2D& plot = *m_plot;
  // Updates are held back while data and ellipse go in, so the scales are worked out once with
  // both present.
  plot.SetUpdatePlot(false, false);
  plot.SetNumSeries(1);
  plot.SetNumRows(1, 2);
  plot.SetXVal(1, 1, -1);
  plot.SetYVal(1, 1, -0.5);
  plot.SetXVal(1, 2, 1);
  plot.SetYVal(1, 2, 0.5);
  plot.SetEllipse(1, 4, 2, 0, 0, "");
  plot.SetUpdatePlot(true, true);
  Plot2DImp& imp = *plot.GetImp2D();
  // The data reach only 1 in x and 0.5 in y, so limits of 4 and 2 can come from nothing but the
  // ellipse.
  EXPECT_LE(imp.GetXMin(), -4);
  EXPECT_GE(imp.GetXMax(), 4);
  EXPECT_LE(imp.GetYMin(), -2);
  EXPECT_GE(imp.GetYMax(), 2);
  // Recomputed from the points after the transfer, the outline still counts.
  imp.ClearDataRanges();
  EXPECT_FLOAT_EQ(imp.GetMinXVal(), -4);
  EXPECT_FLOAT_EQ(imp.GetMaxYVal(), 2);

  EXPECT_TRUE(imp.HasEllipses());
  // HasEllipses asks for visible outlines: hiding the single ellipse turns it false before the
  // ellipse itself is removed.
  plot.SetEllipseVisible(1, false);
  EXPECT_FALSE(imp.HasEllipses());
  // Dropping the group-2 sets must clear the ellipse table as well, or its entries would refer to
  // sets that are gone.
  imp.RemoveGroup2Sets();
  EXPECT_EQ(imp.NumEllipses(), 0);
}

TEST_F(PlotWindow, EllipseOutlineTakesItsNamedStyleElseTheEllipseKeys) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  // These keys, ending in "Ellipse", are the fallback for names without an entry of their own.
  section->WriteInt("LimitLineEllipse", 2);
  section->WriteInt("LimitColorEllipse", 0x0000FF);
  section->WriteInt("LimitLineWidthEllipse", 3);
  {
    std::unique_ptr<ConfigurationSection> named(section->CreateSubSection("NamedEllipses"));
    std::unique_ptr<ConfigurationSection> entry(named->CreateSubSection("Ellipse", 1));
    // An entry is matched by its "Name" value, not by its place in the list.
    entry->WriteKey("Name", "T2 95%");
    entry->WriteInt("LimitLine", 4);
    entry->WriteInt("LimitColor", 0x00FF00);
    entry->WriteInt("LimitLineWidth", 2);
  }
  Plot2D& plot = *m_plot;
  // The section has to be adopted before the ellipses are made, because each outline takes its
  // style when it is set.
  plot.GetImp2D()->AdoptSettingsSection(*section);
  plot.SetEllipse(1, 1, 1, 0, 0, "T2 95%");
  plot.SetEllipse(2, 2, 2, 0, 0, "Unknown");
  ChartGroup& group = plot.GetChart()->GetChartGroup(2);
  const Line& named = group.GetChartStyle(1).GetLine();
  EXPECT_EQ(named.GetPattern(), 4);
  EXPECT_EQ(named.GetColor(), 0x00FF00u);
  EXPECT_EQ(named.GetWidth(), 2);
  const Line& fallback = group.GetChartStyle(2).GetLine();
  EXPECT_EQ(fallback.GetPattern(), 2) << "no named entry: the section's \"Ellipse\" keys";
  EXPECT_EQ(fallback.GetColor(), 0x0000FFu);
  EXPECT_EQ(fallback.GetWidth(), 3);

  // Re-styling after a load follows the section as it is now.
  section->WriteInt("LimitLineEllipse", 1);
  // Changing the section doesn't restyle existing outlines by itself; ApplyEllipseStyles goes over
  // them again. The fallback pattern changes from 2 to 1, while the named ellipse keeps its own 4.
  plot.GetImp2D()->AdoptSettingsSection(*section);
  plot.GetImp2D()->ApplyEllipseStyles();
  EXPECT_EQ(group.GetChartStyle(2).GetLine().GetPattern(), 1);
  EXPECT_EQ(group.GetChartStyle(1).GetLine().GetPattern(), 4);
}

TEST_F(PlotWindow, ZeroLinesSpanTheShownRangeAndReuseTheirSets) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  section->WriteInt("LimitLineZero", 3);
  section->WriteInt("LimitColorZero", 0x123456);
  Plot2D& plot = *m_plot;
  Plot2DImp& imp = *plot.GetImp2D();
  imp.AdoptSettingsSection(*section);
  plot.SetUpdatePlot(false, false);
  plot.SetNumSeries(1);
  plot.SetNumRows(1, 2);
  plot.SetXVal(1, 1, -2);
  plot.SetYVal(1, 1, -1);
  plot.SetXVal(1, 2, 3);
  plot.SetYVal(1, 2, 4);
  plot.SetUpdatePlot(true, true);

  // Even a call that hides the line makes its set and styles it, so a later show has only to
  // switch the line on.
  EXPECT_TRUE(imp.SetZeroLineX(false));
  EXPECT_EQ(imp.GetZeroLineSeries(1), 1) << "the first group-2 set";
  // 1 stands for the line at x = 0 and 2 for the line at y = 0; a result of 0 means that no set
  // has been made yet.
  EXPECT_EQ(imp.GetZeroLineSeries(2), 0);
  ChartGroup& group = plot.GetChart()->GetChartGroup(2);
  EXPECT_FALSE(group.GetChartStyle(1).GetLine().IsVisible());
  EXPECT_EQ(group.GetChartStyle(1).GetSymbolShape(), 0);
  EXPECT_EQ(group.GetChartStyle(1).GetLine().GetColor(), 0x123456u) << "the stored \"Zero\" style";
  imp.SetZeroLineX(true);
  EXPECT_EQ(imp.Group2SetsInUse(), 1) << "shown again without another set";
  EXPECT_TRUE(group.GetChartStyle(1).GetLine().IsVisible());

  // Two points in arrays of three, since values start at index 1. The result reads x1, y1, x2, y2.
  auto line = [&](int set) {
    std::vector<float> xs(3), ys(3);
    plot.GetSetValues(2, true, set, xs.data());
    plot.GetSetValues(2, false, set, ys.data());
    return std::vector<float>{xs[1], ys[1], xs[2], ys[2]};
  };
  EXPECT_EQ(line(1), (std::vector<float>{0, static_cast<float>(imp.GetYMin()), 0, static_cast<float>(imp.GetYMax())}));
  // The line follows the new scale without another call to SetZeroLineX.
  plot.SetYScale(-10, 20, -99);
  EXPECT_EQ(line(1), (std::vector<float>{0, -10, 0, 20})) << "re-spanned after the y scale changed";

  imp.SetZeroLineY(true);
  EXPECT_EQ(imp.GetZeroLineSeries(2), 2);
  EXPECT_EQ(line(2), (std::vector<float>{static_cast<float>(imp.GetXMin()), 0, static_cast<float>(imp.GetXMax()), 0}));
  // Zero lines never widen the automatic scales.
  imp.ClearDataRanges();
  // The line at x = 0 now reaches up to 20, yet the largest data value stays 4, so its points were
  // left out.
  EXPECT_FLOAT_EQ(imp.GetMaxYVal(), 4);

  // The width was never written to the section above, so finding 4 there shows that
  // SaveZeroLineStyle took it from the chart's style.
  group.GetChartStyle(1).GetLine().SetWidth(4);
  imp.SaveZeroLineStyle();
  int width = 0;
  ASSERT_TRUE(imp.SettingsSection()->ReadInt("LimitLineWidthZero", width));
  EXPECT_EQ(width, 4);
}
