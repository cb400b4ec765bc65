// Label fonts of a 2D plot: data-label fonts and colours, the default label,
// every label at once, and the pixel label that opens towards the middle of
// the plot rectangle. Fonts live in the control's text areas, so every
// wrapper of a label reads the same font.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/charts/ch2d/Xrt2d.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/ConfigDataLabels.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartLabels.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"

namespace {

// Sets label fonts through the plot and reads them back at three levels: the plot's own getters,
// the label wrappers and, in one test, the control's text area. Courier builds the font the tests
// pass in, and FontPlot supplies the plot window, its label list and three points to hang labels
// on. Each test starts with Fill, then makes or places labels, and looks them up by name or
// position to see what arrived.
LOGFONT Courier(int height) {
  LOGFONT font{};
  // A negative lfHeight asks for a character height rather than a cell height, so Courier(16)
  // carries -16, the number the tests compare with.
  font.lfHeight = -height;
  font.lfWeight = 700;
  std::strcpy(font.lfFaceName, "Courier New");
  return font;
}

class FontPlot : public plottest::PlotWindow {
protected:
  ChartLabels& Labels() { return m_plot->GetChart()->GetChartLabels(); }
  // The series and its row count are set before the values, which lie on the diagonal (1,1),
  // (2,2), (3,3).
  void Fill() {
    m_plot->SetNumSeries(1);
    m_plot->SetNumRows(1, 3);
    for (int r = 1; r <= 3; ++r) {
      m_plot->SetXVal(1, r, r);
      m_plot->SetYVal(1, r, r);
    }
  }
};

}  // namespace

TEST_F(FontPlot, DataLabelFontsAndColours) {
  Fill();
  LOGFONT font = Courier(16);
  EXPECT_FALSE(m_plot->SetYLabelFont(1, 2, font, RGB(1, 2, 3))) << "no data label there";
  EXPECT_EQ(Labels().GetNumLabels(), 0) << "and nothing was made";
  m_plot->SetYLabel(1, 2, "two", 0);
  Chart2DLabel label;
  // FindLabel answers a position counted from 1 and 0 for no match, so anything above 0 means
  // found. This wrapper is taken before the font changes, which lets it show later that the font
  // is shared.
  ASSERT_GT(Labels().FindLabel("l1,2", &label), 0);
  label.Get2DImp()->GetInterior().SetForegroundColor(RGB(9, 9, 9));
  // The text colour was just set to RGB(9, 9, 9) so that there is a known value to keep. RGB
  // leaves the top byte zero, so -1 cannot collide with a real colour.
  ASSERT_TRUE(m_plot->SetYLabelFont(1, 2, font, static_cast<COLORREF>(-1)));
  LOGFONT back{};
  COLORREF colour = 0;
  ASSERT_TRUE(m_plot->GetYLabelFont(1, 2, back, colour));
  EXPECT_STREQ(back.lfFaceName, "Courier New");
  EXPECT_EQ(back.lfHeight, -16);
  EXPECT_EQ(back.lfWeight, 700);
  EXPECT_EQ(colour, RGB(9, 9, 9)) << "-1 keeps the text colour";
  EXPECT_EQ(label.Get2DImp()->GetFont().GetName(), CString("Courier New")) << "a wrapper made before reads it too";
  // The control draws the text area with that font.
  auto& imp = static_cast<XrtChart2DLabel&>(*label.Get2DImp());
  const void* raw = nullptr;
  // The arguments are pairs of resource number and address, ended by 0. The control hands back a
  // pointer, which is read as a LOGFONT below.
  XrtTextAreaGetValues(imp.TextArea(), 2052, &raw, 0);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(static_cast<const LOGFONT*>(raw)->lfHeight, -16);
  ASSERT_TRUE(m_plot->SetYLabelFont(1, 2, font, RGB(200, 0, 0)));
  m_plot->GetYLabelFont(1, 2, back, colour);
  EXPECT_EQ(colour, RGB(200, 0, 0));
  // Height -3 serves as a marker: point 3 has no label, so the failing getter must leave it
  // standing.
  LOGFONT untouched = Courier(3);
  EXPECT_FALSE(m_plot->GetYLabelFont(1, 3, untouched, colour));
  EXPECT_EQ(untouched.lfHeight, -3) << "outputs untouched";
}

