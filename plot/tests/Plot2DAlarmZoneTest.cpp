// Alarm zones: the 2D control's zones behind the chart model (shared records,
// default look, current zone by name) and the numbered zones of a 2D plot
// with their captions, placement, hit test, outline and removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt2d/XrtAlarmZones.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/views/NamedColors.h"
#include "utilities/Exception.h"

namespace {

// Each test here reaches the same zones by three routes: the numbered calls of m_plot, the chart
// model's AlarmZones and, through the handle, the control's own records. A value set on one route
// is read back on another to show that they agree.
class ZonePlot : public plottest::PlotWindow {
protected:
  Plot2DImp& Imp() { return *m_plot->GetImp2D(); }
  AlarmZones& Zones() { return m_plot->GetChart()->GetChart2DArea().GetAlarmZones(); }
  int Handle() { return Imp().Xrt().Handle(); }
  // A 0..10 square of data so that the scales are known.
  void Fill() {
    // Series and rows must exist before values go in, so the counts come first. The fixed scales
    // let a test work out by hand where a data point lies on the plot rectangle.
    m_plot->SetNumSeries(1);
    m_plot->SetNumRows(1, 2);
    m_plot->SetXVal(1, 1, 0);
    m_plot->SetYVal(1, 1, 0);
    m_plot->SetXVal(1, 2, 10);
    m_plot->SetYVal(1, 2, 10);
    m_plot->SetXScale(0, 10, -99);
    m_plot->SetYScale(0, 10, -99);
  }
  // Zones count from 1, and the walk follows their index, so comparing the result with a list
  // checks the order as well as the names.
  std::vector<CString> ZoneNames() {
    std::vector<CString> names;
    for (int i = 1; i <= Zones().GetNumZones(); ++i) names.push_back(Zones().GetZone(i).GetName());
    return names;
  }
};

}  // namespace

TEST_F(ZonePlot, ZonesOfTheControlShareOneRecord) {
  AlarmZones& zones = Zones();
  AlarmZone& a = zones.AddZone("band", false);
  a.SetFillColor(0x112233);
  // Copying an AlarmZone copies the handle to the record, not the record, so writes through either
  // object reach both.
  AlarmZone copy = a;
  copy.SetText("shared text");
  EXPECT_EQ(a.GetText(), CString("shared text")) << "text set through a copy";
  EXPECT_EQ(copy.GetFillColor(), 0x112233u);
  ASSERT_NE(XrtGetAlarmZone(Handle(), "band"), nullptr);
  EXPECT_EQ(XrtGetAlarmZone(Handle(), "band")->fill_color, 0x112233u) << "the control draws the same record";

  // No font was set on this zone, so these are the values a zone starts with.
  EXPECT_EQ(a.GetFont().GetName(), CString("Arial"));
  EXPECT_EQ(a.GetFont().GetSize(), 8);

  // This zone is built on DummyAlarmZoneImp and takes no name; it carries the settings that
  // AddZone applies when its second argument is true.
  AlarmZone look(new DummyAlarmZoneImp);
  look.SetLineColor(0x010203);
  look.SetFillColor(0x040506);
  look.SetFillStyle(4);
  look.GetFont().SetName("Courier");
  zones.SetDefaultZone(look);
  // The addresses are compared, not the contents: asking for a known name must hand back the
  // stored object, so a reference taken earlier stays usable.
  EXPECT_EQ(&zones.AddZone("band", true), &a) << "an existing name gives the zone back";
  EXPECT_EQ(a.GetFillColor(), 0x112233u) << "without applying the default again";
  AlarmZone& b = zones.AddZone("second", true);
  EXPECT_EQ(b.GetFillColor(), 0x040506u);
  EXPECT_EQ(b.GetFillStyle(), 4);
  EXPECT_EQ(b.GetFont().GetName(), CString("Courier"));
  // A lookup by an unknown name throws and never hands back an empty zone. Callers that aren't
  // sure of a name must be ready for that.
  EXPECT_THROW(zones.GetZone("none"), Exception);
}

