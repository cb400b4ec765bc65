/*
 * Turns mouse gestures into new axis ranges, for one plot or for all plots of a linked layout. A
 * drag runs from ReleasedMarkedArea through RescalePlot to ZoomPlot or Zoom3DPlot, which convert
 * pixels to coordinates. A wheel turn runs from MouseWheel through the tool's own Wheel2DZoomIn or
 * Wheel3DZoomIn, which choose the axes, to WheelZoom or WheelZoom3D. Both ways end in ApplyZoom or
 * ApplyZoom3D. The drag listener holds the plot under the mouse, and during a drag it stays on the
 * plot where the drag began. The sub-plot tool stands apart: it enlarges whole plots or sub-grids
 * and marks the candidate with borders.
 */
#include "plot/tools/ZoomTools.h"

#include <algorithm>

#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/SystemServices.h"
#include "plot/grid/GridLayout.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/plots/Plot.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot3DBase.h"

namespace {
constexpr UINT kZoomXYCursor = 12165;
constexpr UINT kZoomBandCursor = 12164;

// A plot whose chart window has gone answers nothing.
bool Legal(Plot* plot) { return plot && plot->IsLegal(); }
}  // namespace

ZoomTool::~ZoomTool() = default;

void ZoomTool::ApplyZoom(PlotInfo* info, double x0, double x1, double y0, double y1, GridLayout* layout) {
  // In a linked layout the same ranges go to the plots through ForEach, so info is not looked at
  // and ZoomPlot gets no single plot.
  if (layout && layout->IsLinked()) {
    layout->ForEach(ZoomScaleManip(x0, x1, y0, y1));
    layout->ZoomPlot(GridLayout::PlotZoom, nullptr);
    return;
  }
  Plot2D* plot = Plot2DOf(info);
  if (!plot) return;
  plot->ZoomScale(x0, x1, y0, y1);
  if (layout) layout->ZoomPlot(GridLayout::PlotZoom, info);
}

namespace {
Plot3DBase* Plot3DOf(PlotInfo* info) { return info ? dynamic_cast<Plot3DBase*>(info->GetPlot()) : nullptr; }
}  // namespace

// r holds minimum and maximum of x, then y, then z. Zoom3DPlot and WheelZoom3D both build it in
// that order.
void ZoomTool::ApplyZoom3D(PlotInfo* info, const double r[6], GridLayout* layout) {
  if (layout && layout->IsLinked()) {
    layout->ForEach(Zoom3DScaleManip(r[0], r[1], r[2], r[3], r[4], r[5]));
    layout->ZoomPlot(GridLayout::PlotZoom, nullptr);
    return;
  }
  Plot3DBase* plot = Plot3DOf(info);
  if (!plot) return;
  plot->ZoomScale(r[0], r[1], r[2], r[3], r[4], r[5]);
  if (layout) layout->ZoomPlot(GridLayout::PlotZoom, info);
}

void ZoomTool::Zoom3DPlot(PlotInfo* info, const CRect& rect, GridLayout* layout) {
  Plot3DBase* plot = Plot3DOf(info);
  if (!plot) return;
  CRect r = rect;
  PlotToWindow(plot, r);
  double a[3], b[3];
  // Both corners must have coordinates; if one misses the data, the plot keeps its ranges.
  if (!plot->GetCoord(r.TopLeft(), a[0], a[1], a[2]) || !plot->GetCoord(r.BottomRight(), b[0], b[1], b[2])) return;
  double ranges[6];
  for (int axis = 0; axis < 3; ++axis) {
    // On a 3D plot a coordinate may rise or fall from one corner to the other, so each pair is
    // sorted: corners (1, 9, 4) and (5, 2, 7) give 1..5, 2..9 and 4..7.
    ranges[2 * axis] = std::min(a[axis], b[axis]);
    ranges[2 * axis + 1] = std::max(a[axis], b[axis]);
  }
  ApplyZoom3D(info, ranges, layout);
}

