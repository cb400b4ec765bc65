/*
 * Passes ranges, sizes and zooms between the zoom scroll bars and a plot, with axis 0 as x and
 * axis 1 as y.
 */
#include "glplotviews/gdi2d/Plot2DZoomable.h"

#include <vector>

#include <boost/signals2/shared_connection_block.hpp>

#include "glplot/axes/GLAxis2D.h"
#include "glplot/base/Interval.h"
#include "glplot/draw/GLContext.h"
#include "glplot/plots/Plot2D.h"

namespace OvPlot {

Plot2DZoomable::Plot2DZoomable(const boost::shared_ptr<Plot2D>& plot, const boost::shared_ptr<GLContext>& context)
    : m_plot(plot), m_context(context) {}

Plot2DZoomable::~Plot2DZoomable() {
  m_x.disconnect();
  m_y.disconnect();
}

void Plot2DZoomable::GetRange(int axis, float& min, float& max) {
  // For another axis number or without a plot, min and max keep the values the caller put in.
  if (!m_plot || (axis != 0 && axis != 1)) return;
  const AxisScale& scale = m_plot->GetAxis()->GetAxis(axis);
  min = scale.GetMin();
  max = scale.GetMax();
}

void Plot2DZoomable::GetIdealRange(int axis, float& min, float& max) {
  if (!m_plot || (axis != 0 && axis != 1)) return;
  m_plot->GetAxis()->GetAutoScaleRange(axis, min, max, AxisScale::AutoScaleFull);
}

void Plot2DZoomable::SetPlotSize(int x, int y, int width, int height) {
  // An area without width or height is ignored, so the plot keeps its last usable placement.
  if (width == 0 || height == 0) return;
  const OvRectF rect{float(x), float(y), float(width), float(height)};
  if (m_context) m_context->SetViewport(rect);
  if (m_plot) m_plot->SetDefaultRect(rect);
}

void Plot2DZoomable::SetZoomRange(float xmin, float xmax, float ymin, float ymax) {
  if (!m_plot) return;
  const std::vector<Interval> ranges = {Interval(xmin, xmax), Interval(ymin, ymax)};
  // The view is not told of a zoom the scroll bars made themselves.
  boost::signals2::shared_connection_block blockX(m_x), blockY(m_y);
  const boost::shared_ptr<GLAxis2D> axes = m_plot->GetAxis();
  // The connection blocks last until the function returns and so cover this call. The second
  // argument is true when the axes are not zoomed yet and false for a zoom on top of another.
  axes->ZoomScale(ranges, !axes->IsZoomed());
}

}  // namespace OvPlot
