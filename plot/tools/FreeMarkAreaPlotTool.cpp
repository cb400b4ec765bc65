/*
 * Collects the data points that a drag, click or legend press picks on a 2D plot and passes them
 * on as (series, row) pairs. MouseDown ties the drag to one plot and stores its first point,
 * MouseMove updates the current point and the feedback, and MouseUp turns the shape into a list
 * for MarkValues. The feedback is either a tint or an inverted shape that a second identical
 * drawing removes, so the state behind that shape must not change while it is on screen. Mode None
 * leaves the work to SelectTool.
 */
#include "plot/tools/FreeMarkAreaPlotTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/classlib/CCmdUI.h"
#include "platform/window/CDC.h"
#include "platform/window/ShownPictureSerial.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"
#include "platform/win/MessageBox.h"
#include "platform/window/SystemServices.h"
#include "plot/chart/ChartModel.h"
#include "plot/factory/PlotFactory.h"
#include "plot/plots/Plot.h"
#include "plot/plots/Plot2D.h"
#include "plot/tools/MarkAreaPlotTool.h"
#include "utilities/Exception.h"

namespace {
constexpr short kMarkEscapeKey = 27;
constexpr int kRegionPlotArea = 4;
constexpr int kRegionLegend = 11;
constexpr int kRegionData = 12;
// Serves both as the radius for finding a point and as the longest press-to-release distance that
// still counts as a click.
constexpr int kPickDistance = 6;

bool IsBarPlot(const PlotInfo* info) {
  Plot2D* plot = const_cast<Plot2D*>(SelectTool::Plot2DOf(info));
  return plot && plot->GetType() == 1;
}
}  // namespace

FreeMarkAreaPlotTool::FreeMarkAreaPlotTool(MarkMode mode) : m_mode(mode) {
  m_hand = ::LoadStandardCursor(IDC_HAND);
}

FreeMarkAreaPlotTool::~FreeMarkAreaPlotTool() = default;

FreeMarkAreaPlotTool* FreeMarkAreaPlotTool::Instance() {
  static FreeMarkAreaPlotTool tool(FreeHand);
  return &tool;
}
FreeMarkAreaPlotTool* FreeMarkAreaPlotTool::MarkXYInstance() {
  static FreeMarkAreaPlotTool tool(Rectangle);
  return &tool;
}
FreeMarkAreaPlotTool* FreeMarkAreaPlotTool::MarkXInstance() {
  static FreeMarkAreaPlotTool tool(XBand);
  return &tool;
}
FreeMarkAreaPlotTool* FreeMarkAreaPlotTool::MarkYInstance() {
  static FreeMarkAreaPlotTool tool(YBand);
  return &tool;
}
FreeMarkAreaPlotTool* FreeMarkAreaPlotTool::OldToolInstance() {
  static FreeMarkAreaPlotTool tool(None);
  return &tool;
}

void FreeMarkAreaPlotTool::WindowToPlot(const Plot* plot, CRect& r) { MarkAreaPlotTool::WindowToPlot(plot, r); }
void FreeMarkAreaPlotTool::PlotToWindow(const Plot* plot, CRect& r) { MarkAreaPlotTool::PlotToWindow(plot, r); }

// Null when no plot is connected. DeactivateTool disconnects the listener without touching m_drag,
// so callers must test the result even during a drag.
Plot* FreeMarkAreaPlotTool::DragPlot() const {
  return m_dragListener.IsConnected() ? const_cast<PlotInfo*>(m_dragListener.GetPlotInfo())->GetPlot() : nullptr;
}

const Plot* FreeMarkAreaPlotTool::GetActivePlot() const { return DragPlot(); }

// Ask this rather than m_mode wherever a plot is at hand: the rectangle tool gives XBand over a
// bar plot and Rectangle over others. A null info gives None.
FreeMarkAreaPlotTool::MarkMode FreeMarkAreaPlotTool::GetMarkMode(const PlotInfo* info) const {
  if (!info) return None;
  if (IsBarPlot(info) && (m_mode == FreeHand || m_mode == Rectangle)) return XBand;
  return m_mode;
}

bool FreeMarkAreaPlotTool::IsMarkAvailable(const PlotInfo* info, MarkMode mode) {
  if (IsBarPlot(info)) return mode == None || mode == XBand || mode == YBand;
  return true;
}

bool FreeMarkAreaPlotTool::IsMarkTool(const CString& name) {
  return name == "SelectTool" || name == "SelectXYTool" || name == "SelectXTool" || name == "SelectYTool" ||
         name == "OldSelectTool";
}

