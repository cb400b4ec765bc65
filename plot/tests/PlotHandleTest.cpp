// The shared plot handle: redraw and transfer rules, header, legend,
// background image, load-settings signal and the base implementation.
#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include "plot/chart/ChartModel.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/chart/ConfigDataChart.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "plot/chart/xrt2d/XrtChart.h"

namespace {

using plottest::PlotWindow;

// A 2D implementation that counts its transfers.
class CountingImp : public Plot2DImp {
public:
  using Plot2DImp::Plot2DImp;
  // Counts first and then lets the base do the real transfer, so the plot behaves as usual while
  // the test watches.
  void TransferData() override {
    ++transfers;
    Plot2DImp::TransferData();
  }
  // Goes up by one per call and is never reset, so the expected values below are running totals.
  int transfers = 0;
};

class CountingPlot : public Plot2D {
public:
  // Hands the implementation on to Plot2D. The test keeps its own pointer just to read the count
  // and never deletes it.
  explicit CountingPlot(CountingImp* imp) : Plot2D(imp) {}
};

// A settings section in memory.
struct XMLSectionHolder {
  // Must stay ahead of the section: members are initialised in this order, and the section is
  // created from the document. On destruction the section goes first.
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section{document.CreateSubSection("Plot")};
};

// A plain Plot on a bare implementation.
class BarePlot : public Plot {
public:
  BarePlot() = default;
};

}  // namespace

// Walks through the pairs of on/off and transfer flags. The count stays at 0 until redrawing goes
// from off to on with a transfer asked for.
TEST_F(PlotWindow, TransferRunsOnlyWhenRedrawingComesBack) {
  auto* imp = new CountingImp(&m_parent, CRect(0, 0, 300, 200), 9, WS_VISIBLE);
  CountingPlot plot(imp);
  plot.SetUpdatePlot(true, true);
  EXPECT_EQ(imp->transfers, 0) << "redrawing was already on";
  plot.SetUpdatePlot(false, false);
  plot.SetUpdatePlot(true, false);
  EXPECT_EQ(imp->transfers, 0) << "no transfer asked for";
  EXPECT_TRUE(plot.IsUpdate());
  // Asks for a transfer while switching off as well. The two calls together may add just one, so a
  // transfer here on top of the one below would give 2.
  plot.SetUpdatePlot(false, true);
  plot.SetUpdatePlot(true, true);
  EXPECT_EQ(imp->transfers, 1);
}

TEST_F(PlotWindow, HeaderLegendAndSignal) {
  Plot2D& plot = *m_plot;
  Title& header = plot.GetChart()->GetHeader();
  header.GetFont().SetSize(10);
  plot.SetHeader("Scores");
  EXPECT_EQ(plot.GetHeader(), CString("Scores"));
  EXPECT_EQ(header.GetFont().GetSize(), 10) << "the handle never changes the header's size";
  // The implementation's SetHeader also takes a size, so it moves the font from 10 to 14, while
  // the handle's version above left it at 10.
  plot.GetImp()->SetHeader("Bigger", 14);
  EXPECT_EQ(header.GetFont().GetSize(), 14);
  plot.ShowHeader(false);
  EXPECT_FALSE(plot.IsHeaderVisible());
  plot.SetFooter("foot");
  EXPECT_EQ(plot.GetFooter(), CString("foot"));

  EXPECT_TRUE(plot.SetLegend(LegendHidden));
  EXPECT_FALSE(plot.IsLegendVisible());
  plot.SetLegend(LegendShown);
  EXPECT_TRUE(plot.IsLegendVisible());
  // The shared implementation's maximising (the 2D plot saves and restores its own).
  plot.GetImp()->PlotImp::MaximizePlotArea();
  EXPECT_EQ(plot.GetLegendVisibility(), LegendHidden) << "maximising leaves the mode at hidden";
  EXPECT_FALSE(plot.IsFooterVisible());

  int loads = 0;
  boost::signals2::connection connection = plot.ConnectToLoadPlotSettings([&] { ++loads; });
  // The qualified name switches off virtual dispatch and runs the shared version itself. Even with
  // a null section it returns true and fires the signal.
  EXPECT_TRUE(plot.GetImp()->PlotImp::LoadPlotSettings(nullptr));
  EXPECT_EQ(loads, 1);
  // The slot holds a reference to the local counter, and a plain connection does not disconnect
  // itself when it goes out of scope. Cutting it here also lets the second load show that the
  // count stays at 1.
  connection.disconnect();
  plot.GetImp()->PlotImp::LoadPlotSettings(nullptr);
  EXPECT_EQ(loads, 1);

  plot.ShowBorder(true);
  EXPECT_EQ(plot.GetChart()->GetBorder().GetBorderType(), 1);
  plot.SetRotationMode(true);
  EXPECT_TRUE(plot.InRotationMode());
  plot.SetRotationMode(false);
  EXPECT_FALSE(plot.InRotationMode());
}

