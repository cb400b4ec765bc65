// The marking tools scripted by the plot window's mouse messages: clicks on
// tied points, rectangles, bands and free-hand outlines, the modifiers that
// replace, intersect and add, and the modes a bar plot allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/classlib/CCmdUI.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/PlotToolsTestSupport.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/window/CDC.h"
#include "plot/tools/AlarmZoneTool.h"
#include "plot/tools/FreeMarkAreaPlotTool.h"
#include "plot/tools/MarkAreaPlotTool.h"

namespace {

using plottest::ToolWindowTest;
using MarkSet = std::set<std::pair<int, int>>;

// The screen's colour depth for one test: more than 16 bits per pixel
// gives the tinted feedback, 16 or fewer the inverted one.
struct ScreenDepth {
  explicit ScreenDepth(int bits) { ui::SetScreenBitsPerPixel(bits); }
  ~ScreenDepth() { ui::SetScreenBitsPerPixel(32); }
};

class MarkToolTest : public ToolWindowTest {
protected:
  MarkSet Marked() {
    std::vector<std::pair<int, int>> out;
    plot->GetMarkedPoints(0, out);
    return MarkSet(out.begin(), out.end());
  }
  MarkSet LastMarks() {
    if (info->marks.empty()) return {};
    return MarkSet(info->marks.back().second.begin(), info->marks.back().second.end());
  }
  void Click(CPoint at, UINT keys = 0) {
    m_driver.PressMouse(*view, at, keys);
    m_driver.ReleaseMouse(*view, at);
  }
  // The chart's own picture, without what the tools drew on it, shown as
  // a repaint leaves it.
  void RepaintChart() {
    const HWND chart = plot->GetPlotWnd();
    cairo_surface_t* fresh = ui::PaintWindowPicture(*CWnd::FromHandle(chart));
    ui::KeepShownPicture(chart, fresh);
    cairo_surface_destroy(fresh);
  }
  // A rectangle dragged on over a repaint of the chart and its notice.
  void DragOverARepaint();
  // A closed outline through the corners, each edge walked in steps.
  void Outline(const std::vector<CPoint>& corners, UINT keys = 0) {
    m_driver.PressMouse(*view, corners.front(), keys);
    for (size_t i = 1; i <= corners.size(); ++i) {
      const CPoint a = corners[i - 1], b = corners[i % corners.size()];
      for (int k = 1; k <= 8; ++k)
        m_driver.DragMouse(*view, CPoint(a.x + (b.x - a.x) * k / 8, a.y + (b.y - a.y) * k / 8));
    }
    m_driver.ReleaseMouse(*view, corners.front());
  }
};

TEST_F(MarkToolTest, TheToolTableHoldsTheFiveMarkingTools) {
  EXPECT_EQ(OvPlot::GetToolInstance("SelectTool"), FreeMarkAreaPlotTool::Instance());
  EXPECT_EQ(OvPlot::GetToolInstance("SelectXYTool"), FreeMarkAreaPlotTool::MarkXYInstance());
  EXPECT_EQ(OvPlot::GetToolInstance("SelectXTool"), FreeMarkAreaPlotTool::MarkXInstance());
  EXPECT_EQ(OvPlot::GetToolInstance("SelectYTool"), FreeMarkAreaPlotTool::MarkYInstance());
  EXPECT_EQ(OvPlot::GetToolInstance("OldSelectTool"), FreeMarkAreaPlotTool::OldToolInstance());
  for (const char* name : {"SelectTool", "SelectXYTool", "SelectXTool", "SelectYTool", "OldSelectTool"})
    EXPECT_TRUE(FreeMarkAreaPlotTool::IsMarkTool(name)) << name;
  EXPECT_FALSE(FreeMarkAreaPlotTool::IsMarkTool("selecttool"));
  EXPECT_FALSE(FreeMarkAreaPlotTool::IsMarkTool("ZoomXYTool"));
}

TEST_F(MarkToolTest, AClickMarksEveryTiedPointUnderIt) {
  Use(FreeMarkAreaPlotTool::Instance());
  Click(Pixel(50, 50));
  EXPECT_EQ(Marked(), (MarkSet{{1, 5}, {2, 5}})) << "(50, 50) is in both series";
  EXPECT_TRUE(FreeMarkAreaPlotTool::Instance()->HasMarkedValues());
  // 4 pixels off the point is still within the 6-pixel pick.
  Click(Pixel(20, 20) + CPoint(4, 0));
  EXPECT_EQ(Marked(), (MarkSet{{1, 2}}));
}

TEST_F(MarkToolTest, ARectangleMarksThePointsInsideAndModifiersReplaceIntersectOrAdd) {
  Use(FreeMarkAreaPlotTool::MarkXYInstance());
  Drag(Pixel(15, 45), Pixel(45, 15));
  EXPECT_EQ(Marked(), (MarkSet{{1, 2}, {1, 3}, {1, 4}}));
  EXPECT_EQ(info->marks.back().first, PlotInfo::Replace);

  // Shift alone: only the old marks inside the new rectangle stay.
  Drag(Pixel(25, 65), Pixel(65, 25), MK_SHIFT);
  EXPECT_EQ(info->marks.back().first, PlotInfo::Intersect);
  EXPECT_EQ(LastMarks(), (MarkSet{{1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 4}, {2, 5}, {2, 6}}));
  EXPECT_EQ(Marked(), (MarkSet{{1, 3}, {1, 4}}));

  // Control adds.
  Drag(Pixel(75, 95), Pixel(95, 75), MK_CONTROL);
  EXPECT_EQ(info->marks.back().first, PlotInfo::Add);
  EXPECT_EQ(Marked(), (MarkSet{{1, 3}, {1, 4}, {1, 8}, {1, 9}}));

  // No modifier: the new marks replace the old ones.
  Drag(Pixel(75, 35), Pixel(95, 5));
  EXPECT_EQ(Marked(), (MarkSet{{2, 8}, {2, 9}}));
}

TEST_F(MarkToolTest, BandsSpanTheWholeAreaAcrossTheOtherAxis) {
  Use(FreeMarkAreaPlotTool::MarkXInstance());
  const CPoint a = Pixel(35, 52), b = Pixel(55, 48);
  Drag(a, b);
  EXPECT_EQ(Marked(), (MarkSet{{1, 4}, {1, 5}, {2, 4}, {2, 5}}));
  Use(FreeMarkAreaPlotTool::MarkYInstance());
  Drag(Pixel(48, 85), Pixel(52, 65));
  EXPECT_EQ(Marked(), (MarkSet{{1, 7}, {1, 8}, {2, 2}, {2, 3}}));
}

// Without the tinted feedback (a screen of 16 bits per pixel), a band
// tool's start line follows the pointer over the plot and goes when the
// pointer leaves it (or a context menu takes it): it stayed where the
// pointer was, over every redraw. With the tint, no line follows.
TEST_F(MarkToolTest, TheBandsStartLineGoesWhenThePointerLeaves) {
  const auto shown = [this](bool y) {
    return plot->GetImp2D()->Xrt().GetChart2DArea().GetMarker(y)->IsVisible();
  };
  for (bool y : {false, true}) {
    SCOPED_TRACE(y ? "Y band" : "X band");
    Use(y ? FreeMarkAreaPlotTool::MarkYInstance() : FreeMarkAreaPlotTool::MarkXInstance());
    {
      ScreenDepth depth(16);
      m_driver.MoveMouse(*view, Pixel(40, 50));
      EXPECT_TRUE(shown(y));
      view->SendMessage(WM_MOUSELEAVE, 0, 0);
      EXPECT_FALSE(shown(y));
    }
    m_driver.MoveMouse(*view, Pixel(40, 50));
    EXPECT_FALSE(shown(y)) << "a line beside the tint";
  }
}

TEST_F(MarkToolTest, AFreeHandOutlineMarksThePointsItEncloses) {
  Use(FreeMarkAreaPlotTool::Instance());
  // A triangle around (30, 30), (40, 40), (50, 50) of series 1 and (50, 50)
  // of series 2, clear of (60, 40) and (40, 60).
  Outline({Pixel(22, 20), Pixel(58, 50), Pixel(45, 58)});
  EXPECT_EQ(Marked(), (MarkSet{{1, 3}, {1, 4}, {1, 5}, {2, 5}}));
  EXPECT_GE(FreeMarkAreaPlotTool::Instance()->GetOutline().size(), 3u);
}

TEST_F(MarkToolTest, EscapeEndsTheDragWithoutMarkingAndTheReleaseDoesNothing) {
  Use(FreeMarkAreaPlotTool::MarkXYInstance());
  m_driver.PressMouse(*view, Pixel(15, 45));
  m_driver.DragMouse(*view, Pixel(45, 15));
  m_driver.KeyDown(*view, 27);
  EXPECT_FALSE(FreeMarkAreaPlotTool::MarkXYInstance()->IsDragMode());
  m_driver.ReleaseMouse(*view, Pixel(45, 15));
  EXPECT_TRUE(info->marks.empty());
  EXPECT_TRUE(Marked().empty());
}

// A press whose release goes to another plot (the mouse was taken from
// the first one: a double-click on a scores point opens the contribution
// plot under the pointer, which gets the release) leaves no drag behind:
// a click on the other plot, a bar plot as a contribution plot is, marks
// the bar under it.
TEST_F(MarkToolTest, AReleaseOnAnotherPlotLeavesNoDragThatRefusesTheNextClick) {
  FreeMarkAreaPlotTool* tool = FreeMarkAreaPlotTool::Instance();
  Use(tool);
  auto* barsInfo = new plottest::GridPointsInfo;
  ASSERT_TRUE(GetPlotFactory()->CreatePlotFrame("Bars", barsInfo, 0));
  auto* barsChild = dynamic_cast<PlotMDIChildWnd*>(m_main.MDIGetActive());
  ASSERT_NE(barsChild, nullptr);
  auto* bars = dynamic_cast<PlotView*>(barsChild->GetChild());
  ASSERT_NE(bars, nullptr);
  auto* barPlot = dynamic_cast<Plot2D*>(barsInfo->GetPlot());
  ASSERT_NE(barPlot, nullptr);
  barPlot->SetType(static_cast<Plot2DTypes>(1));
  ASSERT_EQ(barPlot->GetType(), 1);

  m_driver.PressMouse(*view, Pixel(50, 50));
  ASSERT_TRUE(tool->IsDragMode());
  CWnd::ReleaseCapture();
  CPoint bar;
  ASSERT_TRUE(barPlot->GetPixel(30, 15, bar));  // in the third cluster of bars, below their tops
  m_driver.ReleaseMouse(*bars, bar);
  EXPECT_FALSE(tool->IsDragMode()) << "the release on the bar plot left the drag on the first plot";
  EXPECT_TRUE(info->marks.empty()) << "the release marked points of the plot it was not on";
  m_driver.PressMouse(*bars, bar);
  m_driver.ReleaseMouse(*bars, bar);
  ASSERT_FALSE(barsInfo->marks.empty()) << "the click on the bars marked nothing";
  const std::vector<std::pair<int, int>>& marked = barsInfo->marks.back().second;
  ASSERT_FALSE(marked.empty()) << "the click on the bars marked nothing";
  for (const auto& [series, row] : marked) EXPECT_EQ(row, 3) << "series " << series;
}

TEST_F(MarkToolTest, SmallMovesLeaveTheOutlineAndStraightRunsKeepTheirEnds) {
  FreeMarkAreaPlotTool* tool = FreeMarkAreaPlotTool::Instance();
  Use(tool);
  const CPoint start = Area().CenterPoint();
  m_driver.PressMouse(*view, start);
  m_driver.DragMouse(*view, start + CPoint(2, 2));
  EXPECT_EQ(tool->GetOutline().size(), 1u) << "moves of 2 pixels are ignored";
  m_driver.DragMouse(*view, start + CPoint(10, 0));
  m_driver.DragMouse(*view, start + CPoint(10, 10));
  m_driver.DragMouse(*view, start + CPoint(10, 20));
  m_driver.DragMouse(*view, start + CPoint(10, 30));
  ASSERT_EQ(tool->GetOutline().size(), 3u) << "the middle of a straight run is replaced";
  EXPECT_EQ(tool->GetOutline()[1], start + CPoint(10, 0));
  EXPECT_EQ(tool->GetOutline().back(), start + CPoint(10, 30));
  m_driver.ReleaseMouse(*view, start + CPoint(10, 30));
}

TEST_F(MarkToolTest, ThePlainSelectToolMarksNothing) {
  Use(FreeMarkAreaPlotTool::OldToolInstance());
  Click(Pixel(50, 50));
  Drag(Pixel(15, 45), Pixel(45, 15));
  EXPECT_TRUE(info->marks.empty());
  EXPECT_TRUE(Marked().empty());
}

TEST_F(MarkToolTest, ToolTipsOverPointsShowTheirInfoLabel) {
  Use(FreeMarkAreaPlotTool::Instance());
  CString text;
  EXPECT_TRUE(PlotToolControl::Instance()->TooltipNotify(info, Pixel(50, 50), text));
  EXPECT_FALSE(text.IsEmpty());
  EXPECT_FALSE(PlotToolControl::Instance()->TooltipNotify(info, Pixel(5, 95), text)) << "no point there";
}

class RecordingCmdUI : public CCmdUI {
public:
  void Enable(BOOL on = TRUE) override { enabled = on != FALSE; }
  void SetCheck(int check = 1) override { checked = check; }
  bool enabled = false;
  int checked = -1;
};

TEST_F(MarkToolTest, ABarPlotMarksWithTheXBandForFreeHandAndRectangle) {
  plot->SetType(static_cast<Plot2DTypes>(1));
  ASSERT_EQ(plot->GetType(), 1);
  EXPECT_EQ(FreeMarkAreaPlotTool::Instance()->GetMarkMode(info), FreeMarkAreaPlotTool::XBand);
  EXPECT_EQ(FreeMarkAreaPlotTool::MarkXYInstance()->GetMarkMode(info), FreeMarkAreaPlotTool::XBand);
  EXPECT_EQ(FreeMarkAreaPlotTool::MarkYInstance()->GetMarkMode(info), FreeMarkAreaPlotTool::YBand);
  EXPECT_EQ(FreeMarkAreaPlotTool::Instance()->GetMarkMode(nullptr), FreeMarkAreaPlotTool::None);

  GetPlotFactory()->InitializeTools(nullptr, nullptr);
  GetPlotFactory()->ActivateTool("SelectTool");
  struct Case {
    FreeMarkAreaPlotTool::MarkMode mode;
    bool enabled;
    int checked;
  } cases[] = {{FreeMarkAreaPlotTool::FreeHand, false, 0}, {FreeMarkAreaPlotTool::Rectangle, false, 0},
               {FreeMarkAreaPlotTool::XBand, true, 1},     {FreeMarkAreaPlotTool::YBand, true, 0},
               {FreeMarkAreaPlotTool::None, true, 0}};
  for (const Case& c : cases) {
    RecordingCmdUI cmd;
    FreeMarkAreaPlotTool::UpdateMarkMode(&cmd, info, c.mode);
    EXPECT_EQ(cmd.enabled, c.enabled) << c.mode;
    EXPECT_EQ(cmd.checked, c.checked) << c.mode;
  }
}

}  // namespace

