/*
 * Each mouse move writes the data coordinates to the status bar and, during a zone drag, moves an
 * inverted outline. MouseDown selects the zone under the mouse and works out which part was
 * caught, MouseMove only previews the change, and MouseUp writes it to the plot. Two listeners
 * split the state: m_zoneListener lives for the length of a drag, while m_selectionOwner and
 * m_zone outlast it so that the Delete key can act on the selection. m_feedback holds the outline
 * now on the screen, and any code that moves the outline must erase it first.
 */
#include "plot/tools/SelectTool.h"

#include <algorithm>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/CWinApp.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/CWnd.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/LabelInfo.h"
#include "plot/plots/Plot.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot3D.h"
#include "plot/tools/AlarmZoneTool.h"
#include "winframework/frame/NordveMDIFrame.h"
#include "winframework/frame/OvStatusBar.h"

namespace {
constexpr UINT kCoordinatesPane = 12668;
constexpr short kDeleteKey = 46;
constexpr short kLeftKey = 37;
constexpr short kRightKey = 39;

// An edge at -1 stands for no outline, and one such edge is enough.
bool FeedbackSet(const CRect& r) { return r.left != -1 && r.top != -1 && r.right != -1 && r.bottom != -1; }

void InvertRectangle(Plot* plot, const CRect& r) {
  CWnd* chart = CWnd::FromHandle(plot->GetPlotWnd());
  if (!chart) return;
  CClientDC dc(chart);
  const int old = dc.SetROP2(R2_NOT);
  CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
  // GDI leaves out the right and bottom edges of a rectangle, so the added 1 puts the outline on
  // r.right and r.bottom themselves.
  dc.Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
  if (oldBrush) dc.SelectObject(oldBrush);
  dc.SetROP2(old);
}
}  // namespace

SelectTool::~SelectTool() = default;

SelectTool* SelectTool::Instance() {
  static SelectTool tool;
  return &tool;
}

Plot2D* SelectTool::Plot2DOf(PlotInfo* info) { return info ? dynamic_cast<Plot2D*>(info->GetPlot()) : nullptr; }

const Plot2D* SelectTool::Plot2DOf(const PlotInfo* info) {
  return info ? dynamic_cast<const Plot2D*>(info->GetPlot()) : nullptr;
}

CRect SelectTool::PlotAreaInWindow(Plot* plot) {
  CRect area, rect;
  plot->GetPlotAreaRect(area);
  plot->GetPlotRect(rect);
  // An area starting at 40 inside a plot rectangle that starts at 100 begins at 140 in the window.
  area.OffsetRect(rect.left, rect.top);
  return area;
}

bool SelectTool::InPlotArea(Plot* plot, const CPoint& point) {
  // PtInRect counts the left and top edges as inside, the right and bottom edges as outside.
  return plot && PlotAreaInWindow(plot).PtInRect(point);
}

void SelectTool::SetStatusBar(const char* text) {
  // Any missing link, from the main frame to the bar to the pane, makes the call do nothing.
  auto* frame = dynamic_cast<NordveMDIFrame*>(AfxGetMainWnd());
  if (!frame) return;
  auto* bar = dynamic_cast<OvStatusAccess*>(frame->GetMessageBar());
  if (!bar) return;
  const int index = bar->CommandToIndex(kCoordinatesPane);
  if (index >= 0) bar->SetPaneText(index, text ? text : "", TRUE);
}

void SelectTool::DoubleClick(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  // In a grid the dialogs edit the grid's plots together.
  if (layout) layout->ShowSettings(info, point);
  else if (info) info->ShowPlotSettings(point);
}

bool SelectTool::TooltipNotify(PlotInfo* info, const CPoint& point, CString& text) {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!plot || !InPlotArea(plot, point)) return false;
  if (Plot2D* plot2D = dynamic_cast<Plot2D*>(plot)) {
    std::vector<OvPlotIndexData> list;
    plot2D->GetIndexVector(point, 6, list);
    // Without points near the mouse there is no tip at all, rather than an empty one.
    if (list.empty()) return false;
    text = info->FormatIndexVector(plot2D, list);
    return true;
  }
  if (Plot3D* plot3D = dynamic_cast<Plot3D*>(plot)) {
    text = info->Format(plot3D, point);
    return true;
  }
  return false;
}

