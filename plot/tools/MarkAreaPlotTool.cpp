/*
 * Tracks one drag from press to release over a single plot. MouseDown records the anchor and
 * connects the listener, MouseMove shifts the current point, and MouseUp hands the clipped
 * rectangle to ReleasedMarkedArea, whose base version takes the feedback off. The points stay in
 * the coordinates of the mouse events, and GetMarkedRect turns them into chart-window coordinates
 * whenever something is drawn or reported. Inverted feedback is erased by drawing it again, so the
 * points, the mode and the connected plot must not change between a draw and its erase.
 */
#include "plot/tools/MarkAreaPlotTool.h"

#include <algorithm>

#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/GdiObjects.h"
#include "plot/plots/Plot.h"

namespace {
constexpr short kAreaEscapeKey = 27;
}

namespace OvPlotTools {
// Compares the implementations, so two different Plot handles can match; a null on either side
// gives false, even when both are null.
bool SamePlot(const Plot* a, const Plot* b) { return a && b && a->GetImp() == b->GetImp(); }

void InvertRect(Plot* plot, const CRect& r, bool hollow) {
  CWnd* chart = plot ? CWnd::FromHandle(plot->GetPlotWnd()) : nullptr;
  if (!chart) return;
  CClientDC dc(chart);
  // R2_NOT flips the pixels already on the screen, so a second call with the same rectangle and
  // the same hollow flag restores them.
  const int old = dc.SetROP2(R2_NOT);
  CGdiObject* oldBrush = hollow ? dc.SelectStockObject(NULL_BRUSH) : nullptr;
  dc.Rectangle(r.left, r.top, r.right, r.bottom);
  if (oldBrush) dc.SelectObject(oldBrush);
  dc.SetROP2(old);
}
}  // namespace OvPlotTools

MarkAreaPlotTool::~MarkAreaPlotTool() = default;

MarkAreaPlotTool* MarkAreaPlotTool::Instance() {
  static MarkAreaPlotTool tool;
  return &tool;
}

// With the plot rectangle's corner at (10, 20), the window point (110, 70) becomes (100, 50);
// PlotToWindow is the exact reverse.
void MarkAreaPlotTool::WindowToPlot(const Plot* plot, CRect& r) {
  CRect rect;
  const_cast<Plot*>(plot)->GetPlotRect(rect);
  r.OffsetRect(-rect.left, -rect.top);
}

void MarkAreaPlotTool::PlotToWindow(const Plot* plot, CRect& r) {
  CRect rect;
  const_cast<Plot*>(plot)->GetPlotRect(rect);
  r.OffsetRect(rect.left, rect.top);
}

Plot* MarkAreaPlotTool::ConnectedPlot() { return m_listener.IsConnected() ? m_listener.GetPlotInfo()->GetPlot() : nullptr; }

const Plot* MarkAreaPlotTool::GetActivePlot() const {
  return m_listener.IsConnected() ? m_listener.GetPlotInfo()->GetPlot() : nullptr;
}

// The result is true in each case. Without a connected plot the rectangle is normalised but left
// unclipped in event coordinates. A drag from (50, 80) to (20, 30) gives left 20, top 30, right
// 50, bottom 80.
bool MarkAreaPlotTool::GetMarkedRect(CRect& r) const {
  r = CRect(std::min(m_startPoint.x, m_current.x), std::min(m_startPoint.y, m_current.y),
            std::max(m_startPoint.x, m_current.x), std::max(m_startPoint.y, m_current.y));
  Plot* plot = const_cast<Plot*>(GetActivePlot());
  if (!plot) return true;
  WindowToPlot(plot, r);
  CRect area;
  plot->GetPlotAreaRect(area);
  // Each edge is clipped on its own: with an area from 0 to 200, a drag from 150 to 260 gives 150
  // to 200, and one wholly to the right collapses to zero width at 200.
  r.left = std::clamp(static_cast<int>(r.left), static_cast<int>(area.left), static_cast<int>(area.right));
  r.right = std::clamp(static_cast<int>(r.right), static_cast<int>(area.left), static_cast<int>(area.right));
  r.top = std::clamp(static_cast<int>(r.top), static_cast<int>(area.top), static_cast<int>(area.bottom));
  r.bottom = std::clamp(static_cast<int>(r.bottom), static_cast<int>(area.top), static_cast<int>(area.bottom));
  return true;
}

void MarkAreaPlotTool::ToggleMark() {
  Plot* plot = ConnectedPlot();
  if (!plot) return;
  CRect r, a;
  GetMarkedRect(r);
  plot->GetPlotAreaRect(a);
  switch (m_mode) {
    case Rectangle: OvPlotTools::InvertRect(plot, r, true); break;
    // Bands are filled, while the rectangle is an outline. A band takes two edges from the drag
    // and the other two from the plot area.
    case XBand: OvPlotTools::InvertRect(plot, CRect(r.left, a.top, r.right, a.bottom), false); break;
    case YBand: OvPlotTools::InvertRect(plot, CRect(a.left, r.top, a.right, r.bottom), false); break;
  }
}