void ZoomTool::WheelZoom3D(PlotInfo* info, int n, const CPoint& point, GridLayout* layout, bool zoomX, bool zoomY,
                           bool zoomZ) {
  Plot3DBase* plot = Plot3DOf(info);
  if (!plot) return;
  double r[6] = {plot->GetXMin(), plot->GetXMax(), plot->GetYMin(), plot->GetYMax(), plot->GetZMin(), plot->GetZMax()};
  // In 2D mode the fixed point comes from the mouse's place in the plot area, and z keeps its
  // range. Otherwise it comes from the coordinates under the mouse, and a point without any ends
  // the zoom.
  if (plot->In2DMode()) {
    CRect a;
    plot->GetPlotAreaRect(a);
    // Guards the divisions below against an empty area.
    if (a.Width() <= 0 || a.Height() <= 0) return;
    const double fx = static_cast<double>(point.x - a.left) / (a.right - a.left);
    const double fy = static_cast<double>(point.y - a.top) / (a.bottom - a.top);
    if (zoomX) {
      const double h = n * (r[1] - r[0]) * kZoomFactor * 0.5;
      r[0] += fx * h;
      r[1] -= (1 - fx) * h;
    }
    if (zoomY) {
      // fy counts from the top of the area, where y is largest. With fy 0.25 and v 40 the minimum
      // rises by 30 and the maximum falls by 10.
      const double v = n * kZoomFactor * (r[3] - r[2]) * 0.5;
      r[2] += (1 - fy) * v;
      r[3] -= fy * v;
    }
  } else {
    double p[3];
    if (!plot->GetCoord(point, p[0], p[1], p[2])) return;
    const bool zooms[3] = {zoomX, zoomY, zoomZ};
    for (int axis = 0; axis < 3; ++axis) {
      if (!zooms[axis]) continue;
      double& lo = r[2 * axis];
      double& hi = r[2 * axis + 1];
      // An empty range would divide by zero in the next step, so such an axis stays as it is.
      if (hi <= lo) continue;
      // h is the width taken off, split so that the point under the mouse keeps its place. For
      // 0..100, a mouse at 25 and h 20, the range becomes 5..85, where 25 is still a quarter of
      // the way.
      const double f = (p[axis] - lo) / (hi - lo), h = n * kZoomFactor * 0.5 * (hi - lo);
      lo += f * h;
      hi -= (1 - f) * h;
    }
  }
  ApplyZoom3D(info, r, layout);
}

void ZoomTool::ZoomPlot(PlotInfo* info, const CRect& rect, GridLayout* layout) {
  Plot2D* plot = Plot2DOf(info);
  if (!plot) return;
  CRect r = rect;
  PlotToWindow(plot, r);
  double x0, yTop, x1, yBottom;
  if (!plot->GetCoord(r.TopLeft(), x0, yTop) || !plot->GetCoord(r.BottomRight(), x1, yBottom)) return;
  // The upper corner has the larger y, so the bottom value is passed first, as the minimum.
  ApplyZoom(info, x0, x1, yBottom, yTop, layout);
}

// Works on the plot of the drag listener, which must still be connected. The points may come in
// either order. An area narrower or lower than minimum counts as a click: from (50, 80) to (53,
// 200) is 3 pixels wide, so a minimum of 5 rejects it.
void ZoomTool::RescalePlot(const CPoint& p, const CPoint& q, int minimum, GridLayout* layout) {
  if (!DragListener().IsConnected()) return;
  PlotInfo* info = DragListener().GetPlotInfo();
  CRect r(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
  if (r.Width() < minimum || r.Height() < minimum) return;
  if (Plot2DOf(info))
    ZoomPlot(info, r, layout);
  else if (Plot3DOf(info))
    Zoom3DPlot(info, r, layout);
}

void ZoomTool::DeactivateTool() {
  CancelDrag();
  Plot* plot = ConnectedPlot();
  // The marker must be hidden before the listener lets go of the plot, since the plot is reached
  // through it.
  if (Legal(plot)) plot->HideMarker();
  DragListener().Disconnect();
}

void ZoomTool::DoubleClick(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  if (!info) return;
  // With just one plot to look at, a double click zooms in like two wheel notches; with several it
  // enlarges the one clicked.
  if (!layout || layout->IsSubplotZoomed() || layout->NumPlotsAndSubPlots() < 2)
    MouseWheel(info, 2, point, layout);
  else
    layout->ZoomPlot(GridLayout::SubPlotZoom, info);
}

void ZoomTool::MouseUp(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) {
  // A release without a running drag, such as one whose press went elsewhere, does nothing.
  if (IsDragMode()) MarkAreaPlotTool::MouseUp(info, button, modifiers, point, layout);
}

bool ZoomTool::MouseXButtonUp(PlotInfo* info, short xbutton, short, const CPoint&, GridLayout* layout) {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (xbutton != 1 || !plot) return false;
  // When there is a layout, its zoom state alone decides and the plot's own is not asked. False
  // tells that there was nothing to undo.
  if (layout) {
    if (!layout->IsZoomed()) return false;
    layout->ZoomOut();
    return true;
  }
  if (!plot->IsZoomed()) return false;
  plot->ZoomOut();
  return true;
}

void ZoomTool::MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  // During a drag the code below must not run, or crossing into another plot would move the
  // listener away from the plot being marked.
  if (IsDragMode()) {
    MarkAreaPlotTool::MouseMove(info, point, layout);
    return;
  }
  SelectTool::MouseMove(info, point, layout);
  Plot* plot = info ? info->GetPlot() : nullptr;
  Plot* connected = ConnectedPlot();
  if (plot && !OvPlotTools::SamePlot(plot, connected)) {
    // The old plot loses its marker while it can still be reached; after Disconnect nothing here
    // would clear it.
    if (Legal(connected)) connected->HideMarker();
    DragListener().Disconnect();
    DragListener().Connect(info);
  }
}