TEST_F(ZonePlot, CurrentZoneFollowsItsNameThroughRemovals) {
  AlarmZones& zones = Zones();
  zones.AddZone("one", false);
  zones.AddZone("two", false);
  zones.AddZone("three", false);
  // "three" is selected at index 3 and slides to index 2 once zone 1 is removed. A selection kept
  // as an index would then point past the end, so it has to follow the name.
  zones.SelectZone(zones.GetZone(3));
  zones.RemoveZone(1);
  ASSERT_TRUE(zones.HasSelection()) << "removing another zone keeps the current one";
  EXPECT_EQ(zones.GetSelectedZone()->GetName(), CString("three"));
  EXPECT_TRUE(zones.RemoveZone("three"));
  EXPECT_FALSE(zones.HasSelection()) << "removing the current zone clears it";
  // The result tells whether a zone was there to remove; a second removal of the same name is
  // harmless and gives false.
  EXPECT_FALSE(zones.RemoveZone("three"));
  { AlarmZone held = zones.GetZone(1); zones.RemoveAllZones(); EXPECT_NE(XrtGetAlarmZone(Handle(), "two"), nullptr) << "a held copy keeps it"; }
  // Only "two" was left, so it was zone 1 and the one held. The copy died at the end of the block,
  // and with it the last reference to the record.
  EXPECT_EQ(XrtGetAlarmZone(Handle(), "two"), nullptr) << "the last copy takes the zone off the control";
}

TEST_F(ZonePlot, NewZonesAreHiddenAndNumbered) {
  EXPECT_EQ(m_plot->GetNumAlarmZones(), 0);
  // Reading a zone number that doesn't exist is allowed: the colour falls back to palette entry
  // 108 and the text to an empty string.
  EXPECT_EQ(m_plot->GetAlarmZoneFillColor(1), OvPlot::GetRGB(static_cast<OvPlot::Color>(108)))
      << "the colour of a plot without zones";
  EXPECT_EQ(m_plot->GetAlarmZoneText(1), CString());
  // The return value is the new zone's number, counted from 1, and the zone's name is built from
  // it. The argument becomes the text, and null leaves the text empty.
  EXPECT_EQ(m_plot->AddAlarmZone(nullptr), 1);
  EXPECT_EQ(m_plot->AddAlarmZone("style"), 2);
  EXPECT_EQ(ZoneNames(), (std::vector<CString>{"AlarmZone 1", "AlarmZone 2"}));
  // A new zone has no place yet, so it stays hidden until SetAlarmZoneLocation gives it one.
  EXPECT_FALSE(Zones().GetZone(1).IsVisible());
  EXPECT_EQ(Zones().GetZone(1).GetText(), CString()) << "no style name";
  EXPECT_EQ(Zones().GetZone(2).GetText(), CString("style"));
}

