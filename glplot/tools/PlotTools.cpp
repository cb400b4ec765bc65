/*
 * Turns mouse, wheel and key input into marked points and zoomed axes. A left press starts a drag,
 * moves shift its end point, and the release hands the rectangle to a virtual hook before the drag
 * is dropped, so that an override can still ask for the connected plot. The select tools look up
 * the point indices there and give them to the plot's marking handler; the zoom tools work out one
 * interval per dimension for the axis. The 3D band is painted from the plot's Drawn signal, while
 * the 2D band is drawn straight into the context and removed by drawing it again.
 */
#include "glplot/tools/PlotTools.h"

#include "glplot/axes/Axis.h"
#include "glplot/axes/GLAxis2D.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/draw/GLContext.h"
#include "glplot/events/OvEvents.h"
#include "glplot/plots/GLSelector.h"
#include "glplot/plots/Plot2D.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/tools/MarkingDataHandler.h"

#include "platform/win/ModuleResources.h"
#include "platform/window/ImageResources.h"
#include "platform/window/SystemServices.h"

#include <algorithm>
#include <cmath>

namespace OvPlot {

namespace {

constexpr int kZoomCursor = 6001;
constexpr int kZoomAxisCursor = 6002;

// Shift alone intersects; any other modifier left by the mask, also together with Shift, toggles.
// A null event counts as no modifier and starts a new marking.
MarkingDataHandler::MarkType MarkTypeOf(const OvMouseEvent* event) {
  const int m = event ? (event->modifiers & kModifierMask) : 0;
  if (m == 0) return MarkingDataHandler::MarkNew;
  if (m == ShiftModifier) return MarkingDataHandler::MarkIntersect;
  return MarkingDataHandler::MarkToggle;
}

// The new bounds of one range after a step with factor f around p.
Interval ZoomedRange(float lo, float hi, float p, float f) {
  const float span = hi - lo;
  // p keeps its relative place in the range. With lo 0, hi 10, p 2 and f 0.9, W is 9 and the
  // result is 0.2 to 9.2: p lies 20 percent in, before and after. lo and hi must differ, because
  // the next line divides by span.
  const float W = f * span;
  return Interval(p - (p - lo) * W / span, p + (hi - p) * W / span);
}

// True when a and b differ by more than one unit in the last place of the
// larger magnitude.
bool Distinct(float a, float b) {
  // The tolerance grows with the values. For 100, frexp gives e = 7, so the two must differ by
  // more than 2^-16, about 0.000015. Two zeros give a difference of 0 and are not distinct.
  const float m = std::max(std::fabs(a), std::fabs(b));
  int e = 0;
  std::frexp(m, &e);
  return std::fabs(a - b) > std::ldexp(1.0f, e - 23);
}

// The handle is cached in the caller's variable, and once it is set the id is no longer looked at,
// so one variable must serve one cursor. A failed load leaves it null and is tried again at the
// next call; the answer is true in either case.
bool LoadAndSetCursor(void*& cursor, int id) {
  if (!cursor) cursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
  if (cursor) ::SetCursor(static_cast<HCURSOR>(cursor));
  return true;
}

}  // namespace

// Swaps the red and blue bytes: a COLORREF of 0x00D77800 comes out as 0x000078D7.
unsigned SelectionColor() {
  const COLORREF c = ::GetSysColor(COLOR_HIGHLIGHT);
  if (c == 0xFF000000u || c == 0xFFFFFFFFu) return 0xFFFFFFFF;
  // COLORREF keeps red in the low byte.
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// ---- 3D mark area -----------------------------------------------------------------------

MarkAreaPlotTool& MarkAreaPlotTool::Instance() {
  // Built on the first call and shared by all callers, so there is one drag state for this tool,
  // whatever the number of plots.
  static MarkAreaPlotTool tool;
  return tool;
}

// Asking for the 2D instance builds it if it does not exist yet; activation changes no drag state.
void MarkAreaPlotTool::ActivateTool() { MarkAreaPlot2DTool::Instance(); }

// Ends the drag here and the one of the 2D counterpart. It calls the counterpart's reduced form,
// which just cancels; the full DeactivateTool there calls back into this class and the two would
// recurse without end.
void MarkAreaPlotTool::DeactivateTool() {
  CancelDrag();
  MarkAreaPlot2DTool::Instance().DeactivateToolFrom3DTool();
}

// Dropping plot_ lets the plot be destroyed, and disconnecting stops the band from being painted
// at its next draw. Calling this without a drag changes nothing.
void MarkAreaPlotTool::CancelDrag() {
  drag_ = false;
  plot_.reset();
  drawn_.disconnect();
}

bool MarkAreaPlotTool::MousePressEvent(Plot3DPtr plot, OvMouseEvent* event) {
  // A press during a drag is refused, so the start point, the plot and the connection of the
  // running drag stay.
  if (!plot || !event || event->button != OvMouseEvent::LeftButton || drag_) return false;
  plot_ = plot;
  // From here on the band is painted each time the plot emits Drawn, until CancelDrag disconnects.
  // The connection is scoped, so it also ends with the tool and the captured this cannot dangle.
  drawn_ = plot->Drawn.connect([this] { DrawSelectionArea(); });
  start_ = current_ = OvPoint{event->x, event->y};
  drag_ = true;
  return true;
}

bool MarkAreaPlotTool::MouseMoveEvent(Plot3DPtr plot, OvMouseEvent* event) {
  if (!drag_ || plot != plot_ || !event) return false;
  // Nothing is drawn here; the new end point shows when the plot next emits Drawn.
  current_ = OvPoint{event->x, event->y};
  return true;
}

bool MarkAreaPlotTool::MouseReleaseEvent(Plot3DPtr plot, OvMouseEvent* event) {
  if (!drag_ || plot != plot_ || !event) return false;
  current_ = OvPoint{event->x, event->y};
  // A click without movement is not an area. It is answered false so that the view can treat it as
  // a plain click; the 2D tool instead reports it as a marked point.
  if (current_.x == start_.x && current_.y == start_.y) {
    CancelDrag();
    return false;
  }
  // Must run before CancelDrag: ZoomTool's override reads the plot through GetConnectedPlot, which
  // is null after the cancel.
  ReleasedMarkedArea(OvRectF::CreateRect(start_, current_));
  CancelDrag();
  return true;
}

bool MarkAreaPlotTool::KeyPressEvent(Plot3DPtr, OvKeyEvent* event) {
  // Escape is consumed during a drag only; otherwise it is left to the view.
  if (!drag_ || !event || event->key != Key::Escape) return false;
  CancelDrag();
  return true;
}

bool MarkAreaPlotTool::MouseLeaveEvent() {
  if (!drag_) return false;
  CancelDrag();
  return true;
}

void MarkAreaPlotTool::DrawSelectionArea() {
  OvPlot::DrawSelectionRectangle(OvRectF::CreateRect(start_, current_), SelectionColor());
}

// ---- 2D mark area -----------------------------------------------------------------------

MarkAreaPlot2DTool& MarkAreaPlot2DTool::Instance() {
  static MarkAreaPlot2DTool tool(BlockMark);
  return tool;
}

void MarkAreaPlot2DTool::ActivateTool() { MarkAreaPlotTool::Instance(); }

// Mirror of the 3D version, with the same reduced call to avoid endless recursion between the two.
void MarkAreaPlot2DTool::DeactivateTool() {
  CancelDrag();
  MarkAreaPlotTool::Instance().DeactivateToolFrom2DTool();
}

// The erasing draw has to come before the resets, since DrawSelectionArea does nothing once plot_
// is null.
void MarkAreaPlot2DTool::CancelDrag() {
  // Drawing the band once more takes it off the picture.
  if (drag_ && plot_) DrawSelectionArea(plot_->GetContext());
  drag_ = false;
  plot_.reset();
}

bool MarkAreaPlot2DTool::MousePressEvent(Plot2DPtr plot, OvMouseEvent* event) {
  if (!plot || !event || event->button != OvMouseEvent::LeftButton || drag_) return false;
  OvRectF area;
  // A drag can start only inside the plot area, not on the axes or margins around it.
  // GetSelectionArea relies on this: start_ then lies within the area it clips to.
  plot->GetPlotAreaRect(plot->GetContext(), plot->GetDefaultRect(), area);
  if (!area.Contains(event->x, event->y)) return false;
  plot_ = plot;
  start_ = current_ = OvPoint{event->x, event->y};
  drag_ = true;
  return true;
}

bool MarkAreaPlot2DTool::MouseMoveEvent(Plot2DPtr plot, OvMouseEvent* event) {
  if (!drag_ || plot != plot_ || !event) return false;
  GLContext& context = plot_->GetContext();
  // The first draw takes the band off at the old end point, the second puts it at the new one.
  // current_ must change between the two, as the rectangle is worked out from it at each draw.
  DrawSelectionArea(context);
  current_ = OvPoint{event->x, event->y};
  DrawSelectionArea(context);
  return true;
}

bool MarkAreaPlot2DTool::MouseReleaseEvent(Plot2DPtr plot, OvMouseEvent* event) {
  if (!drag_ || plot != plot_ || !event) return false;
  current_ = OvPoint{event->x, event->y};
  // Here a click is reported through ReleasedMarkedPoint and consumed. One pixel of movement
  // already makes it an area, so the hooks must cope with very small ones.
  if (current_.x == start_.x && current_.y == start_.y) {
    ReleasedMarkedPoint(plot, event);
  } else {
    OvRectF area;
    GetSelectionArea(plot_->GetContext(), area);
    ReleasedMarkedArea(plot, area, event);
  }
  // Comes last, because plot_ is still needed by the hooks and by GetSelectionArea.
  CancelDrag();
  return true;
}

bool MarkAreaPlot2DTool::KeyPressEvent(Plot2DPtr, OvKeyEvent* event) {
  if (!drag_ || !event || event->key != Key::Escape) return false;
  CancelDrag();
  return true;
}

bool MarkAreaPlot2DTool::MouseLeaveEvent() {
  if (!drag_) return false;
  CancelDrag();
  return true;
}

void MarkAreaPlot2DTool::DrawSelectionArea(GLContext& context) {
  if (!plot_) return;
  OvRectF area;
  GetSelectionArea(context, area);
  context.DrawSelectionRectangle(area, SelectionColor());
}

// Sorts the two corners first, so a drag may run in any direction, then clips to the plot area. As
// the drag began inside that area, width and height do not come out negative while the area stays
// the same. Without a connected plot the caller's rectangle is left untouched.
void MarkAreaPlot2DTool::GetSelectionArea(GLContext& context, OvRectF& area) const {
  if (!plot_) return;
  plot_->GetPlotAreaRect(context, plot_->GetDefaultRect(), area);
  const float x0 = float(std::min(start_.x, current_.x)), x1 = float(std::max(start_.x, current_.x));
  const float y0 = float(std::min(start_.y, current_.y)), y1 = float(std::max(start_.y, current_.y));
  const float left = std::max(x0, area.Left()), right = std::min(x1, area.Right());
  const float top = std::max(y0, area.Top()), bottom = std::min(y1, area.Bottom());
  // Take a plot area at 50, 20 of 400 by 300 and a drag from (500, 100) to (200, 40). BlockMark
  // gives 200, 40 with 250 by 60, XMark 200, 20 with 250 by 300, and YMark 50, 40 with 400 by 60.
  switch (mode_) {
    case BlockMark: area = OvRectF(left, top, right - left, bottom - top); break;
    case XMark: area = OvRectF(left, area.Top(), right - left, area.Height()); break;
    case YMark: area = OvRectF(area.Left(), top, area.Width(), bottom - top); break;
    default: break;
  }
}

// ---- select -------------------------------------------------------------------------------

SelectTool& SelectTool::Instance() {
  static SelectTool tool;
  return tool;
}

Select2DTool& Select2DTool::Instance() {
  static Select2DTool tool(BlockMark);
  return tool;
}

Select2DTool& Select2DTool::MarkXInstance() {
  // A separate object from the one in Instance(), so each mark mode has its own drag state.
  static Select2DTool tool(XMark);
  return tool;
}

Select2DTool& Select2DTool::MarkYInstance() {
  static Select2DTool tool(YMark);
  return tool;
}

void Select2DTool::ReleasedMarkedPoint(Plot2DPtr plot, OvMouseEvent* event) {
  std::vector<unsigned> indices;
  plot->GetPoints(plot->GetDefaultRect(), OvPointF(float(event->x), float(event->y)), indices);
  // The handler is called without a test for an empty list, so it can also learn of a click that
  // hit nothing. A plot without a handler ignores the click.
  if (auto handler = plot->GetMarkingHandler()) handler->MarkValues(MarkTypeOf(event), indices);
}

void Select2DTool::ReleasedMarkedArea(Plot2DPtr plot, const OvRectF& area, OvMouseEvent* event) {
  // Gives up only when both sides are without extent. A drag straight down has width 0 and still
  // selects, which a test on either side alone would prevent.
  if (!(area.Width() > 0) && !(area.Height() > 0)) return;
  std::vector<unsigned> indices;
  plot->GetPoints(plot->GetDefaultRect(), area, indices);
  if (auto handler = plot->GetMarkingHandler()) handler->MarkValues(MarkTypeOf(event), indices);
}

bool Select2DTool::MouseDoubleClickEvent(Plot2DPtr plot, OvMouseEvent* event) {
  // Without a default action the double click is left to the view.
  if (!plot || !event || !plot->HasDefaultAction()) return false;
  return plot->DefaultAction(plot->GetDefaultRect(), OvPointF(float(event->x), float(event->y)));
}

// ---- 3D zoom ------------------------------------------------------------------------------

ZoomTool& ZoomTool::Instance() {
  static ZoomTool tool;
  return tool;
}

bool ZoomTool::MouseDoubleClickEvent(Plot3DPtr plot, OvMouseEvent* event) {
  // A double click zooms like one wheel notch forward, about the clicked point.
  if (plot && event) ZoomDelta(plot, OvPoint{event->x, event->y}, 1.0f);
  return true;
}

bool ZoomTool::WheelEvent(Plot3DPtr plot, OvWheelEvent* event) {
  // Windows reports 120 per wheel notch, so delta counts notches, negative when the wheel turns
  // backward.
  if (plot && event) ZoomDelta(plot, OvPoint{event->x, event->y}, float(event->delta) / 120.0f);
  return true;
}

bool ZoomTool::MouseReleaseEvent(Plot3DPtr plot, OvMouseEvent* event) {
  // The base class finishes a running drag first, and its answer is what is returned. A step back
  // with the extra button while nothing is dragged therefore still answers false.
  const bool answer = MarkAreaPlotTool::MouseReleaseEvent(plot, event);
  if (plot && event && event->button == OvMouseEvent::XButton && event->xButton == 1) plot->GetAxis()->ZoomBack();
  return answer;
}

bool ZoomTool::SetCursor(Plot3DPtr, const OvPoint&) { return LoadAndSetCursor(cursor_, kZoomCursor); }

void ZoomTool::ZoomDelta(Plot3DPtr plot, const OvPoint& point, float delta) {
  boost::shared_ptr<Axis> axis = plot->GetAxis();
  if (!axis) return;
  // -99 stands for a coordinate that the plot could not give. It is filled in beforehand so that a
  // value GetCoord leaves alone is recognised below.
  float c[3] = {-99.0f, -99.0f, -99.0f};
  plot->GetCoord(point, c[0], c[1], c[2], false);
  // One notch forward gives 0.9 and shrinks each range by a tenth, one notch backward gives 1.1
  // and widens it.
  const float f = 1.0f - delta * 0.1f;
  std::vector<Interval> ranges;
  for (int d = 0; d < 3; ++d) {
    const float lo = axis->GetAxis(d).GetMin(), hi = axis->GetAxis(d).GetMax();
    // A dimension without a coordinate under the pointer is zoomed about its middle.
    const float p = c[d] == -99.0f ? lo + (hi - lo) * 0.5f : c[d];
    ranges.push_back(ZoomedRange(lo, hi, p, f));
  }
  // The flag is true for a step from an unzoomed axis and false for the steps that follow; a zoom
  // by rectangle passes true each time.
  axis->ZoomScale(ranges, !axis->IsZoomed());
}

void ZoomTool::ReleasedMarkedArea(const OvRectF& rect) {
  Plot3DPtr plot = GetConnectedPlot();
  // Written as negated comparisons so that a NaN size is refused too.
  if (!plot || !(rect.Width() >= 1.0f) || !(rect.Height() >= 1.0f)) return;
  GLPlotObjectSelector selector(const_cast<Camera*>(plot->GetCamera()), plot);
  // Must be connected before SelectArea runs. The connection ends with this function, so only
  // picks reported during that call reach OnMarkedValuesUpdated.
  boost::signals2::scoped_connection picked =
      selector.ObjectsPicked.connect([this](const std::vector<unsigned>& indices) { OnMarkedValuesUpdated(indices); });
  selector.SelectArea(rect);
}

void ZoomTool::OnMarkedValuesUpdated(const std::vector<unsigned>& indices) {
  // The plot is null outside a drag, in which case this public method does nothing.
  Plot3DPtr plot = GetConnectedPlot();
  if (!plot || indices.empty() || !plot->GetData()) return;
  boost::shared_ptr<Plot3DData> data = plot->GetData();
  float lo[3], hi[3], v[3];
  // Starts the bounding box from the first point, whose coordinates may themselves be -99.
  data->GetValue(indices[0], v[0], v[1], v[2]);
  for (int d = 0; d < 3; ++d) lo[d] = hi[d] = v[d];
  for (size_t i = 1; i < indices.size(); ++i) {
    data->GetValue(indices[i], v[0], v[1], v[2]);
    for (int d = 0; d < 3; ++d) {
      // Missing coordinates are left out, and a bound that is still -99 takes the first real
      // value. The values -99, 5, 3 give lo 3 and hi 5.
      if (v[d] == -99.0f) continue;
      if (lo[d] == -99.0f || lo[d] > v[d]) lo[d] = v[d];
      if (hi[d] == -99.0f || hi[d] < v[d]) hi[d] = v[d];
    }
  }
  std::vector<Interval> ranges;
  for (int d = 0; d < 3; ++d) {
    if (lo[d] == -99.0f && hi[d] == -99.0f) {
      // No picked point has this coordinate: the dimension keeps its range.
      ranges.emplace_back(plot->GetAxis()->GetAxis(d).GetMin(), plot->GetAxis()->GetAxis(d).GetMax());
      continue;
    }
    ExtendRange(lo[d], hi[d], 1.08f);
    ranges.emplace_back(lo[d], hi[d]);
  }
  plot->GetAxis()->ZoomScale(ranges, true);
}

// ---- 2D zoom ------------------------------------------------------------------------------

Zoom2DTool& Zoom2DTool::Instance() {
  static Zoom2DTool tool(BlockMark);
  return tool;
}

ZoomX2DTool& ZoomX2DTool::Instance() {
  static ZoomX2DTool tool;
  return tool;
}

ZoomY2DTool& ZoomY2DTool::Instance() {
  static ZoomY2DTool tool;
  return tool;
}

bool Zoom2DTool::MouseDoubleClickEvent(Plot2DPtr plot, OvMouseEvent* event) {
  if (plot && event) ZoomDelta(plot, OvPointF(float(event->x), float(event->y)), 1.0f);
  return true;
}

bool Zoom2DTool::WheelEvent(Plot2DPtr plot, OvWheelEvent* event) {
  if (plot && event) ZoomDelta(plot, OvPointF(float(event->x), float(event->y)), float(event->delta) / 120.0f);
  return true;
}

bool Zoom2DTool::MouseReleaseEvent(Plot2DPtr plot, OvMouseEvent* event) {
  const bool answer = MarkAreaPlot2DTool::MouseReleaseEvent(plot, event);
  if (plot && event && event->button == OvMouseEvent::XButton && event->xButton == 1) plot->GetAxis()->ZoomBack();
  return answer;
}

// cursor_ holds one handle per tool object, so each tool class has to keep to a single id in its
// SetCursor.
bool Zoom2DTool::SetCursorResource(int id) { return LoadAndSetCursor(cursor_, id); }
bool Zoom2DTool::SetCursor(Plot2DPtr, const OvPoint&) { return SetCursorResource(kZoomCursor); }
bool ZoomX2DTool::SetCursor(Plot2DPtr, const OvPoint&) { return SetCursorResource(kZoomAxisCursor); }
bool ZoomY2DTool::SetCursor(Plot2DPtr, const OvPoint&) { return SetCursorResource(kZoomAxisCursor); }

// Shared by the three 2D zoom tools. A dimension that is not zoomed still passes its present
// range, since the axis is given one interval per dimension: zx alone, with x from 0 to 100, the
// pointer at 50 and delta 1, gives 5 to 95 for x and the old range for y.
void Zoom2DTool::ZoomDimensions(Plot2DPtr plot, const OvPointF& point, float delta, bool zx, bool zy) {
  boost::shared_ptr<GLAxis2D> axis = plot->GetAxis();
  float c[2] = {-99.0f, -99.0f};
  plot->GetCoord(plot->GetContext(), plot->GetDefaultRect(), point, c[0], c[1]);
  const float f = 1.0f - delta * 0.1f;
  std::vector<Interval> ranges;
  const bool zoomed[2] = {zx, zy};
  for (int d = 0; d < 2; ++d) {
    const float lo = axis->GetAxis(d).GetMin(), hi = axis->GetAxis(d).GetMax();
    const float p = c[d] == -99.0f ? lo + (hi - lo) * 0.5f : c[d];
    ranges.push_back(zoomed[d] ? ZoomedRange(lo, hi, p, f) : Interval(lo, hi));
  }
  axis->ZoomScale(ranges, !axis->IsZoomed());
}

void Zoom2DTool::ZoomDelta(Plot2DPtr plot, const OvPointF& point, float delta) {
  ZoomDimensions(plot, point, delta, true, true);
}
void ZoomX2DTool::ZoomDelta(Plot2DPtr plot, const OvPointF& point, float delta) {
  ZoomDimensions(plot, point, delta, true, false);
}
void ZoomY2DTool::ZoomDelta(Plot2DPtr plot, const OvPointF& point, float delta) {
  ZoomDimensions(plot, point, delta, false, true);
}

void Zoom2DTool::ReleasedMarkedArea(Plot2DPtr plot, const OvRectF& area, OvMouseEvent*) {
  // Both sides must reach 6 pixels, so a slightly shaky click does not zoom into a tiny patch.
  if (!(area.Width() >= 6.0f) || !(area.Height() >= 6.0f)) return;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GLContext& context = plot->GetContext();
  if (!plot->GetCoord(context, plot->GetDefaultRect(), OvPointF(area.Left(), area.Top()), x1, y1)) return;
  if (!plot->GetCoord(context, plot->GetDefaultRect(), OvPointF(area.Right(), area.Bottom()), x2, y2)) return;
  // Two corners that map to practically the same value would give a range without extent, so the
  // axis is left as it is.
  if (!Distinct(x1, x2) || !Distinct(y1, y2)) return;
  // The top corner usually has the larger y value, as pixels count downward; the ends are put in
  // order before the axis gets them.
  plot->GetAxis()->ZoomScale({Interval(x1, x2).Normalized(), Interval(y1, y2).Normalized()}, true);
}

void ZoomX2DTool::ReleasedMarkedArea(Plot2DPtr plot, const OvRectF& area, OvMouseEvent*) {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GLContext& context = plot->GetContext();
  plot->GetCoord(context, plot->GetDefaultRect(), OvPointF(area.Left(), area.Top()), x1, y1);
  plot->GetCoord(context, plot->GetDefaultRect(), OvPointF(area.Right(), area.Bottom()), x2, y2);
  // Only x follows the drag; y is passed with its present range to keep one interval per
  // dimension, in the order x, y.
  const AxisScale& y = plot->GetAxis()->GetAxis(1);
  plot->GetAxis()->ZoomScale({Interval(x1, x2).Normalized(), Interval(y.GetMin(), y.GetMax())}, true);
}

void ZoomY2DTool::ReleasedMarkedArea(Plot2DPtr plot, const OvRectF& area, OvMouseEvent*) {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GLContext& context = plot->GetContext();
  plot->GetCoord(context, plot->GetDefaultRect(), OvPointF(area.Left(), area.Top()), x1, y1);
  plot->GetCoord(context, plot->GetDefaultRect(), OvPointF(area.Right(), area.Bottom()), x2, y2);
  // The counterpart of the x tool: the present x range goes first, then the dragged y interval.
  const AxisScale& x = plot->GetAxis()->GetAxis(0);
  plot->GetAxis()->ZoomScale({Interval(x.GetMin(), x.GetMax()), Interval(y1, y2).Normalized()}, true);
}

}  // namespace OvPlot