// The check mark is set or cleared only while one of the marking tools is active. It compares the
// mode in force, so with the free-hand tool over a bar plot the x band command is the one checked.
void FreeMarkAreaPlotTool::UpdateMarkMode(CCmdUI* cmd, const PlotInfo* info, MarkMode mode) {
  if (!cmd) return;
  PlotFactory* factory = GetPlotFactory();
  if (IsMarkTool(factory->GetActiveToolName())) {
    if (auto* tool = dynamic_cast<FreeMarkAreaPlotTool*>(factory->GetActiveTool()))
      cmd->SetCheck(tool->GetMarkMode(info) == mode ? 1 : 0);
  }
  cmd->Enable(info != nullptr && IsMarkAvailable(info, mode));
}

void FreeMarkAreaPlotTool::UpdateMarkModeCommand(CCmdUI* cmd, const PlotInfo* info) {
  // Ordered by command id, not by enum value: 12696 gives index 1, which is Rectangle, whose enum
  // value is 4. A cast from the index would pick the wrong mode.
  static const MarkMode modes[] = {FreeHand, Rectangle, XBand, YBand, None};
  if (!cmd || cmd->m_nID < 12695 || cmd->m_nID > 12699) return;
  UpdateMarkMode(cmd, info, modes[cmd->m_nID - 12695]);
}

void FreeMarkAreaPlotTool::SetMarkMode(MarkMode mode) {
  // The inverted shape must go while the old mode still describes it, because ToggleMark draws
  // whatever the current mode asks for. It comes back in the new mode at the next move or repaint,
  // whereas a tint is redrawn at once.
  if (m_drag && !m_blend) EraseMark();
  m_mode = mode;
  if (m_drag && m_blend) DrawTint();
}

void FreeMarkAreaPlotTool::AlphaBlendMark(const CPoint& point) {
  if (!DragPlot()) return;
  m_current = point;
  if (GetMarkMode(m_dragListener.GetPlotInfo()) == FreeHand) ExtendOutline(point);
  DrawTint();
}

void FreeMarkAreaPlotTool::DrawTint() {
  Plot* plot = DragPlot();
  if (!plot) return;
  const COLORREF colour = ::GetSysColor(COLOR_HIGHLIGHT);
  const MarkMode mode = GetMarkMode(m_dragListener.GetPlotInfo());
  if (mode == FreeHand) {
    m_tint.ShowOutline(plot, m_outline, colour);
    return;
  }
  // The marked rectangle is in plot coordinates here, as the plot area is. A band keeps the two
  // sides that were dragged and takes the other two from the area, so an x band spans its full
  // height.
  CRect r, a;
  GetMarkedRect(r);
  plot->GetPlotAreaRect(a);
  if (mode == XBand) r.top = a.top, r.bottom = a.bottom;
  if (mode == YBand) r.left = a.left, r.right = a.right;
  m_tint.ShowRect(plot, r, colour);
}

unsigned FreeMarkAreaPlotTool::ShownSerial() const {
  Plot* plot = DragPlot();
  return plot ? ui::ShownPictureSerial(plot->GetPlotWnd()) : 0;
}

// Call this before m_current, m_outline or the mode changes, or the second inversion will not
// cover the first. For example, a mark drawn at serial 7 is inverted again while the serial is 7;
// once it is 8 the mark is already gone and just the flag is cleared.
void FreeMarkAreaPlotTool::EraseMark() {
  if (m_shown && ShownSerial() == m_shownSerial) ToggleMark();
  m_shown = false;
}

void FreeMarkAreaPlotTool::DrawMark() {
  EraseMark();
  ToggleMark();
  m_shown = true;
  m_shownSerial = ShownSerial();
}

void FreeMarkAreaPlotTool::Repaint(PlotInfo* info, HDC, const CRect&) {
  Plot* dragged = DragPlot();
  if (!m_drag || !dragged || !info || !OvPlotTools::SamePlot(dragged, info->GetPlot())) return;
  if (m_blend) {
    // A tint that a move drew after the repaint still shows.
    if (!m_tint.IsShown(dragged)) DrawTint();
    return;
  }
  // With an unchanged serial the mark still stands, and drawing would invert it away. Otherwise
  // DrawMark's own erase does no inverting and the mark is drawn once.
  if (!m_shown || ShownSerial() != m_shownSerial) DrawMark();
}

