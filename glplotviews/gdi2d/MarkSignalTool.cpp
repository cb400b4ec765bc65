/*
 * Two process-wide mouse tools for 2D plots. The line tool adopts a plot when the mouse moves
 * inside its plot area, draws a horizontal line there, and takes it away by drawing it a second
 * time at the old position. Press, release and leave act only on the plot a move has adopted, and
 * a redraw of that plot marks the line as gone. The cross-hair tool keeps just its last point and
 * shows a tip with the axis coordinates under the mouse.
 */
#include "glplotviews/gdi2d/MarkSignalTool.h"

#include <sstream>

#include "glplot/axes/GLAxis2D.h"
#include "glplot/draw/GLContext.h"
#include "glplot/draw/GLMarker.h"
#include "glplot/events/OvEvents.h"
#include "glplot/plots/Plot2D.h"
#include "glplot/tools/PlotToolControl.h"
#include "guicomponents/InfoTipWnd.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CWnd.h"
#include "platform/window/ImageResources.h"
#include "platform/window/SystemServices.h"

namespace OvPlot {

namespace {

constexpr int kScreenReaderCursor = 15144;

OvRectF MarkToolPlotArea(Plot2D& plot) {
  OvRectF area;
  plot.GetPlotAreaRect(area);
  return area;
}

bool MarkToolLeftHeld(const OvMouseEvent* event) { return event != nullptr && (event->button & OvMouseEvent::LeftButton); }

}  // namespace

MarkSignalTool& MarkSignalTool::Instance() {
  static MarkSignalTool tool;
  return tool;
}

// Registration happens on the first Instance() call, so the switcher does not know the tool before
// then.
MarkSignalTool::MarkSignalTool() { SelectToolSwitcher::Instance().AddSelectTool("MarkSignalTool", this); }

void MarkSignalTool::Connect(Plot2DPtr plot) {
  m_plot = plot;
  // Assigning to the scoped connection drops the former one, so connecting on every move inside
  // the area still leaves a single handler.
  m_drawn = plot->Drawn.connect([this](GLContext&) { OnRedrawn(); });
}

void MarkSignalTool::ClearConnected() {
  m_plot.reset();
  m_drawn.disconnect();
  m_lineHidden = true;
}

// The line spans the area at the height of m_current: with left 40, width 300 and y 120 it runs
// from (40, 120) to (340, 120). Calls that take a line away pass report as false, so LineDragged
// fires for new positions only.
void MarkSignalTool::DrawSelectionLine(const OvRectF& area, bool report) {
  if (!m_plot) return;
  const unsigned colour = SelectionColor();
  const OvPointF left(area.Left(), float(m_current.y));
  const OvPointF right(area.Left() + area.Width(), float(m_current.y));
  GLContext& context = m_plot->GetContext();
  context.SetLineWidth(1.0f);
  context.DrawSelectionLine(left, right, colour);
  if (report) LineDragged(left, right);
}

bool MarkSignalTool::MousePressEvent(Plot2DPtr plot, OvMouseEvent* event) {
  if (!MarkToolLeftHeld(event)) return false;
  // m_plot is set by a move, so a press before the first move inside the area records nothing,
  // though it still counts as handled.
  if (plot && plot == m_plot && MarkToolPlotArea(*plot).Contains(OvPoint(event->x, event->y))) {
    m_pressed = true;
    m_press = OvPoint(event->x, event->y);
  }
  return true;
}

bool MarkSignalTool::MouseMoveEvent(Plot2DPtr plot, OvMouseEvent* event) {
  if (!plot || event == nullptr) return false;
  const OvRectF area = MarkToolPlotArea(*plot);
  // The old line must go before m_current changes, since its height is read from there. While the
  // line is hidden this is skipped, as drawing would then leave a line instead of removing one.
  // The line may belong to another plot, whose own area is used then.
  if (m_plot && !m_lineHidden) DrawSelectionLine(plot == m_plot ? area : MarkToolPlotArea(*m_plot), false);
  m_current = OvPoint(event->x, event->y);
  if (area.Contains(m_current)) {
    Connect(plot);
    DrawSelectionLine(area, m_pressed);
    m_lineHidden = false;
  } else {
    ClearConnected();
  }
  return true;
}

bool MarkSignalTool::MouseReleaseEvent(Plot2DPtr plot, OvMouseEvent* event) {
  if (!MarkToolLeftHeld(event)) return false;
  if (plot && plot == m_plot) {
    m_pressed = false;
    LineReleased(OvPointF(float(m_press.x), float(m_press.y)), OvPointF(float(m_current.x), float(m_current.y)));
  }
  return true;
}

bool MarkSignalTool::MouseLeaveEvent() {
  if (!m_plot) return true;
  if (!m_lineHidden) DrawSelectionLine(MarkToolPlotArea(*m_plot), false);
  ClearConnected();
  return true;
}

ScreenReaderTool& ScreenReaderTool::Instance() {
  static ScreenReaderTool tool;
  return tool;
}

ScreenReaderTool::ScreenReaderTool() : Select2DTool(BlockMark), m_crossHair(std::make_unique<GLMarker>()) {
  m_crossHair->SetMarkerType(MarkerTypeEnum::Both);
  m_crossHair->SetVisible(true);
}

ScreenReaderTool::~ScreenReaderTool() = default;

bool ScreenReaderTool::SetCursor(Plot2DPtr, const OvPoint&) {
  // A failed load leaves m_cursor null and is tried again on the next call. LoadCursor returns a
  // shared cursor, which needs no destroying.
  if (m_cursor == nullptr) m_cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kScreenReaderCursor));
  if (m_cursor != nullptr) ::SetCursor(static_cast<HCURSOR>(m_cursor));
  return true;
}

