#pragma once
// The zoom scroll bars' view of a 2D plot: the visible and the full range
// of its axes, the placing of the plot in the area the bars leave, and the
// zoom the bars ask for. The view connects its own handler to the change
// signals of the two axis scales and keeps the connections here, so that
// the zoom the bars make themselves is not reported back to it and the
// handler is never called once the adapter is gone.
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "winframework/controls/ZoomScrollBar.h"

namespace OvPlot {

class GLContext;
class Plot2D;

class Plot2DZoomable : public Zoomable {
public:
  Plot2DZoomable(const boost::shared_ptr<Plot2D>& plot, const boost::shared_ptr<GLContext>& context);
  ~Plot2DZoomable() override;

  void GetRange(int axis, float& min, float& max) override;
  void GetIdealRange(int axis, float& min, float& max) override;
  bool IsReversed(int) override { return false; }
  bool IsValid() override { return static_cast<bool>(m_plot); }
  void SetPlotSize(int x, int y, int width, int height) override;
  void SetZoomRange(float xmin, float xmax, float ymin, float ymax) override;

  void SetXConnection(const boost::signals2::connection& c) { m_x = c; }
  void SetYConnection(const boost::signals2::connection& c) { m_y = c; }

private:
  boost::signals2::connection m_x;
  boost::signals2::connection m_y;
  boost::shared_ptr<Plot2D> m_plot;
  boost::shared_ptr<GLContext> m_context;
};

}  // namespace OvPlot