void FreeMarkAreaPlotTool::GetMarkedValues(std::vector<std::pair<int, int>>& out) const {
  // Cleared first, so that no marking, or a plot that is not 2D, gives an empty list rather than
  // old contents.
  out.clear();
  if (!m_marked.IsConnected()) return;
  if (Plot2D* plot = const_cast<Plot2D*>(Plot2DOf(m_marked.GetPlotInfo()))) plot->GetMarkedPoints(0, out);
}

void FreeMarkAreaPlotTool::ClearMarkedValues() {
  if (!m_marked.IsConnected()) return;
  if (Plot2D* plot = const_cast<Plot2D*>(Plot2DOf(m_marked.GetPlotInfo()))) plot->ClearMarkedPoints(-1);
}

// Not const, because finding that the plot is no longer legal drops the connection, after which
// HasMarkedValues is false as well.
Plot* FreeMarkAreaPlotTool::GetMarkedPlot() {
  if (!m_marked.IsConnected()) return nullptr;
  Plot* plot = m_marked.GetPlotInfo()->GetPlot();
  if (!plot || plot->IsLegal()) return plot;
  m_marked.Disconnect();
  return nullptr;
}

// Spans the first outline point and the current one, whichever way the drag went: a press at (80,
// 60) with the pointer at (30, 90) gives left 30, top 60, right 80, bottom 90. With a drag plot
// the result is converted to plot coordinates and clipped to the plot area; without one it stays
// as the mouse gave it.
bool FreeMarkAreaPlotTool::GetMarkedRect(CRect& r) const {
  const CPoint first = m_outline.empty() ? m_current : m_outline.front();
  r = CRect(std::min(first.x, m_current.x), std::min(first.y, m_current.y), std::max(first.x, m_current.x),
            std::max(first.y, m_current.y));
  Plot* plot = DragPlot();
  if (!plot) return true;
  WindowToPlot(plot, r);
  CRect area;
  plot->GetPlotAreaRect(area);
  CRect clipped;
  // A rectangle that misses the area becomes an empty one at its own top left corner.
  if (!clipped.IntersectRect(&r, &area)) clipped = CRect(r.left, r.top, r.left, r.top);
  r = clipped;
  return true;
}

bool FreeMarkAreaPlotTool::OnLegendSymbols(Plot2D* plot, const CPoint& point) {
  if (plot->GetRegion(point) != kRegionLegend) return false;
  Chart* chart = plot->GetChart();
  if (!chart) return false;
  RECT legend{0, 0, 0, 0};
  chart->GetLegend().GetRect(&legend);
  // The symbols are taken to fill the legend's first 50 units: with its left edge at 200, x 249
  // counts and 250 does not. SetCursor uses the same width, so change both together.
  return point.x < legend.left + 50;
}

void FreeMarkAreaPlotTool::ToggleMark() {
  Plot* plot = DragPlot();
  if (!plot) return;
  CWnd* chart = CWnd::FromHandle(plot->GetPlotWnd());
  if (!chart) return;
  const MarkMode mode = GetMarkMode(m_dragListener.GetPlotInfo());
  CRect r, a;
  GetMarkedRect(r);
  plot->GetPlotAreaRect(a);
  CClientDC dc(chart);
  // R2_NOT inverts the pixels under pen and brush, so the same call made twice restores the
  // picture.
  const int old = dc.SetROP2(R2_NOT);
  switch (mode) {
    case FreeHand:
      if (!m_outline.empty()) {
        dc.MoveTo(m_outline.front());
        for (size_t i = 1; i < m_outline.size(); ++i) dc.LineTo(m_outline[i]);
        dc.LineTo(m_outline.front());
      }
      break;
    case XBand: dc.Rectangle(r.left, a.top, r.right, a.bottom); break;
    case YBand: dc.Rectangle(a.left, r.top, a.right, r.bottom); break;
    // The null brush leaves the inside alone and inverts just the border; the bands use the brush
    // already in the device context.
    case Rectangle: {
      CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
      dc.Rectangle(r.left, r.top, r.right, r.bottom);
      if (oldBrush) dc.SelectObject(oldBrush);
      break;
    }
    case None: break;
  }
  dc.SetROP2(old);
}