TEST_F(FontPlot, DefaultFontReachesEveryLabelAndTheDefault) {
  Fill();
  LOGFONT none{};
  EXPECT_FALSE(m_plot->GetDefaultFont(none)) << "no default label yet";
  m_plot->SetYLabel(1, 1, "one", 0);
  m_plot->AddLabel(2.0, 2.0, "note", nullptr, 0);
  const LOGFONT font = Courier(20);
  m_plot->SetDefaultFont(font, RGB(0, 0, 200));
  LOGFONT back{};
  ASSERT_TRUE(m_plot->GetDefaultFont(back));
  EXPECT_STREQ(back.lfFaceName, "Courier New");
  // Both kinds of label are covered here, the data label of point 1 and the free one called
  // "note".
  for (int i = 1; i <= Labels().GetNumLabels(); ++i) {
    Chart2DLabel label;
    ASSERT_TRUE(Labels().GetLabel(i, &label));
    EXPECT_EQ(label.Get2DImp()->GetFont().GetName(), CString("Courier New")) << i;
    EXPECT_EQ(label.Get2DImp()->GetInterior().GetForegroundColor(), RGB(0, 0, 200)) << i;
  }
  EXPECT_EQ(Labels().GetDefaultLabel().Get2DImp()->GetInterior().GetForegroundColor(), RGB(0, 0, 200));

  // This call carries a font and no colour, so the height goes from -20 to -11 while the blue of
  // the earlier call remains.
  m_plot->SetDefaultYLabel(Courier(11));
  ASSERT_TRUE(m_plot->GetDefaultFont(back));
  EXPECT_EQ(back.lfHeight, -11);
  EXPECT_EQ(Labels().GetDefaultLabel().Get2DImp()->GetInterior().GetForegroundColor(), RGB(0, 0, 200))
      << "the rest of the default label stays";
}

TEST_F(FontPlot, PixelLabelOpensTowardsTheMiddle) {
  Fill();
  RECT plot{};
  m_plot->GetChart()->GetChart2DArea().GetPlotAreaRect(&plot);
  // The middle is found by integer halving from the left and top edges: a rectangle from 10 to 111
  // has its middle at 10 + 50 = 60. The cases below count in pixels from there.
  const int cx = plot.left + (plot.right - plot.left) / 2, cy = plot.top + (plot.bottom - plot.top) / 2;
  // The expected anchor is 5, plus 1 when the point lies left of the middle, plus 2 when it lies
  // above. The middle itself counts as right and below, so (0, 0) gives 5, while a single pixel
  // left gives 6 and a single pixel up gives 7.
  struct Case {
    int dx, dy, anchor;
  } cases[] = {{0, 0, 5}, {10, 10, 5}, {-10, 10, 6}, {10, -10, 7}, {-10, -10, 8}, {-1, 0, 6}, {0, -1, 7}};
  for (const Case& c : cases) {
    m_plot->SetPixelLabel("DataInfo", CPoint(cx + c.dx, cy + c.dy), "info");
    Chart2DLabel label;
    ASSERT_GT(Labels().FindLabel("DataInfo", &label), 0);
    EXPECT_EQ(label.Get2DImp()->GetAnchor(), c.anchor) << c.dx << "," << c.dy;
    int x = 0, y = 0;
    label.Get2DImp()->GetAttachPixel(&x, &y);
    EXPECT_EQ(x, cx + c.dx);
    EXPECT_EQ(y, cy + c.dy);
  }
  EXPECT_EQ(Labels().GetNumLabels(), 1) << "one label moved, never a second";
  EXPECT_TRUE(m_plot->RemovePixelLabel("DataInfo"));
  EXPECT_FALSE(m_plot->RemovePixelLabel("DataInfo"));
}

TEST_F(FontPlot, PixelLabelTakesTheStoredInfoLabelLook) {
  Fill();
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  // The section has no "InfoLabel" entry at this point, so the first pixel label must come out
  // without one and without creating it.
  m_plot->GetImp2D()->AdoptSettingsSection(*section);
  m_plot->SetPixelLabel("first", CPoint(10, 10), "a");
  EXPECT_FALSE(section->HasSection("InfoLabel", 1)) << "nothing is added to the settings";
  {
    // The usual label interface is laid over the settings here, so the colour and border go into
    // the section's "InfoLabel" entry instead of a label in the chart.
    Chart2DLabel stored(new ConfigDataChartLabelImp(*section, "InfoLabel"));
    stored.GetInterior().SetBackgroundColor(RGB(255, 255, 200));
    stored.GetBorder().SetBorderType(2);
  }
  m_plot->GetImp2D()->AdoptSettingsSection(*section);
  m_plot->SetPixelLabel("DataInfo", CPoint(10, 10), "b");
  Chart2DLabel label;
  ASSERT_GT(Labels().FindLabel("DataInfo", &label), 0);
  EXPECT_EQ(label.GetInterior().GetBackgroundColor(), RGB(255, 255, 200));
  EXPECT_EQ(label.GetBorder().GetBorderType(), 2);
}
