/*
 * MouseMove places the crosshair at once and starts a short timer on the view, and Timer then
 * places the label if no further move came in between. Both work on the plot held by the listener,
 * and on all plots of the grid when it is linked. DeactivateTool and Destroy drop the listener and
 * the grid pointer, so that a late timer finds nothing to draw on.
 */
#include "plot/tools/ScreenReaderTool.h"

#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "plot/grid/GridLayout.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/plots/Plot.h"

namespace {
constexpr UINT kReaderCursor = 12096;

void ClearPlot(Plot* plot) {
  plot->RemovePixelLabel(ScreenReaderTool::kLabelName);
  plot->HideMarker();
}
}  // namespace

const char* const ScreenReaderTool::kLabelName = "screenreader";

ScreenReaderTool::~ScreenReaderTool() = default;

ScreenReaderTool* ScreenReaderTool::Instance() {
  static ScreenReaderTool tool;
  return &tool;
}

CWnd* ScreenReaderTool::ViewOf(Plot* plot) {
  CWnd* chart = plot ? CWnd::FromHandle(plot->GetPlotWnd()) : nullptr;
  return chart ? chart->GetParent() : nullptr;
}

void ScreenReaderTool::HideMarker() {
  if (m_listener.IsConnected())
    if (Plot* plot = m_listener.GetPlotInfo()->GetPlot()) plot->HideMarker();
}

void ScreenReaderTool::MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) {
  Plot* plot = info ? info->GetPlot() : nullptr;
  // A repeated event at the same pixel returns before the timer is killed, so it does not put off
  // the label.
  if (!plot || point == m_last) return;
  CWnd* view = ViewOf(plot);
  // Each real move cancels the pending rest, and the full 100 ms start again below.
  if (view) view->KillTimer(kTimerId);
  m_last = point;
  if (m_listener.IsConnected() && m_listener.GetPlotInfo() != info) {
    Plot* old = m_listener.GetPlotInfo()->GetPlot();
    if (old && old->IsLegal()) DeactivateTool();
  }
  m_listener.Connect(info);
  SelectTool::MouseMove(info, point, layout);
  // In a linked grid every plot shows the same pixel.
  const bool linked = layout && layout->IsLinked();
  if (info->GetValue(point, nullptr, true)) {
    if (linked) {
      layout->ForEach(ShowMarkerManip(point));
    } else {
      plot->RemovePixelLabel(kLabelName);
      plot->ShowMarker(point, MarkerBoth);
    }
    if (InPlotArea(plot, point) && view) {
      view->SetTimer(kTimerId, kRestMs, nullptr);
      // Kept for Timer, which gets no layout of its own.
      m_grid = layout;
    }
  } else if (linked) {
    layout->ForEach(HideMarkerManip());
  } else {
    ClearPlot(plot);
  }
}

void ScreenReaderTool::Timer(CWnd* view, UINT id) {
  if (id != kTimerId) return;
  // A window timer repeats until it is killed, and the label is wanted once per rest.
  if (view) view->KillTimer(kTimerId);
  if (!m_listener.IsConnected()) return;
  PlotInfo* info = m_listener.GetPlotInfo();
  Plot* plot = info->GetPlot();
  // The plot may have stopped being legal since the timer was started.
  if (!plot || !plot->IsLegal()) {
    m_listener.Disconnect();
    return;
  }
  const bool linked = m_grid && m_grid->IsLinked();
  CString text;
  if (!info->GetValue(m_last, &text, true) || text.IsEmpty()) {
    if (linked)
      m_grid->ForEach(RemovePixelLabelManip());
    else
      plot->RemovePixelLabel(kLabelName);
    m_grid = nullptr;
    return;
  }
  // Each plot of a linked grid shows its own values at the pixel.
  if (linked)
    m_grid->ForEach(ShowPixelLabelManip(m_last));
  else
    plot->SetPixelLabel(kLabelName, m_last, text);
}

void ScreenReaderTool::DeactivateTool() {
  if (!m_listener.IsConnected()) return;
  Plot* plot = m_listener.GetPlotInfo()->GetPlot();
  if (plot && plot->IsLegal()) {
    if (CWnd* view = ViewOf(plot)) view->KillTimer(kTimerId);
    if (m_grid && m_grid->IsLinked())
      m_grid->ForEach(HideMarkerManip());
    else
      ClearPlot(plot);
  }
  // The grid pointer is cleared only after the linked grid's markers are hidden through it, and
  // the listener goes last because the plot was reached through it.
  m_grid = nullptr;
  m_last = CPoint(-1, -1);
  SetStatusBar("");
  m_listener.Disconnect();
}

void ScreenReaderTool::Destroy(PlotInfo* info, GridLayout* layout) {
  // m_grid is a plain pointer and would dangle once the layout is gone.
  if (layout && layout == m_grid) m_grid = nullptr;
  // The plot of info goes: its timer must not find it later.
  if (info && m_listener.IsConnected() && m_listener.GetPlotInfo() == info) m_listener.Disconnect();
}

bool ScreenReaderTool::SetCursor(PlotInfo*, CWnd*) {
  // Loaded at first use and kept; a failed load is tried again at the next call.
  if (!m_cursor && AfxGetApp()) m_cursor = AfxGetApp()->LoadCursor(kReaderCursor);
  if (m_cursor) ::SetCursor(m_cursor);
  return true;
}