void FreeMarkAreaPlotTool::ExtendOutline(const CPoint& point) {
  if (m_outline.size() < 3) {
    m_outline.push_back(point);
    return;
  }
  // The cross product is twice the area of the triangle a, b, point, and is near 0 when the three
  // lie on a line. With a (0, 0) and b (10, 0), the point (20, 0) gives 0 and replaces b, while
  // (20, 5) gives 50 and is added. Either way the outline ends at the newest point.
  const CPoint a = m_outline[m_outline.size() - 2], b = m_outline.back();
  const long long c = static_cast<long long>(point.y - a.y) * (b.x - a.x) -
                      static_cast<long long>(b.y - a.y) * (point.x - a.x);
  if (std::llabs(c) > 4)
    m_outline.push_back(point);
  else
    m_outline.back() = point;
}

void FreeMarkAreaPlotTool::MarkValues(PlotInfo* info, short modifiers,
                                      const std::vector<std::pair<int, int>>& points) {
  if (!info) return;
  // The value is compared whole, not bit by bit: 2 intersects, while 1 or 3 adds.
  const PlotInfo::MarkType type =
      modifiers == 2 ? PlotInfo::Intersect : (modifiers != 0 ? PlotInfo::Add : PlotInfo::Replace);
  info->MarkValues(type, points);
}

bool FreeMarkAreaPlotTool::MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& point,
                                     GridLayout* layout) {
  if (button != 1) return false;
  const MarkMode mode = GetMarkMode(info);
  if (mode == None) return SelectTool::MouseDown(info, button, modifiers, point, layout);
  Plot2D* plot = Plot2DOf(info);
  if (!plot) return false;
  // A press while a drag is under way: the drag's release went to another
  // window (a double-click that opened a plot took the mouse away), and
  // the drag would refuse every press from then on. It ends unmarked.
  if (m_drag) CancelDrag();
  int series = 0, row = 0;
  if (OnLegendSymbols(plot, point) && plot->GetIndex(point, series, row, kPickDistance) && series > 0) {
    std::vector<std::pair<int, int>> list;
    // Series and rows count from 1, so series 2 with three rows gives (2, 1), (2, 2) and (2, 3).
    const int n = plot->GetNRows(series);
    for (int j = 1; j <= n; ++j) list.emplace_back(series, j);
    plot->SetUpdatePlot(false, false);
    MarkValues(info, modifiers, list);
    plot->SetUpdatePlot(true, false);
  }
  m_outline.clear();
  if (!InPlotArea(plot, point)) {
    m_marked.Disconnect();
    return false;
  }
  m_drag = true;
  // Fixed for the whole drag, so that the feedback is removed by the same means that drew it.
  m_blend = OvPlotTools::ScreenBlends();
  m_tint.Forget();
  m_shown = false;
  m_current = point;
  // This point anchors the rectangle and the bands. MouseUp reads the front of the outline without
  // a test, so the outline must hold at least one point whenever m_drag is true.
  m_outline.push_back(point);
  m_dragListener.Connect(info);
  return true;
}

void FreeMarkAreaPlotTool::MouseLeaveEvent(PlotInfo* info, GridLayout*) {
  // Matches MouseMove, which shows the marker just for the two bands and just outside a drag.
  if (m_drag) return;
  const MarkMode mode = GetMarkMode(info);
  if (mode != XBand && mode != YBand) return;
  if (Plot* plot = info ? info->GetPlot() : nullptr) plot->HideMarker();
}

void FreeMarkAreaPlotTool::MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  SelectTool::MouseMove(info, point, layout);
  const MarkMode mode = GetMarkMode(info);
  if (mode == None) return;
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!m_drag) {
    // Without the tinted feedback the bands show where they would start.
    if (plot && (mode == XBand || mode == YBand) && !OvPlotTools::ScreenBlends()) {
      if (InPlotArea(plot, point))
        plot->ShowMarker(point, mode == XBand ? MarkerX : MarkerY);
      else
        plot->HideMarker();
    }
    return;
  }
  Plot* dragged = DragPlot();
  // Moves over another plot leave the mark as it was; the drag belongs to the plot that was
  // pressed.
  if (!dragged || !OvPlotTools::SamePlot(dragged, plot)) return;
  const CRect a = PlotAreaInWindow(dragged);
  // The clamp keeps the point inside the area, its right and bottom edges
  // included, as the area rectangle is given.
  CPoint clamped(std::clamp(static_cast<int>(point.x), static_cast<int>(a.left), static_cast<int>(a.right)),
                 std::clamp(static_cast<int>(point.y), static_cast<int>(a.top), static_cast<int>(a.bottom)));
  // Small steps are not followed, which saves redraws: from (100, 100) a move to (102, 101) is
  // dropped and one to (103, 100) is taken.
  const bool far = std::abs(clamped.x - m_current.x) > 2 || std::abs(clamped.y - m_current.y) > 2;
  if (clamped != m_current && !far) return;
  if (m_blend) {
    AlphaBlendMark(clamped);
    return;
  }
  // Erasing comes before the new point is stored, since the old shape is rebuilt from m_current
  // and m_outline.
  EraseMark();
  m_current = clamped;
  if (mode == FreeHand) ExtendOutline(clamped);
  DrawMark();
}