// A zone is stored by its top-left corner, with the height running down. Location x 10, width 20,
// y 50, height 30 has edges left 10, right 30, top 50, bottom 20; HitTopLeft moved by (5, -4)
// changes only left to 15 and top to 46, while HitMove shifts all four.
void SelectTool::MovedEdges(Plot2D* plot, double dx, double dy, bool clamp, double& left, double& right,
                            double& top, double& bottom) const {
  double x, width, y, height;
  plot->GetAlarmZoneLocation(m_zone, x, width, y, height);
  left = x;
  right = x + width;
  top = y;
  bottom = y - height;
  const double xMin = plot->GetXMin(), xMax = plot->GetXMax(), yMin = plot->GetYMin(), yMax = plot->GetYMax();
  if (m_hit == HitTopLeft || m_hit == HitMove || m_hit == HitBottomLeft) {
    left += dx;
    if (clamp) left = std::max(left, xMin);
  }
  if (m_hit == HitTopRight || m_hit == HitMove || m_hit == HitBottomRight) {
    right += dx;
    if (clamp) right = std::min(right, xMax);
  }
  if (m_hit == HitTopLeft || m_hit == HitTopRight || m_hit == HitMove) {
    top += dy;
    if (clamp) top = std::min(top, yMax);
  }
  if (m_hit == HitMove || m_hit == HitBottomLeft || m_hit == HitBottomRight) {
    bottom += dy;
    if (clamp) bottom = std::max(bottom, yMin);
  }
}

// Forgetting the rectangle after the erase makes a second call harmless; without that it would
// draw the outline again.
void SelectTool::EraseFeedback(Plot2D* plot) {
  if (FeedbackSet(m_feedback)) InvertRectangle(plot, m_feedback);
  m_feedback = CRect(-1, -1, -1, -1);
}

void SelectTool::MouseMove(PlotInfo* info, const CPoint& point, GridLayout*) {
  CString coordinates;
  if (info) info->GetValue(point, &coordinates, false);
  SetStatusBar(coordinates);

  if (!AlarmZoneTool::Instance()->IsEnabled() || !m_zoneListener.IsConnected() ||
      m_zoneListener.GetPlotInfo() != info || m_zone < 0)
    return;
  Plot2D* plot = Plot2DOf(info);
  if (!plot) return;
  // Erased before the checks below, so the outline disappears when the mouse leaves the plot area.
  EraseFeedback(plot);
  double sx, sy, px, py;
  if (!InPlotArea(plot, point) || !plot->GetCoord(m_start, sx, sy) || !plot->GetCoord(point, px, py)) return;
  double left, right, top, bottom;
  // The shift is measured from the press, not from the last move, so rounding does not add up.
  // Clamping keeps the preview within the visible ranges.
  MovedEdges(plot, px - sx, py - sy, true, left, right, top, bottom);
  CPoint a, b;
  if (!plot->GetPixel(left, top, a) || !plot->GetPixel(right, bottom, b)) return;
  CRect r(a.x, a.y, b.x, b.y);
  // Depending on the axis directions, the two corners can come back swapped in pixels.
  r.NormalizeRect();
  InvertRectangle(plot, r);
  m_feedback = r;
}

void SelectTool::Repaint(PlotInfo* info, HDC, const CRect&) {
  if (!FeedbackSet(m_feedback) || !m_zoneListener.IsConnected() || m_zoneListener.GetPlotInfo() != info) return;
  if (Plot2D* plot = Plot2DOf(info)) InvertRectangle(plot, m_feedback);
}

// Returns false on every path, even when a zone was caught; the effect is in the members, not in
// the result.
bool SelectTool::MouseDown(PlotInfo* info, short button, short, const CPoint& point, GridLayout*) {
  Plot2D* plot = Plot2DOf(info);
  if (!plot || button != 1) return false;
  // A press on a chart label belongs to the label (the text tool edits it),
  // not to the zone under it.
  LabelInfo label;
  if (plot->LabelAtPixel(point, label)) return false;
  if (!AlarmZoneTool::Instance()->IsEnabled()) return false;
  double x, y;
  int n = -1;
  // The order matters: GetCoord fills x and y, which GetAlarmZone then reads.
  if (InPlotArea(plot, point) && plot->GetCoord(point, x, y) && plot->GetAlarmZone(x, y, n)) {
    plot->SelectAlarmZone(n);
    m_zone = n;
    m_selectionOwner.Connect(info);
    m_zoneListener.Connect(info);
    m_start = point;
    double zx, width, zy, height;
    plot->GetAlarmZoneLocation(n, zx, width, zy, height);
    double left = zx, right = zx + width, top = zy, bottom = zy - height;
    // Noted before the edges are cut to the visible range: a corner that lies out of view cannot
    // be caught. With x visible from 20 to 100, a zone from 10 to 40 has a hidden left edge, and a
    // press near 20 moves the zone instead of resizing it.
    const bool leftHidden = left < plot->GetXMin(), rightHidden = right > plot->GetXMax();
    const bool topHidden = top > plot->GetYMax(), bottomHidden = bottom < plot->GetYMin();
    left = std::max(left, plot->GetXMin());
    right = std::min(right, plot->GetXMax());
    top = std::min(top, plot->GetYMax());
    bottom = std::max(bottom, plot->GetYMin());
    CPoint a, b;
    plot->GetPixel(left, top, a);
    plot->GetPixel(right, bottom, b);
    CRect r(a.x, a.y, b.x, b.y);
    r.NormalizeRect();
    m_hit = HitMove;
    // Corners reach 5 pixels inwards: with r.top at 100, y 104 is still in the top strip and 105
    // is not. A press in a strip but away from its corners stays a move. The top strip is tested
    // first, so it wins where the strips of a very low zone overlap.
    if (!topHidden && point.y < r.top + 5) {
      if (!leftHidden && point.x < r.left + 5)
        m_hit = HitTopLeft;
      else if (!rightHidden && point.x > r.right - 5)
        m_hit = HitTopRight;
    } else if (!bottomHidden && point.y > r.bottom - 5) {
      if (!leftHidden && point.x < r.left + 5)
        m_hit = HitBottomLeft;
      else if (!rightHidden && point.x > r.right - 5)
        m_hit = HitBottomRight;
    }
  } else {
    // A press beside all zones clears the selection, so a later Delete has nothing to remove.
    plot->DeselectAlarmZone();
    m_zone = -1;
    m_selectionOwner.Disconnect();
  }
  return false;
}