TEST_F(ZonePlot, LocationIsTurnedRoundAndTheCaptionSitsAtTheCentre) {
  Fill();
  m_plot->AddAlarmZone(nullptr);
  // The arguments are left, width, top and height, with the height running downwards. Negative
  // sizes are turned round: left 5 with width -2 becomes left 3 with width 2, and top 10 with
  // height -3 becomes top 13 with height 3.
  m_plot->SetAlarmZoneLocation(1, 5, -2, 10, -3);
  double x = 0, w = 0, y = 0, h = 0;
  m_plot->GetAlarmZoneLocation(1, x, w, y, h);
  EXPECT_DOUBLE_EQ(x, 3);
  EXPECT_DOUBLE_EQ(w, 2);
  EXPECT_DOUBLE_EQ(y, 13);
  EXPECT_DOUBLE_EQ(h, 3);
  // The control's record must hold the turned-round values too, as floats, and placing the zone
  // has made it visible.
  const XrtAlarmZone* record = XrtGetAlarmZone(Handle(), "AlarmZone 1");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->visible, 1);
  EXPECT_FLOAT_EQ(record->left, 3);
  EXPECT_FLOAT_EQ(record->width, 2);
  EXPECT_FLOAT_EQ(record->top, 13);
  EXPECT_FLOAT_EQ(record->height, 3);

  // The zone now covers x 1..5 and y 8..10, so its centre is 1 + 4/2 = 3 and 10 - 2/2 = 9.
  m_plot->SetAlarmZoneLocation(1, 1, 4, 10, 2);
  m_plot->SetAlarmZoneText(1, "caption");
  EXPECT_EQ(m_plot->GetAlarmZoneText(1), CString("caption"));
  Chart2DLabel label;
  // The caption is a chart label that bears the zone's name, which ties the two together when
  // zones are moved, renumbered or removed.
  ASSERT_GT(m_plot->GetChart()->GetChartLabels().FindLabel("AlarmZone 1", &label), 0);
  float cx = 0, cy = 0;
  label.Get2DImp()->GetAttachCoord(&cx, &cy);
  EXPECT_FLOAT_EQ(cx, 3);
  EXPECT_FLOAT_EQ(cy, 9);
  EXPECT_EQ(label.Get2DImp()->GetAnchor(), 10);
  // The new centre is 5 + 2/2 = 6 and 8 - 2/2 = 7. The label is looked up again before its
  // position is read.
  m_plot->SetAlarmZoneLocation(1, 5, 2, 8, 2);
  m_plot->GetChart()->GetChartLabels().FindLabel("AlarmZone 1", &label);
  label.Get2DImp()->GetAttachCoord(&cx, &cy);
  EXPECT_FLOAT_EQ(cx, 6) << "the caption moves with the zone";
  EXPECT_FLOAT_EQ(cy, 7);
  m_plot->SetAlarmZoneText(1, "");
  EXPECT_FALSE(m_plot->GetChart()->GetChartLabels().HasLabel("AlarmZone 1")) << "an empty text removes the caption";
  EXPECT_EQ(m_plot->GetNumAlarmZones(), 1) << "and leaves the zone";
}

TEST_F(ZonePlot, HitTestTakesTheHighestMovableVisibleZone) {
  Fill();
  for (int i = 0; i < 3; ++i) m_plot->AddAlarmZone(nullptr);
  // Zone 1 covers x 0..5 and zone 2 covers x 2..7, both with y 0..5, so (3, 3) lies in both and
  // the higher number wins. Zone 3 is left unplaced.
  m_plot->SetAlarmZoneLocation(1, 0, 5, 5, 5);
  m_plot->SetAlarmZoneLocation(2, 2, 5, 7, 5);
  int n = 0;
  EXPECT_TRUE(m_plot->GetAlarmZone(3, 3, n));
  EXPECT_EQ(n, 2);
  // A zone that can't be moved is passed over, so the zone beneath it is found at the same point.
  m_plot->SetAlarmZoneMovable(2, false);
  EXPECT_TRUE(m_plot->GetAlarmZone(3, 3, n));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(m_plot->GetAlarmZone(5, 0, n)) << "edges are inside";
  // (0, 0) is a corner of zone 1, so a hit there is right; what must not come back is number 3.
  EXPECT_FALSE(m_plot->GetAlarmZone(0, 0, n) && n == 3) << "zone 3 was never placed";
  EXPECT_FALSE(m_plot->GetAlarmZone(9, 9, n));
}