namespace {

TEST_F(MarkToolTest, AClickOnALegendSymbolMarksTheWholeSeries) {
  plot->SetSeriesName(1, "rising");
  plot->SetSeriesName(2, "falling");
  ASSERT_TRUE(plot->SetLegend(LegendShown));
  RECT legend{};
  plot->GetChart()->GetLegend().GetRect(&legend);
  ASSERT_GT(legend.right, legend.left);
  // Entry i is the 18-pixel line below the legend's top + 4; the symbols
  // are the first 50 pixels.
  const CPoint second(legend.left + 10, legend.top + 4 + 18 + 9);
  Use(FreeMarkAreaPlotTool::Instance());
  Click(second);
  MarkSet series2;
  for (int row = 1; row <= 9; ++row) series2.insert({2, row});
  EXPECT_EQ(Marked(), series2);
  // Ctrl adds the first series; a press on the entry's text marks nothing.
  Click(CPoint(legend.left + 10, legend.top + 4 + 9), MK_CONTROL);
  EXPECT_EQ(Marked().size(), 18u);
  const size_t calls = info->marks.size();
  Click(CPoint(legend.left + 60, legend.top + 4 + 9));
  EXPECT_EQ(info->marks.size(), calls) << "beyond the symbols";

  // On a bar plot a press on the legend marks the series too, and never a
  // point of the series' name (a legend pick has no row).
  plot->SetType(static_cast<Plot2DTypes>(1));
  plot->GetChart()->GetLegend().GetRect(&legend);
  Click(CPoint(legend.left + 10, legend.top + 4 + 18 + 9));
  EXPECT_EQ(Marked(), series2);
  for (const auto& mark : LastMarks()) EXPECT_GE(mark.second, 1);
}

// A repaint of the chart in the middle of a drag wipes the inverted
// rectangle; once the chart says it repainted, the rectangle is drawn again,
// so that the next move's erase finds it (else the edges the old and the new
// rectangle share cancel and the rectangle no longer shows).
TEST_F(MarkToolTest, ARectangleDraggedOnKeepsShowingAfterTheChartRepaints) {
  for (const int bits : {16, 32}) {
    SCOPED_TRACE(bits == 16 ? "inverted" : "tinted");
    ScreenDepth depth(bits);
    DragOverARepaint();
  }
}

void MarkToolTest::DragOverARepaint() {
  MarkAreaPlotTool* tool = MarkAreaPlotTool::Instance();
  Use(tool);
  const HWND chart = plot->GetPlotWnd();
  auto repaint = [this] { RepaintChart(); };
  repaint();
  m_driver.PressMouse(*view, Pixel(15, 45));
  m_driver.DragMouse(*view, Pixel(45, 15));
  ASSERT_TRUE(tool->IsDragMode());
  CRect r;
  ASSERT_TRUE(tool->GetMarkedRect(r));
  const int x = (r.left + r.right) / 2;
  const COLORREF banded = ui::GetShownPixel(chart, x, r.top);
  repaint();
  const COLORREF plain = ui::GetShownPixel(chart, x, r.top);
  ASSERT_NE(banded, plain) << "the rectangle's top edge was not drawn";
  view->SendMessage(XRT_NOTIFY_REPAINTED, reinterpret_cast<WPARAM>(chart), 0);
  EXPECT_EQ(banded, ui::GetShownPixel(chart, x, r.top)) << "the repaint left the rectangle off";
  m_driver.ReleaseMouse(*view, Pixel(45, 15));
  EXPECT_FALSE(tool->IsDragMode());
}

}  // namespace