void SelectTool::MouseUp(PlotInfo* info, short button, short, const CPoint& point, GridLayout*) {
  if (!AlarmZoneTool::Instance()->IsEnabled() || button != 1) return;
  Plot2D* plot = Plot2DOf(info);
  // A release at the pressed pixel changes nothing, so a plain click only selects.
  if (plot && m_zoneListener.IsConnected() && m_zoneListener.GetPlotInfo() == info && point != m_start &&
      m_zone >= 0 && InPlotArea(plot, point)) {
    double sx, sy, px, py;
    if (plot->GetCoord(m_start, sx, sy) && plot->GetCoord(point, px, py)) {
      double left, right, top, bottom;
      // Unlike the preview, the stored edges are not clamped: a zone moved partly out of view
      // keeps its full size.
      MovedEdges(plot, px - sx, py - sy, false, left, right, top, bottom);
      plot->SetUpdatePlot(false, true);
      plot->SetAlarmZoneLocation(m_zone, left, right - left, top, top - bottom);
      plot->SetUpdatePlot(true, true);
      AlarmZoneTool::Instance()->AlarmZoneUpdated(m_zone);
    }
  }
  // The drag ends even if the release changed nothing, but m_zone and m_selectionOwner stay, so
  // the zone remains selected.
  m_zoneListener.Disconnect();
  m_start = CPoint(-1, -1);
  // The plot repainted (or will) without the feedback.
  m_feedback = CRect(-1, -1, -1, -1);
  m_hit = HitNone;
}

void SelectTool::KeyDown(PlotInfo* info, short key, short, GridLayout* layout) {
  if (AlarmZoneTool::Instance()->IsEnabled() && key == kDeleteKey) {
    Plot2D* plot = Plot2DOf(info);
    // No zone is deleted in the middle of a drag, nor when the key arrives for a plot other than
    // the selection's owner.
    if (!m_zoneListener.IsConnected() && m_zone >= 0 && plot && m_selectionOwner.IsConnected() &&
        m_selectionOwner.GetPlotInfo() == info) {
      const int n = m_zone;
      // The tool is told while the zone still exists under this number.
      AlarmZoneTool::Instance()->AlarmZoneRemoved(n);
      plot->DeselectAlarmZone();
      plot->SetUpdatePlot(false, true);
      plot->RemoveAlarmZone(n);
      plot->SetUpdatePlot(true, true);
      // Without the reset a second Delete would ask for the same number again.
      m_zone = -1;
      m_selectionOwner.Disconnect();
    }
    // While the alarm-zone tool is enabled, Delete ends here whether or not a zone was removed.
    return;
  }
  // In a grid whose sub-plot fills the view, the arrows step to the next or
  // previous cell, on to the next or previous row at the row's ends.
  if (!layout || !layout->IsSubplotZoomed() || (key != kRightKey && key != kLeftKey)) return;
  unsigned c = 0, r = 0;
  if (!layout->GetPlotIndex(layout->GetZoomedPlot(), c, r)) return;
  const unsigned m = layout->GetColumns(), n = layout->GetRows();
  PlotInfo* next = nullptr;
  // Columns and rows count from 1. In a grid of 3 columns and 2 rows, the right arrow goes from
  // (3, 1) to (1, 2) and stops at (3, 2); the left arrow goes from (1, 2) to (3, 1) and stops at
  // (1, 1).
  if (key == kRightKey) {
    if (c < m) next = layout->GetPlot(c + 1, r);
    else if (c == m && r < n) next = layout->GetPlot(1, r + 1);
  } else {
    if (c >= 2) next = layout->GetPlot(c - 1, r);
    else if (c == 1 && r >= 2) next = layout->GetPlot(m, r - 1);
  }
  if (next) layout->ZoomPlot(GridLayout::SubPlotZoom, next);
}