bool ZoomTool::MouseWheel(PlotInfo* info, int notches, const CPoint& point, GridLayout* layout) {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!plot) return false;
  CRect area;
  plot->GetPlotAreaRect(area);
  if (!area.PtInRect(point)) return false;
  if (notches <= 0) {
    // Updating is switched off for the loop and on again after it, so the two calls must stay
    // paired.
    plot->SetUpdatePlot(false, false);
    // Each notch undoes one zoom, and the loop ends early when the plot is no longer zoomed: three
    // notches back after two zooms undo two.
    for (int i = 0; i < -notches && plot->IsZoomed(); ++i) {
      if (layout)
        layout->ZoomOut();
      else
        plot->ZoomOut();
    }
    plot->SetUpdatePlot(true, false);
    return true;
  }
  if (Plot2DOf(info)) {
    Wheel2DZoomIn(info, notches, point, layout);
    return true;
  }
  if (Plot3DOf(info)) {
    Wheel3DZoomIn(info, notches, point, layout);
    return true;
  }
  return false;
}

void ZoomTool::WheelZoom(PlotInfo* info, int n, const CPoint& point, GridLayout* layout, bool zoomX, bool zoomY) {
  Plot2D* plot = Plot2DOf(info);
  if (!plot) return;
  CRect a;
  plot->GetPlotAreaRect(a);
  // Without this check an empty area would lead to a division by zero.
  if (a.Width() <= 0 || a.Height() <= 0) return;
  double x0 = plot->GetXMin(), x1 = plot->GetXMax(), y0 = plot->GetYMin(), y1 = plot->GetYMax();
  const double fx = static_cast<double>(point.x - a.left) / (a.right - a.left);
  const double fy = static_cast<double>(point.y - a.top) / (a.bottom - a.top);
  if (zoomX) {
    // A negative n would widen the range, but MouseWheel sends only positive notches this way.
    // With fx 0.5, a range of 0..10 and h 2, the new range is 1..9.
    const double h = n * (x1 - x0) * kZoomFactor * 0.5;
    x0 += fx * h;
    x1 -= (1 - fx) * h;
  }
  if (zoomY) {
    // Pixel y grows downwards: the top of the area is the y maximum.
    const double v = n * kZoomFactor * (y1 - y0) * 0.5;
    y0 += (1 - fy) * v;
    y1 -= fy * v;
  }
  ApplyZoom(info, x0, x1, y0, y1, layout);
}

bool ZoomTool::SetCursor(PlotInfo* info, CWnd* window) {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!window || !plot) return false;
  CPoint point;
  ::GetCursorPos(&point);
  window->ScreenToClient(&point);
  CRect area;
  plot->GetPlotAreaRect(area);
  if (!area.PtInRect(point)) return false;
  // Loaded at first use and then kept. An id of 0 means the tool has no cursor of its own, yet the
  // call still returns true inside the plot area.
  if (!m_cursor && m_cursorId && AfxGetApp()) m_cursor = AfxGetApp()->LoadCursor(m_cursorId);
  if (m_cursor) ::SetCursor(m_cursor);
  return true;
}

// ---- the rectangle tool ----

ZoomXYTool::ZoomXYTool() {
  SetMarkMode(Rectangle);
  m_cursorId = kZoomXYCursor;
}

ZoomXYTool* ZoomXYTool::Instance() {
  static struct Made : ZoomXYTool {
  } tool;
  return &tool;
}

void ZoomXYTool::DoubleClick(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  if (info) ZoomTool::DoubleClick(info, point, layout);
}