// Appends to out without clearing it. Each data point is converted to its pixel and tested against
// the shape, so what counts is where the point is drawn, not its value.
void FreeMarkAreaPlotTool::GetPoints(const PlotInfo* constInfo, std::vector<std::pair<int, int>>& out) {
  PlotInfo* info = const_cast<PlotInfo*>(constInfo);
  Plot2D* plot = Plot2DOf(info);
  if (!plot) return;
  const MarkMode mode = GetMarkMode(info);
  CRgn region;
  CRect test;
  if (mode == FreeHand) {
    if (m_outline.empty()) return;
    std::vector<POINT> points(m_outline.begin(), m_outline.end());
    // ALTERNATE leaves out a part that a self-crossing outline encloses twice.
    if (!region.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE)) return;
  } else {
    GetMarkedRect(test);
    CRect a;
    plot->GetPlotAreaRect(a);
    if (mode == XBand) test.top = a.top, test.bottom = a.bottom;
    if (mode == YBand) test.left = a.left, test.right = a.right;
  }
  const int n = plot->GetNSeries();
  // For this value type the x values and row count are read once, for series 1, and used for every
  // later series.
  const bool sharedX = plot->GetValueType() == 2;
  std::vector<float> x, y;
  int rows = 0;
  for (int s = 1; s <= n; ++s) {
    if (!sharedX || s == 1) {
      rows = plot->GetNRows(s);
      if (rows <= 0) continue;
      // The loop below reads elements 1 to rows, so three rows need four floats. The buffers grow
      // when needed and are reused between series.
      if (static_cast<int>(x.size()) < rows + 1) x.resize(rows + 1);
      plot->GetXVector(s, x.data(), rows + 1);
    }
    if (rows <= 0) continue;
    if (static_cast<int>(y.size()) < rows + 1) y.resize(rows + 1);
    plot->GetYVector(s, y.data(), rows + 1);
    for (int j = 1; j <= rows; ++j) {
      CPoint pixel;
      // A point that has no pixel cannot be marked and is skipped.
      if (!plot->GetPixel(x[j], y[j], pixel)) continue;
      // PtInRect leaves out the right and bottom edges: a rectangle from (10, 10) to (20, 20)
      // holds (19, 19) but not (20, 20).
      const bool inside = mode == FreeHand ? region.PtInRegion(pixel) != FALSE : test.PtInRect(pixel);
      if (inside) out.emplace_back(s, j);
    }
  }
}

void FreeMarkAreaPlotTool::MouseUp(PlotInfo* info, short button, short modifiers, const CPoint& point,
                                   GridLayout* layout) {
  if (GetMarkMode(info) == None) {
    SelectTool::MouseUp(info, button, modifiers, point, layout);
    return;
  }
  Plot2D* plot = Plot2DOf(info);
  if (!m_drag) return;
  // Released over another plot than the one pressed: the drag ends there,
  // marking nothing, so that the next press starts a new one.
  if (!plot || !m_dragListener.IsConnected() || !OvPlotTools::SamePlot(DragPlot(), plot)) {
    CancelDrag();
    return;
  }
  m_drag = false;
  std::vector<std::pair<int, int>> list;
  const int dx = point.x - m_outline.front().x, dy = point.y - m_outline.front().y;
  // Rounded down, so a release 4 across and 5 down from the press (6.4) gives 6 and is a click,
  // while 5 and 5 (7.07) gives 7 and is not.
  const int distance = static_cast<int>(std::floor(std::sqrt(static_cast<double>(dx) * dx + dy * dy)));
  // The outline's size keeps a free-hand loop that returns to its start from being taken for a
  // click. The bands and the rectangle store just the first point, so for them the distance alone
  // decides.
  if (m_outline.size() < 5 && distance <= kPickDistance) {
    std::vector<OvPlotIndexData> items;
    plot->GetIndexVector(point, kPickDistance, items);
    for (const OvPlotIndexData& item : items) {
      // Takes the leading items that share the first one's distance: distances 2, 2 and 5 mark the
      // first two, so points drawn on top of each other are marked together.
      if (item.distance != items.front().distance) break;
      list.emplace_back(item.series, item.row);
    }
  } else {
    // The rectangle ends where the button was let go: the moves before it
    // follow the pointer only by steps of more than two pixels.
    if (GetMarkMode(info) != FreeHand) {
      const CRect a = PlotAreaInWindow(plot);
      const CPoint released(std::clamp(static_cast<int>(point.x), static_cast<int>(a.left), static_cast<int>(a.right)),
                            std::clamp(static_cast<int>(point.y), static_cast<int>(a.top), static_cast<int>(a.bottom)));
      // The inverted shape has to go while m_current still describes it.
      if (released != m_current && !m_blend) EraseMark();
      m_current = released;
    }
    GetPoints(info, list);
  }
  // The marks draw on the plot as it was: a marking that changes nothing
  // need not repaint it, and the tint would stay.
  if (m_blend) m_tint.Remove(plot);
  MarkValues(info, modifiers, list);
  // The connection records whether this release picked anything, which is what HasMarkedValues and
  // GetMarkedPlot go by.
  if (list.empty())
    m_marked.Disconnect();
  else
    m_marked.Connect(info);
}