TEST_F(ZonePlot, RemovingAZoneRenumbersTheLaterOnesAndTheirCaptions) {
  Fill();
  for (int i = 1; i <= 4; ++i) {
    m_plot->AddAlarmZone(nullptr);
    // Each zone's left edge equals its first number, so a zone can still be recognised by its x
    // after renumbering.
    m_plot->SetAlarmZoneLocation(i, i, 1, 5, 1);
    CString text;
    text.Format("zone %d", i);
    m_plot->SetAlarmZoneText(i, text);
  }
  m_plot->RemoveAlarmZone(2);
  // Numbers stay without gaps: old 3 becomes 2 and old 4 becomes 3, and the caption labels are
  // renamed along with them, or the texts below would not be found.
  EXPECT_EQ(ZoneNames(), (std::vector<CString>{"AlarmZone 1", "AlarmZone 2", "AlarmZone 3"}));
  EXPECT_EQ(m_plot->GetAlarmZoneText(2), CString("zone 3"));
  EXPECT_EQ(m_plot->GetAlarmZoneText(3), CString("zone 4"));
  double x = 0, w = 0, y = 0, h = 0;
  m_plot->GetAlarmZoneLocation(3, x, w, y, h);
  EXPECT_DOUBLE_EQ(x, 4) << "the former zone 4";
  EXPECT_EQ(XrtGetAlarmZone(Handle(), "AlarmZone 4"), nullptr);

  m_plot->RemoveAlarmZones();
  EXPECT_EQ(m_plot->GetNumAlarmZones(), 0);
  EXPECT_FALSE(m_plot->GetChart()->GetChartLabels().HasLabel("AlarmZone 1"));
  // The control's own list must be empty as well, not just the plot's count.
  EXPECT_TRUE(ovch::FindChart2D(Handle())->Zones().empty());
}

TEST_F(ZonePlot, TheSelectedZoneIsOutlinedInvertedAndClippedToTheRange) {
  Fill();
  m_plot->AddAlarmZone(nullptr);
  m_plot->AddAlarmZone(nullptr);
  // Zone 1 covers x 2..6 and y 4..8. Zone 2 covers x 6..8 and y 8..14, of which only y 8..10 is
  // shown.
  m_plot->SetAlarmZoneLocation(1, 2, 4, 8, 4);
  m_plot->SetAlarmZoneLocation(2, 6, 2, 14, 6);  // reaches past the y maximum of 10
  CPoint a, b, c;
  // a and b are opposite corners of zone 1. c is the middle of zone 2's top edge after clipping, x
  // = 7 at y = 10.
  ASSERT_TRUE(m_plot->GetPixel(2, 8, a));
  ASSERT_TRUE(m_plot->GetPixel(6, 4, b));
  ASSERT_TRUE(m_plot->GetPixel(7, 10, c));
  // What the view paints the outline on after drawing the chart: a white picture.
  CDC screen;
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 600, 400));
  dc.SelectObject(&bitmap);
  // On white, an inverted pixel turns black, so each check can tell inverted from untouched.
  dc.FillSolidRect(0, 0, 600, 400, RGB(255, 255, 255));
  const CRect all(0, 0, 600, 400);
  m_plot->GetImp2D()->Draw(dc.GetSafeHdc(), all);
  EXPECT_EQ(dc.GetPixel(a.x, a.y), RGB(255, 255, 255)) << "nothing selected, nothing drawn";

  Zones().SelectZone(Zones().GetZone(1));
  m_plot->GetImp2D()->Draw(dc.GetSafeHdc(), all);
  EXPECT_EQ(dc.GetPixel(a.x, a.y), RGB(0, 0, 0)) << "top left corner inverted";
  EXPECT_EQ(dc.GetPixel(b.x, b.y), RGB(0, 0, 0)) << "bottom right corner inverted";
  EXPECT_EQ(dc.GetPixel((a.x + b.x) / 2, (a.y + b.y) / 2), RGB(255, 255, 255)) << "an outline, not a fill";
  // Inverting twice restores the picture, so a second Draw with the same selection erases the
  // outline. It also leaves the bitmap white for zone 2.
  m_plot->GetImp2D()->Draw(dc.GetSafeHdc(), all);
  EXPECT_EQ(dc.GetPixel(a.x, a.y), RGB(255, 255, 255)) << "drawn twice it is gone";

  Zones().SelectZone(Zones().GetZone(2));
  m_plot->GetImp2D()->Draw(dc.GetSafeHdc(), all);
  EXPECT_EQ(dc.GetPixel(c.x, c.y), RGB(0, 0, 0)) << "outlined along the top of the shown range";

  // Selecting the same zone twice keeps it selected instead of toggling it, and it replaces zone 2
  // as the current one.
  m_plot->SelectAlarmZone(1);
  m_plot->SelectAlarmZone(1);
  ASSERT_TRUE(Zones().HasSelection());
  EXPECT_EQ(Zones().GetSelectedZone()->GetName(), CString("AlarmZone 1"));
  m_plot->DeselectAlarmZone();
  EXPECT_FALSE(Zones().HasSelection());
}