// The marking tools' rectangle under a repaint of the chart in the middle of
// a drag: the chart tells of its repaint after it (a posted notice), so a
// move may come between the repaint and the notice, on a busy machine
// often. Either way round the rectangle keeps showing, its top edge (which
// every rectangle of the drag shares) inverted once, through the moves
// after it and the notice.
TEST_F(MarkToolTest, TheMarkingRectangleKeepsShowingWhenAMoveComesBetweenARepaintAndItsNotice) {
  FreeMarkAreaPlotTool* tool = FreeMarkAreaPlotTool::MarkXYInstance();
  Use(tool);
  const HWND chart = plot->GetPlotWnd();
  auto repaint = [this] { RepaintChart(); };
  auto notice = [&] { view->SendMessage(XRT_NOTIFY_REPAINTED, reinterpret_cast<WPARAM>(chart), 0); };
  struct Case {
    const char* order;
    bool moveBeforeNotice;
    int screenBits;
  };
  for (const Case c : {Case{"a move, then the notice (inverted)", true, 16},
                       Case{"the notice, then a move (inverted)", false, 16},
                       Case{"a move, then the notice (tinted)", true, 32},
                       Case{"the notice, then a move (tinted)", false, 32}}) {
    SCOPED_TRACE(c.order);
    ScreenDepth depth(c.screenBits);
    repaint();
    const CPoint start = Pixel(15, 45);
    m_driver.PressMouse(*view, start);
    m_driver.DragMouse(*view, Pixel(40, 20));
    ASSERT_TRUE(tool->IsDragMode());
    // A pixel of the top edge that the rectangles before and after the
    // repaint share (the start's row, the middle of the first one's width),
    // in the chart's pixels.
    const CPoint first = Pixel(40, 20);
    CRect r(std::min(start.x, first.x), std::min(start.y, first.y), std::max(start.x, first.x),
            std::max(start.y, first.y));
    FreeMarkAreaPlotTool::WindowToPlot(plot, r);
    const int x = (r.left + r.right) / 2, y = r.top;
    const COLORREF banded = ui::GetShownPixel(chart, x, y);
    repaint();
    const COLORREF plain = ui::GetShownPixel(chart, x, y);
    ASSERT_NE(banded, plain) << "the rectangle's top edge was not drawn";
    if (c.moveBeforeNotice) {
      m_driver.DragMouse(*view, Pixel(45, 20));
      notice();
    } else {
      notice();
      m_driver.DragMouse(*view, Pixel(45, 20));
    }
    EXPECT_EQ(banded, ui::GetShownPixel(chart, x, y)) << "the top edge no longer shows";
    m_driver.DragMouse(*view, Pixel(48, 20));
    EXPECT_EQ(banded, ui::GetShownPixel(chart, x, y)) << "the next move left the top edge off";
    m_driver.ReleaseMouse(*view, Pixel(48, 20));
    EXPECT_FALSE(tool->IsDragMode());
  }
}