CRect MarkAreaPlotTool::TintedRect() {
  CRect r, a;
  GetMarkedRect(r);
  if (Plot* plot = ConnectedPlot()) {
    plot->GetPlotAreaRect(a);
    if (m_mode == XBand) r.top = a.top, r.bottom = a.bottom;
    if (m_mode == YBand) r.left = a.left, r.right = a.right;
  }
  return r;
}

void MarkAreaPlotTool::AlphaBlendMark(const CPoint& point) {
  Plot* plot = ConnectedPlot();
  if (!plot) return;
  m_current = point;
  // The highlight colour is looked up at each draw, so a change of the system colours shows at the
  // next move.
  m_tint.ShowRect(plot, TintedRect(), m_blendColour == CLR_INVALID ? ::GetSysColor(COLOR_HIGHLIGHT) : m_blendColour);
}

// Call this only while the feedback is on the screen: in inverted mode it is the same toggle as
// DrawFeedback and would draw a mark that was not there.
void MarkAreaPlotTool::RemoveFeedback() {
  if (m_blend)
    m_tint.Remove(ConnectedPlot());
  else
    ToggleMark();
}

void MarkAreaPlotTool::DrawFeedback() {
  if (m_blend)
    AlphaBlendMark(m_current);
  else
    ToggleMark();
}

void MarkAreaPlotTool::SetMarkMode(MarkMode mode) {
  // The old shape has to go while m_mode still describes it; after the switch the toggle would
  // invert a different rectangle and leave the old one behind.
  if (m_drag) RemoveFeedback();
  m_mode = mode;
  if (m_drag) DrawFeedback();
}

// Inverting over a tint would leave an inverted outline on it: a tint is
// taken off from the chart it covered.
void MarkAreaPlotTool::ReleasedMarkedArea(const CRect&, PlotInfo*, GridLayout*) { RemoveFeedback(); }

// Ends the drag without calling ReleasedMarkedArea. The listener stays connected, so GetActivePlot
// still answers afterwards.
void MarkAreaPlotTool::CancelDrag() {
  if (!m_drag) return;
  if (m_blend) {
    Plot* plot = ConnectedPlot();
    m_tint.Remove(plot);
    if (plot) plot->SetUpdatePlot(true, false);
  } else {
    ToggleMark();
  }
  m_drag = false;
}

void MarkAreaPlotTool::DeactivateTool() {
  // The drag is cancelled before the listener lets go, because the erase finds its plot through
  // the listener.
  CancelDrag();
  m_listener.Disconnect();
}

void MarkAreaPlotTool::KeyDown(PlotInfo* info, short key, short flags, GridLayout* layout) {
  if (key == kAreaEscapeKey && m_drag) {
    CancelDrag();
    return;
  }
  SelectTool::KeyDown(info, key, flags, layout);
}

bool MarkAreaPlotTool::MouseDown(PlotInfo* info, short button, short, const CPoint& point, GridLayout*) {
  if (button != 1 || m_drag) return false;
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!InPlotArea(plot, point)) return false;
  m_drag = true;
  // Settled once for the whole drag, so that the feedback is erased by the same method that drew
  // it.
  m_blend = OvPlotTools::ScreenBlends();
  m_tint.Forget();
  m_startPoint = m_current = point;
  m_listener.Connect(info);
  return true;
}

void MarkAreaPlotTool::MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  SelectTool::MouseMove(info, point, layout);
  Plot* plot = ConnectedPlot();
  if (!plot || !info || !m_drag || !OvPlotTools::SamePlot(plot, info->GetPlot())) return;
  if (m_blend) {
    AlphaBlendMark(point);
    return;
  }
  // The first toggle erases at the old point and the second draws at the new one, so the
  // assignment must stay between them.
  ToggleMark();
  m_current = point;
  ToggleMark();
}

void MarkAreaPlotTool::Repaint(PlotInfo* info, HDC dc, const CRect& rect) {
  SelectTool::Repaint(info, dc, rect);
  Plot* plot = ConnectedPlot();
  if (!m_drag || !plot || !info || !OvPlotTools::SamePlot(plot, info->GetPlot())) return;
  // A tint that a move drew after the repaint still shows.
  if (!m_blend || !m_tint.IsShown(plot)) DrawFeedback();
}

void MarkAreaPlotTool::MouseUp(PlotInfo* info, short, short, const CPoint& point, GridLayout* layout) {
  Plot* plot = ConnectedPlot();
  if (!m_drag || !plot || !info || !OvPlotTools::SamePlot(plot, info->GetPlot())) return;
  // The area ends where the button was let go: the window system need not
  // report a move to that place before the release.
  if (point != m_current) {
    if (m_blend) {
      AlphaBlendMark(point);
    } else {
      ToggleMark();
      m_current = point;
      ToggleMark();
    }
  }
  CRect r;
  GetMarkedRect(r);
  // The drag is over before the handler runs, so an override sees IsDragMode as false, and a
  // SetMarkMode from there draws nothing.
  m_drag = false;
  ReleasedMarkedArea(r, info, layout);
  // Comes after the handler, since the base handler still needs m_tint to take the tint off.
  m_tint.Forget();
}