namespace {

// The corners ("M x y L ..." points) of the first path whose fill is colour.
std::vector<std::pair<double, double>> FilledPathPoints(const std::string& svg, const std::string& fill) {
  std::vector<std::pair<double, double>> points;
  // The search for the path data starts at the fill, so the style has to stand before the d
  // attribute in the element. The result is empty if either is missing.
  const size_t style = svg.find("fill:" + fill);
  if (style == std::string::npos) return points;
  const size_t d = svg.find(" d=\"", style);
  if (d == std::string::npos) return points;
  // The 4 skips the characters of the space, d, equals sign and quote; the text then runs to the
  // closing quote.
  std::istringstream path(svg.substr(d + 4, svg.find('"', d + 4) - d - 4));
  std::string word;
  while (path >> word) {
    // Words have to be separated by blanks. "M 2 8 L 6 8 Z" gives (2, 8) and (6, 8); other
    // commands and their numbers are skipped.
    if (word != "M" && word != "L") continue;
    double x = 0, y = 0;
    path >> x >> y;
    points.emplace_back(x, y);
  }
  return points;
}

}  // namespace

TEST_F(ZonePlot, TheControlDrawsTheZoneWhereTheHitTestFindsIt) {
  Fill();
  m_plot->AddAlarmZone(nullptr);
  m_plot->SetAlarmZoneLocation(1, 2, 4, 8, 3);
  m_plot->SetAlarmZoneFillColor(1, RGB(250, 200, 0));
  m_plot->TransferData();
  plottest::TempDir dir;
  const std::string file = dir.File("zone.wmf");  // the SVG picture
  ASSERT_TRUE(m_plot->SaveImage(file.c_str()));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // 250/255 is 98.039216% and 200/255 is 78.431373%. The first path with this fill is taken, so
  // nothing drawn before the zone may share its colour.
  const auto corners = FilledPathPoints(text.str(), "rgb(98.039216%,78.431373%,0%)");
  // With no corners the extremes below would keep their starting values of 1e9 and -1e9, so the
  // test stops here.
  ASSERT_GE(corners.size(), 4u);
  // The layout rule: data values map linearly onto the plot rectangle, y upwards.
  RECT plot{};
  m_plot->GetChart()->GetChart2DArea().GetPlotAreaRect(&plot);
  auto px = [&](double x) { return plot.left + (plot.right - plot.left) * (x - 0) / 10.0; };
  auto py = [&](double y) { return plot.bottom - (plot.bottom - plot.top) * (y - 0) / 10.0; };
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const auto& [x, y] : corners) {
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  // The zone covers x 2..6 and y 5..8. Picture y grows downwards, so the smallest y belongs to
  // data value 8. Half a pixel is allowed for rounding.
  EXPECT_NEAR(minX, px(2), 0.5);
  EXPECT_NEAR(maxX, px(6), 0.5);
  EXPECT_NEAR(minY, py(8), 0.5);
  EXPECT_NEAR(maxY, py(5), 0.5);
  int n = 0;
  // Two opposite corners and the centre must hit; the points after the loop lie 0.01 beyond the
  // right and top edges and must miss.
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{2, 8}, {6, 5}, {4, 6.5}}) {
    EXPECT_TRUE(m_plot->GetAlarmZone(x, y, n)) << x << "," << y;
  }
  EXPECT_FALSE(m_plot->GetAlarmZone(6.01, 5, n));
  EXPECT_FALSE(m_plot->GetAlarmZone(4, 8.01, n));
}