void ZoomXYTool::ReleasedMarkedArea(const CRect& r, PlotInfo* info, GridLayout* layout) {
  MarkAreaPlotTool::ReleasedMarkedArea(r, info, layout);
  RescalePlot(r.TopLeft(), r.BottomRight(), 5, layout);
}

void ZoomXYTool::Wheel2DZoomIn(PlotInfo* info, int n, const CPoint& point, GridLayout* layout) {
  WheelZoom(info, n, point, layout, true, true);
}

void ZoomXYTool::Wheel3DZoomIn(PlotInfo* info, int n, const CPoint& point, GridLayout* layout) {
  WheelZoom3D(info, n, point, layout, true, true, true);
}

// ---- the band tools ----

namespace {
// Outside the plot area the marker is hidden, so it does not stay behind when the mouse leaves the
// axes.
void FollowWithMarker(Plot* plot, const CPoint& point, MarkerType type) {
  if (!Legal(plot)) return;
  if (SelectTool::InPlotArea(plot, point))
    plot->ShowMarker(point, type);
  else
    plot->HideMarker();
}
}  // namespace

ZoomXTool::ZoomXTool() {
  SetMarkMode(XBand);
  m_cursorId = kZoomBandCursor;
}

ZoomXTool* ZoomXTool::Instance() {
  static struct Made : ZoomXTool {
  } tool;
  return &tool;
}

bool ZoomXTool::MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) {
  const bool capture = MarkAreaPlotTool::MouseDown(info, button, modifiers, point, layout);
  // No marker during the drag: MouseMove shows it again once drag mode has ended.
  if (Plot* plot = ConnectedPlot(); Legal(plot)) plot->HideMarker();
  return capture;
}

void ZoomXTool::MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  // The base call comes first because it may connect the listener to another plot, and the marker
  // must follow on that one.
  ZoomTool::MouseMove(info, point, layout);
  if (!IsDragMode()) FollowWithMarker(ConnectedPlot(), point, MarkerX);
}

void ZoomXTool::ReleasedMarkedArea(const CRect& r, PlotInfo* info, GridLayout* layout) {
  MarkAreaPlotTool::ReleasedMarkedArea(r, info, layout);
  Plot* plot = ConnectedPlot();
  if (!Legal(plot)) return;
  CRect a;
  plot->GetPlotAreaRect(a);
  // The band fixes only left and right; top and bottom come from the plot area, so on a 2D plot y
  // keeps the range it shows. A band from 120 to 220 in an area from 30 to 330 gives (120,
  // 30)-(220, 330).
  RescalePlot(CPoint(r.left, a.top), CPoint(r.right, a.bottom), 5, layout);
}

void ZoomXTool::Wheel2DZoomIn(PlotInfo* info, int n, const CPoint& point, GridLayout* layout) {
  WheelZoom(info, n, point, layout, true, false);
}

void ZoomXTool::Wheel3DZoomIn(PlotInfo* info, int n, const CPoint& point, GridLayout* layout) {
  WheelZoom3D(info, n, point, layout, true, false, false);
}

ZoomYTool::ZoomYTool() {
  SetMarkMode(YBand);
  m_cursorId = kZoomBandCursor;
}

ZoomYTool* ZoomYTool::Instance() {
  static struct Made : ZoomYTool {
  } tool;
  return &tool;
}

bool ZoomYTool::MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) {
  const bool capture = MarkAreaPlotTool::MouseDown(info, button, modifiers, point, layout);
  if (Plot* plot = ConnectedPlot(); Legal(plot)) plot->HideMarker();
  return capture;
}

void ZoomYTool::MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  ZoomTool::MouseMove(info, point, layout);
  if (!IsDragMode()) FollowWithMarker(ConnectedPlot(), point, MarkerY);
}

void ZoomYTool::ReleasedMarkedArea(const CRect& r, PlotInfo* info, GridLayout* layout) {
  if (!ConnectedPlot()) return;
  MarkAreaPlotTool::ReleasedMarkedArea(r, info, layout);
  Plot* plot = ConnectedPlot();
  if (!Legal(plot)) return;
  CRect a;
  plot->GetPlotAreaRect(a);
  // The mirror of the x band: the area's left and right edges keep x, and the minimum of 5 pixels
  // in effect tests the band's height.
  RescalePlot(CPoint(a.left, r.top), CPoint(a.right, r.bottom), 5, layout);
}

void ZoomYTool::Wheel2DZoomIn(PlotInfo* info, int n, const CPoint& point, GridLayout* layout) {
  WheelZoom(info, n, point, layout, false, true);
}