TEST_F(PlotWindow, DefaultBackgroundImageReachesLaterPlotsOnly) {
  const int before = static_cast<XrtChart*>(m_plot->GetChart())->Handle();
  // The file need not exist, since the test only reads back the name stored in the chart.
  Plot::SetDefaultBackgroundImage("/nonexistent/backdrop.png");
  Plot2D later(&m_parent, CRect(0, 0, 200, 200), 8, WS_VISIBLE);
  // The default belongs to the class and not to one plot. It is replaced as soon as the later plot
  // is built, or plots made by other tests in this process would start with the backdrop.
  Plot::SetDefaultBackgroundImage("");
  const int after = static_cast<XrtChart*>(later.GetChart())->Handle();
  const char* image = nullptr;
  // The arguments after the handle are pairs of an attribute number and the address for its value,
  // and the 0 ends the list.
  XrtGetValues(after, 4096, &image, 0);
  ASSERT_NE(image, nullptr);
  EXPECT_STREQ(image, "/nonexistent/backdrop.png");
  int layout = 0;
  XrtGetValues(after, 22016, &layout, 0);
  EXPECT_EQ(layout, 3) << "layout 2 of the model";
  // Cleared so that the name read from the later plot cannot pass for an answer if the next call
  // leaves the pointer alone.
  image = nullptr;
  XrtGetValues(before, 4096, &image, 0);
  EXPECT_TRUE(image == nullptr || *image == '\0') << "earlier plots keep theirs";
}

TEST(PlotBase, BareImplementationAndCopy) {
  BarePlot plot;
  EXPECT_EQ(plot.copy(), nullptr);
  EXPECT_FALSE(plot.IsLegal());
  EXPECT_FALSE(plot.IsZoomed());
  EXPECT_TRUE(plot.RemovePixelLabel("x"));
  EXPECT_TRUE(plot.GetHeader().IsEmpty());
  EXPECT_EQ(plot.GetRegion(CPoint(1, 1)), 0);
  // No expectation follows these two calls: with the bare implementation it is enough that they
  // return.
  plot.SetUpdatePlot(false, true);
  plot.TransferData();
}

TEST_F(PlotWindow, PointColoursAndSymbols) {
  Plot2D& plot = *m_plot;
  plot.SetNumSeries(1);
  plot.SetNumRows(1, 3);
  plot.SetSeriesColor(1, 0x000022);
  // Point 2 now has 0x0000EE over its series' 0x000022. Clearing the point styles further down has
  // to bring 0x000022 back.
  plot.SetPointColor(1, 2, 0x0000EE);
  SeriesData data;
  plot.GetPointSymbolStyle(1, 2, data);
  EXPECT_EQ(data.symbolColor, 0x0000EEu) << "a scatter point's symbol colour";
  plot.SetPointSymbolStyle(1, 2, 4, -1);
  plot.GetPointSymbolStyle(1, 2, data);
  EXPECT_EQ(data.shape, 4);
  plot.ClearPointStyles();
  plot.GetPointSymbolStyle(1, 2, data);
  EXPECT_EQ(data.symbolColor, 0x000022u) << "cleared: the point is its series again";
  // Clears a second time, when no point style is left, which has to be harmless.
  plot.ClearPointStyles();
}