namespace {

// Half of the tint over half of the chart, channel by channel.
COLORREF HalfTinted(COLORREF chart, COLORREF tint) {
  const auto mix = [](unsigned t, unsigned c) { return static_cast<BYTE>((t * 127 + c * 128 + 127) / 255); };
  return RGB(mix(GetRValue(tint), GetRValue(chart)), mix(GetGValue(tint), GetGValue(chart)),
             mix(GetBValue(tint), GetBValue(chart)));
}

}  // namespace

// On a screen of more than 16 bits per pixel the dragged area shows
// tinted: half the highlight colour over half the chart (a band over the
// whole plot area across its axis); where the area leaves, the chart shows
// again; Escape takes the tint off; a release takes it off before the
// marks are drawn.
TEST_F(MarkToolTest, TheDraggedAreaShowsTintedAndTheChartComesBackWhereItLeaves) {
  const HWND chart = plot->GetPlotWnd();
  const auto shown = [&](CPoint p) {
    CRect r(p, CSize(1, 1));
    FreeMarkAreaPlotTool::WindowToPlot(plot, r);
    return ui::GetShownPixel(chart, r.left, r.top);
  };
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  struct Case {
    const char* name;
    PlotTool* tool;
    bool band;
    bool marks;
  };
  MarkAreaPlotTool::Instance()->SetMarkMode(MarkAreaPlotTool::Rectangle);
  for (const Case c : {Case{"rubber band", MarkAreaPlotTool::Instance(), false, false},
                       Case{"marking rectangle", FreeMarkAreaPlotTool::MarkXYInstance(), false, true},
                       Case{"x band marking", FreeMarkAreaPlotTool::MarkXInstance(), true, true}}) {
    SCOPED_TRACE(c.name);
    Use(c.tool);
    RepaintChart();
    // Left behind by the second move, inside it, and (for the band) above
    // the dragged y range.
    const CPoint left = Pixel(27, 75), kept = Pixel(13, 75), above = Pixel(13, 3);
    const COLORREF leftPlain = shown(left), keptPlain = shown(kept), abovePlain = shown(above);
    for (const bool escape : {true, false}) {
      SCOPED_TRACE(escape ? "ended by Escape" : "released");
      m_driver.PressMouse(*view, Pixel(10, 90));
      m_driver.DragMouse(*view, Pixel(40, 60));
      EXPECT_EQ(shown(left), HalfTinted(leftPlain, highlight));
      EXPECT_EQ(shown(above), c.band ? HalfTinted(abovePlain, highlight) : abovePlain);
      m_driver.DragMouse(*view, Pixel(20, 60));
      EXPECT_EQ(shown(left), leftPlain) << "the tint stayed where the area left";
      EXPECT_EQ(shown(kept), HalfTinted(keptPlain, highlight));
      if (escape) {
        m_driver.KeyDown(*view, 27);
        ui::PaintWantedPictures();
        EXPECT_EQ(shown(kept), keptPlain) << "Escape left the tint";
      } else if (c.marks) {
        info->marks.clear();
        m_driver.ReleaseMouse(*view, Pixel(20, 60));
        ASSERT_FALSE(info->marks.empty());
        ui::PaintWantedPictures();
        EXPECT_EQ(shown(kept), keptPlain) << "the release left the tint";
      } else {
        m_driver.ReleaseMouse(*view, Pixel(20, 60));
      }
      m_driver.ReleaseMouse(*view, Pixel(20, 60));
      RepaintChart();
    }
  }
}

