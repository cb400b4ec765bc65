#include "plot/tools/ZoomTools.h"

#include <algorithm>

#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/SystemServices.h"
#include "plot/grid/GridLayout.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/plots/Plot.h"
#include "plot/plots/Plot2D.h"

namespace {
constexpr UINT kZoomXYCursor = 12165;
constexpr UINT kZoomBandCursor = 12164;

// A plot whose chart window has gone answers nothing.
bool Legal(Plot* plot) { return plot && plot->IsLegal(); }
}  // namespace

ZoomTool::~ZoomTool() = default;

void ZoomTool::ApplyZoom(PlotInfo* info, double x0, double x1, double y0, double y1, GridLayout* layout) {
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

void ZoomTool::ZoomPlot(PlotInfo* info, const CRect& rect, GridLayout* layout) {
  Plot2D* plot = Plot2DOf(info);
  if (!plot) return;
  CRect r = rect;
  PlotToWindow(plot, r);
  double x0, yTop, x1, yBottom;
  if (!plot->GetCoord(r.TopLeft(), x0, yTop) || !plot->GetCoord(r.BottomRight(), x1, yBottom)) return;
  ApplyZoom(info, x0, x1, yBottom, yTop, layout);
}

void ZoomTool::RescalePlot(const CPoint& p, const CPoint& q, int minimum, GridLayout* layout) {
  if (!DragListener().IsConnected()) return;
  PlotInfo* info = DragListener().GetPlotInfo();
  CRect r(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
  if (r.Width() < minimum || r.Height() < minimum) return;
  if (Plot2DOf(info)) ZoomPlot(info, r, layout);
}

void ZoomTool::DeactivateTool() {
  CancelDrag();
  Plot* plot = ConnectedPlot();
  if (Legal(plot)) plot->HideMarker();
  DragListener().Disconnect();
}

void ZoomTool::DoubleClick(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  if (!info) return;
  if (!layout || layout->IsSubplotZoomed() || layout->NumPlotsAndSubPlots() < 2)
    MouseWheel(info, 2, point, layout);
  else
    layout->ZoomPlot(GridLayout::SubPlotZoom, info);
}

void ZoomTool::MouseUp(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) {
  if (IsDragMode()) MarkAreaPlotTool::MouseUp(info, button, modifiers, point, layout);
}

bool ZoomTool::MouseXButtonUp(PlotInfo* info, short xbutton, short, const CPoint&, GridLayout* layout) {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (xbutton != 1 || !plot) return false;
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
  if (IsDragMode()) {
    MarkAreaPlotTool::MouseMove(info, point, layout);
    return;
  }
  SelectTool::MouseMove(info, point, layout);
  Plot* plot = info ? info->GetPlot() : nullptr;
  Plot* connected = ConnectedPlot();
  if (plot && !OvPlotTools::SamePlot(plot, connected)) {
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
    plot->SetUpdatePlot(false, false);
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
  return false;
}

void ZoomTool::WheelZoom(PlotInfo* info, int n, const CPoint& point, GridLayout* layout, bool zoomX, bool zoomY) {
  Plot2D* plot = Plot2DOf(info);
  if (!plot) return;
  CRect a;
  plot->GetPlotAreaRect(a);
  if (a.Width() <= 0 || a.Height() <= 0) return;
  double x0 = plot->GetXMin(), x1 = plot->GetXMax(), y0 = plot->GetYMin(), y1 = plot->GetYMax();
  const double fx = static_cast<double>(point.x - a.left) / (a.right - a.left);
  const double fy = static_cast<double>(point.y - a.top) / (a.bottom - a.top);
  if (zoomX) {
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

// ---- the band tools ----

namespace {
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
  if (Plot* plot = ConnectedPlot(); Legal(plot)) plot->HideMarker();
  return capture;
}

void ZoomXTool::MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  ZoomTool::MouseMove(info, point, layout);
  if (!IsDragMode()) FollowWithMarker(ConnectedPlot(), point, MarkerX);
}

void ZoomXTool::ReleasedMarkedArea(const CRect& r, PlotInfo* info, GridLayout* layout) {
  MarkAreaPlotTool::ReleasedMarkedArea(r, info, layout);
  Plot* plot = ConnectedPlot();
  if (!Legal(plot)) return;
  CRect a;
  plot->GetPlotAreaRect(a);
  RescalePlot(CPoint(r.left, a.top), CPoint(r.right, a.bottom), 5, layout);
}

void ZoomXTool::Wheel2DZoomIn(PlotInfo* info, int n, const CPoint& point, GridLayout* layout) {
  WheelZoom(info, n, point, layout, true, false);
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
  RescalePlot(CPoint(a.left, r.top), CPoint(a.right, r.bottom), 5, layout);
}

void ZoomYTool::Wheel2DZoomIn(PlotInfo* info, int n, const CPoint& point, GridLayout* layout) {
  WheelZoom(info, n, point, layout, false, true);
}