TEST_F(PlotWindow, SeriesStylesPerSeriesAndStored) {
  Plot2D& plot = *m_plot;
  plot.SetNumSeries(1);
  plot.SetNumRows(1, 2);
  plot.ShowSeriesSymbols(false, 2);
  EXPECT_TRUE(plot.GetChart()->GetChartGroup(1).GetChartStyle(1).IsSymbolVisible()) << "no data set 2: nothing";
  plot.ShowSeriesLines(true, 1);
  EXPECT_TRUE(plot.IsSeriesLineVisible(1));
  plot.SetSymbolColor(1, 0x0000AB);
  SeriesData data;
  plot.GetSeriesSymbolStyle(1, data, 1);
  EXPECT_EQ(data.symbolColor, 0x0000ABu);
  EXPECT_TRUE(plot.IsRegressionLineAvailable());

  // This document has no file name. Saving the series style goes to the section alone, unlike
  // SavePlotSettings in the appearance test below.
  XMLSectionHolder holder;
  ASSERT_TRUE(plot.SavePlotSeriesStyle(holder.section.get()));
  plot.SetSymbolColor(1, 0x000001);
  ASSERT_TRUE(plot.LoadPlotSeriesStyle(holder.section.get()));
  plot.GetSeriesSymbolStyle(1, data, 1);
  EXPECT_EQ(data.symbolColor, 0x0000ABu) << "read back from the section";

  ChartGroup& limits = plot.GetChart()->GetChartGroup(2);
  // Three data sets come first because the list holds one entry per style of this group. The 0 in
  // the middle shows that the entries are applied one by one and not as a single switch.
  limits.GetData().SetNumSets(3);
  std::vector<int> shown;
  plot.SetLimitsVisible({1, 0, 1});
  plot.IsLimitsVisible(shown);
  EXPECT_EQ(shown, (std::vector<int>{1, 0, 1})) << "one entry per style of group 2";

  plot.SetType(Plot2DBar);
  EXPECT_FALSE(plot.IsRegressionLineAvailable());
  // Read after the change to bars, as the change itself may alter it. Asking for the opposite
  // value then makes the check meaningful whichever state the plot is in.
  const bool before = plot.IsSeriesLineVisible(1);
  plot.ShowSeriesLines(!before);
  EXPECT_EQ(plot.IsSeriesLineVisible(1), before) << "bar plots keep their lines";

  // Rows count from 1 here: two rows return 2, and row 2's 7.5 lands in values[2]. The array
  // therefore needs one slot more than there are rows. 7.5 is exact as a float, so a plain
  // comparison works.
  float values[3] = {0, 0, 0};
  plot.SetYVal(1, 2, 7.5);
  EXPECT_EQ(plot.GetSetValues(1, false, 1, values), 2);
  EXPECT_EQ(values[2], 7.5f);
}

TEST_F(PlotWindow, AppearanceRoundTripsThroughASettingsSection) {
  Plot2D& plot = *m_plot;
  Chart& chart = *plot.GetChart();
  chart.GetHeader().SetTextAdjust(0);
  chart.GetLegend().SetAnchor(3);
  chart.GetChart2DArea().GetPlotAreaInterior().SetBackgroundColor(0x00E0F0F0);
  chart.GetChart2DArea().SetBoxed(false);
  // Saving ends by writing the settings file: the document needs one.
  plottest::TempDir dir;
  XMLSectionHolder holder{XMLSection(dir.File("plot.xml").c_str())};
  ASSERT_TRUE(plot.SavePlotSettings(holder.section.get(), false));

  Plot2D other(&m_parent, CRect(0, 0, 300, 200), 11, WS_VISIBLE);
  // Reads the saved section as a chart in its own right and copies it into a second plot. The
  // values checked below thus come from the section and not from the plot that was saved.
  ConfigDataChart stored(*holder.section, 1, 1);
  other.GetChart()->CopyFrom(stored, false);
  Chart& copy = *other.GetChart();
  EXPECT_EQ(copy.GetHeader().GetTextAdjust(), 0);
  EXPECT_EQ(copy.GetLegend().GetAnchor(), 3);
  EXPECT_EQ(copy.GetChart2DArea().GetPlotAreaInterior().GetBackgroundColor(), 0x00E0F0F0u);
  EXPECT_FALSE(copy.GetChart2DArea().IsBoxed());
}