// The alarm-zone tool tints the area it drags in the colour the new zone
// gets: the fill colour of the chart's default zone.
TEST_F(MarkToolTest, TheAlarmZoneToolTintsInTheNewZonesColour) {
  Use(AlarmZoneTool::Instance());
  const HWND chart = plot->GetPlotWnd();
  RepaintChart();
  const COLORREF zone = plot->GetChart()->GetChart2DArea().GetAlarmZones().GetDefaultZone()->GetFillColor();
  ASSERT_NE(zone, ::GetSysColor(COLOR_HIGHLIGHT));
  CRect probe(Pixel(25, 75), CSize(1, 1));
  FreeMarkAreaPlotTool::WindowToPlot(plot, probe);
  const COLORREF plain = ui::GetShownPixel(chart, probe.left, probe.top);
  m_driver.PressMouse(*view, Pixel(10, 90));
  m_driver.DragMouse(*view, Pixel(40, 60));
  EXPECT_EQ(ui::GetShownPixel(chart, probe.left, probe.top), HalfTinted(plain, zone));
  m_driver.KeyDown(*view, 27);
  EXPECT_FALSE(AlarmZoneTool::Instance()->IsDragMode());
  m_driver.ReleaseMouse(*view, Pixel(40, 60));
  EXPECT_EQ(plot->GetNumAlarmZones(), 0);
}