void FreeMarkAreaPlotTool::KeyDown(PlotInfo* info, short key, short flags, GridLayout* layout) {
  // Escape is used up only during a drag; at other times it reaches the base tool like other keys.
  if (GetMarkMode(info) != None && m_drag && key == kMarkEscapeKey) {
    CancelDrag();
    return;
  }
  SelectTool::KeyDown(info, key, flags, layout);
}

// MarkValues is not called, so an earlier marking stays. The drag listener also stays connected,
// until the next drag connects it anew or the tool is deactivated.
void FreeMarkAreaPlotTool::CancelDrag() {
  if (!m_drag) return;
  if (m_blend) {
    Plot* plot = DragPlot();
    m_tint.Remove(plot);
    if (plot) plot->SetUpdatePlot(true, false);
  } else {
    EraseMark();
  }
  m_drag = false;
}

void FreeMarkAreaPlotTool::DoubleClick(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  if (info && info->GetPlot()) {
    const int region = info->GetPlot()->GetRegion(point);
    if (region == kRegionPlotArea || region == kRegionData) {
      try {
        // The base tool gets the double-click only if the default action declines it. An action
        // that throws counts as handled once its message has been shown.
        if (info->DefaultAction(point)) return;
      } catch (const Exception& e) {
        ::OvMessageBox(nullptr, e.Why(), nullptr, MB_OK);
        return;
      }
    }
  }
  SelectTool::DoubleClick(info, point, layout);
}

bool FreeMarkAreaPlotTool::TooltipNotify(PlotInfo* info, const CPoint& point, CString& text) {
  Plot2D* plot = Plot2DOf(info);
  int series = 0, row = 0;
  // Testing m_mode is enough here: the bar plot rule replaces FreeHand and Rectangle but does not
  // touch None.
  if (plot && m_mode != None && plot->GetIndex(point, series, row, kPickDistance) && row == -1 &&
      OnLegendSymbols(plot, point)) {
    text.Format("Click to select points belonging to this series (%s).",
                static_cast<const char*>(plot->GetSeriesName(series, false)));
    return true;
  }
  return SelectTool::TooltipNotify(info, point, text);
}

bool FreeMarkAreaPlotTool::SetCursor(PlotInfo* info, CWnd* window) {
  Plot2D* plot = Plot2DOf(info);
  if (!window || !plot) return false;
  CPoint point;
  ::GetCursorPos(&point);
  window->ScreenToClient(&point);
  int series = 0, row = 0;
  if (m_mode == None || !plot->GetIndex(point, series, row, kPickDistance)) return false;
  // Over the legend the hand shows just on the symbols, where a press marks the whole series;
  // elsewhere any hit within the pick distance shows it.
  if (row == -1 && plot->GetRegion(point) == kRegionLegend) {
    Chart* chart = plot->GetChart();
    RECT legend{0, 0, 0, 0};
    if (chart) chart->GetLegend().GetRect(&legend);
    if (point.x >= legend.left + 50) return false;
  }
  if (m_hand) ::SetCursor(m_hand);
  return true;
}