bool ScreenReaderTool::MouseLeaveEvent(Plot2DPtr) {
  m_last = OvPointF(-1.0f, -1.0f);
  return true;
}

void ScreenReaderTool::DrawCrossHair(Plot2D& plot, const OvRectF& area, const OvPointF& point) {
  GLContext& context = plot.GetContext();
  context.BeginRubberBanding();
  m_crossHair->DrawToGLContext(context, area, point);
  context.EndRubberBanding();
}

std::string ScreenReaderTool::TipText(const Plot2D& plot, float x, float y) {
  const boost::shared_ptr<GLAxis2D> axes = plot.GetAxis();
  std::ostringstream text;
  // The stream's default of six significant digits applies, so 1234567 shows as 1.23457e+06.
  text << (axes && axes->HasAxisTitle(0) ? axes->GetAxisTitle(0) : std::string("X")) << ": " << x << "\n"
       << (axes && axes->HasAxisTitle(1) ? axes->GetAxisTitle(1) : std::string("Y")) << ": " << y;
  return text.str();
}

bool ScreenReaderTool::MouseMoveEvent(Plot2DPtr plot, OvMouseEvent* event) {
  if (!plot || event == nullptr) return false;
  const OvPointF point(float(event->x), float(event->y));
  const bool hadLast = m_last.x >= 0 && m_last.y >= 0;
  // A repeated move at the same point stops here; otherwise the cross-hair would be drawn twice on
  // the same spot.
  if (hadLast && point == m_last) return false;
  const OvRectF area = MarkToolPlotArea(*plot);
  if (hadLast && area.Contains(m_last)) DrawCrossHair(*plot, area, m_last);
  // A point outside the area is remembered too; the Contains test of the next move then skips the
  // drawing there.
  m_last = point;
  if (!area.Contains(point)) return false;
  float x = 0, y = 0;
  if (plot->GetAxis()) plot->GetAxis()->GetCoord(area, point, x, y);
  DrawCrossHair(*plot, area, point);
  CPoint cursor;
  ::GetCursorPos(&cursor);
  // GetCursorPos gives screen coordinates; a pointer at (100, 200) puts the tip at (122, 222),
  // clear of the pointer itself.
  cursor.x += 22;
  cursor.y += 22;
  InfoTipWnd::InfoTipMessageBox(CWnd::FromHandle(event->window), &cursor, TipText(*plot, x, y).c_str(), 0, nullptr, 0,
                                false);
  return true;
}

}  // namespace OvPlot