// The free-hand tint covers what the outline encloses, over the chart as
// it was before the drag, framed in dark grey; a point outside stays.
TEST_F(MarkToolTest, TheFreeHandOutlineShowsTintedInsideItsFrame) {
  Use(FreeMarkAreaPlotTool::Instance());
  const HWND chart = plot->GetPlotWnd();
  RepaintChart();
  const CPoint inside = Pixel(30, 45), outside = Pixel(70, 45);
  const COLORREF insidePlain = ui::GetShownPixel(chart, inside.x, inside.y);
  const COLORREF outsidePlain = ui::GetShownPixel(chart, outside.x, outside.y);
  const std::vector<CPoint> corners{Pixel(20, 30), Pixel(50, 30), Pixel(50, 60), Pixel(20, 60)};
  m_driver.PressMouse(*view, corners.front());
  for (size_t i = 1; i < corners.size(); ++i)
    for (int k = 1; k <= 4; ++k) {
      const CPoint a = corners[i - 1], b = corners[i];
      m_driver.DragMouse(*view, CPoint(a.x + (b.x - a.x) * k / 4, a.y + (b.y - a.y) * k / 4));
    }
  ASSERT_TRUE(FreeMarkAreaPlotTool::Instance()->IsBlending());
  EXPECT_EQ(ui::GetShownPixel(chart, inside.x, inside.y), HalfTinted(insidePlain, ::GetSysColor(COLOR_HIGHLIGHT)));
  EXPECT_EQ(ui::GetShownPixel(chart, outside.x, outside.y), outsidePlain);
  // The frame: the outline's top-left corner is its first point.
  EXPECT_EQ(ui::GetShownPixel(chart, corners.front().x, corners.back().y), RGB(64, 64, 64));
  m_driver.KeyDown(*view, 27);
  m_driver.ReleaseMouse(*view, corners.back());
}