void ZoomYTool::Wheel3DZoomIn(PlotInfo* info, int n, const CPoint& point, GridLayout* layout) {
  WheelZoom3D(info, n, point, layout, false, true, false);
}

// ---- the sub-plot tool ----

ZoomSubPlotTool* ZoomSubPlotTool::Instance() {
  static ZoomSubPlotTool tool;
  return &tool;
}

// Gives the chart's whole client area and the part 25 pixels inside it. The rim between them
// stands for the sub-grid, the inside for the single plot. A chart of 400 by 300 has the inner
// part (25, 25)-(375, 275); one under 50 pixels wide or high has no inside, so all of it is rim.
bool ZoomSubPlotTool::Rects(PlotInfo* info, CRect& plot, CRect& inner) {
  Plot* p = info ? info->GetPlot() : nullptr;
  CWnd* chart = p ? CWnd::FromHandle(p->GetPlotWnd()) : nullptr;
  if (!chart) return false;
  chart->GetClientRect(&plot);
  inner = plot;
  inner.DeflateRect(25, 25);
  return true;
}

void ZoomSubPlotTool::MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  SelectTool::MouseMove(info, point, layout);
  if (!layout || layout->IsSubplotZoomed() || !info || !info->GetPlot()) return;
  CRect rect, inner;
  if (!Rects(info, rect, inner)) return;
  // m_subGrid remembers that a sub-grid is framed, so its borders are cleared once on the way in
  // and not at each move.
  if (inner.PtInRect(point) && m_subGrid) {
    layout->ClearBorders();
    m_subGrid = false;
  }
  // The mouse has come to another plot, so the old one loses its border before the listener moves
  // on.
  if (m_listener.IsConnected() && m_listener.GetPlotInfo() != info) {
    Plot* shown = m_listener.GetPlotInfo()->GetPlot();
    if (Legal(shown)) {
      if (GridLayout* main = layout->GetMainGridLayout()) main->ClearBorders();
      shown->ShowBorder(false);
    }
    m_listener.Disconnect();
  }
  info->GetPlot()->ShowBorder(true);
  if (!m_listener.IsConnected()) m_listener.Connect(info);
  if (rect.PtInRect(point) && !inner.PtInRect(point) && layout->IsPartOfSubGrid(info)) {
    m_subGrid = true;
    // On the rim the whole sub-grid is framed, which shows what a click there would enlarge.
    if (GridLayout* sub = layout->GetGridLayoutFromPlotInfo(info)) sub->SetBorders();
  }
}

bool ZoomSubPlotTool::MouseDown(PlotInfo* info, short button, short, const CPoint& point, GridLayout* layout) {
  if (!layout || button != 1 || !info || !info->GetPlot()) return false;
  // The grid that directly holds the plot: layout itself, or a sub-grid within it.
  GridLayout* holder = layout->GetGridLayoutFromPlotInfo(info);
  if (!holder || holder->IsSubplotZoomed()) return false;
  CRect rect, inner;
  if (!Rects(info, rect, inner)) return false;
  // A click on the rim, say 10 pixels from the edge, enlarges the whole sub-grid. With holder
  // equal to layout there is no sub-grid to enlarge, and the click counts for the plot.
  if (rect.PtInRect(point) && !inner.PtInRect(point) && layout->IsPartOfSubGrid(info) && holder != layout) {
    layout->ClearBorders();
    m_subGrid = false;
    layout->ZoomGrid(holder);
    return false;
  }
  // Taken off before the zoom, so that the enlarged plot does not carry the border.
  info->GetPlot()->ShowBorder(false);
  // The sub-grid must know which of its plots is meant before the outer layout zooms.
  if (holder != layout) holder->SetZoomedPlot(info);
  layout->ZoomPlot(GridLayout::SubPlotZoom, info);
  return false;
}

bool ZoomSubPlotTool::MouseXButtonUp(PlotInfo*, short xbutton, short, const CPoint&, GridLayout* layout) {
  if (!layout || xbutton != 1 || !layout->IsZoomed()) return false;
  layout->ZoomOut();
  return true;
}

void ZoomSubPlotTool::DeactivateTool() {
  if (m_listener.IsConnected()) {
    Plot* shown = m_listener.GetPlotInfo()->GetPlot();
    // Done while the listener is still connected, as it is the only way here to the framed plot.
    if (Legal(shown)) shown->ShowBorder(false);
  }
  m_listener.Disconnect();
  m_subGrid = false;
}