namespace {

// 100,000 points of a scores-like cloud, on axes from -4 to 4.
class ManyPointsInfo : public plottest::GridPointsInfo {
public:
  static constexpr int kPoints = 100000;
  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override {
    Plot2D* plot = GetPlotFactory()->CreatePlot2D(parent, rect, id, WS_VISIBLE);
    SetPlot(plot);
    plottest::FillScoresCloud(plot, kPoints, 177u);
    return plot;
  }
};

class ManyPointsMarkTest : public MarkToolTest {
protected:
  void SetUp() override { OpenWindow(new ManyPointsInfo, "Scores"); }
};

// A rectangle dragged over a plot of 100,000 points marks every point whose
// symbol lies in it, as the axes' ranges and the plot area place the
// symbols; a drag over a large project's scores marked one point of 55.
TEST_F(ManyPointsMarkTest, ARectangleMarksEveryPointItHolds) {
  Use(FreeMarkAreaPlotTool::MarkXYInstance());
  const CRect area = Area();
  CRect placed;
  plot->GetPlotRect(placed);
  const double xMin = plot->GetXMin(), xMax = plot->GetXMax(), yMin = plot->GetYMin(), yMax = plot->GetYMax();
  ASSERT_NEAR(xMin, -4, 1e-9);
  ASSERT_NEAR(yMax, 4, 1e-9);
  const int rows = plot->GetNRows(1);
  ASSERT_EQ(rows, ManyPointsInfo::kPoints);
  std::vector<float> x(rows + 1), y(rows + 1);
  plot->GetXVector(1, x.data(), rows + 1);
  plot->GetYVector(1, y.data(), rows + 1);
  struct Box {
    const char* what;
    double x0, y0, x1, y1;  // the drag's corners in data values
    bool shortLastStep;
  };
  const Box boxes[] = {{"the cloud's edge", 2.2, 0.5, 2.8, -0.5, false},
                       {"the middle, dragged up and left", 0.3, -0.3, -0.3, 0.3, false},
                       {"a thin band", -3, 0.05, 3, -0.05, false},
                       {"the edge again, the last move short of the release", 2.2, 0.5, 2.8, -0.5, true}};
  for (const Box& b : boxes) {
    // The corners in the window, where the symbols' pixels are.
    auto pixelOf = [&](double vx, double vy) {
      return CPoint(static_cast<int>(std::lround(area.left + (vx - xMin) / (xMax - xMin) * area.Width())),
                    static_cast<int>(std::lround(area.bottom - (vy - yMin) / (yMax - yMin) * area.Height())));
    };
    const CPoint from = pixelOf(b.x0, b.y0) + placed.TopLeft(), to = pixelOf(b.x1, b.y1) + placed.TopLeft();
    const CRect rect(std::min(from.x, to.x) - placed.left, std::min(from.y, to.y) - placed.top,
                     std::max(from.x, to.x) - placed.left, std::max(from.y, to.y) - placed.top);
    MarkSet expected;
    for (int r = 1; r <= rows; ++r)
      if (rect.PtInRect(pixelOf(x[r], y[r]))) expected.insert({1, r});
    ASSERT_GT(expected.size(), 10u) << b.what;
    if (b.shortLastStep) {
      // The last move stops two pixels short of where the button is let
      // go: the rectangle still ends at the release.
      m_driver.PressMouse(*view, from);
      m_driver.DragMouse(*view, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
      m_driver.DragMouse(*view, to - CPoint(2, 2));
      m_driver.DragMouse(*view, to);
      m_driver.ReleaseMouse(*view, to);
    } else {
      Drag(from, to);
    }
    const MarkSet marked = Marked();
    EXPECT_EQ(marked.size(), expected.size()) << b.what;
    EXPECT_TRUE(marked == expected) << b.what;
  }
}

}  // namespace
