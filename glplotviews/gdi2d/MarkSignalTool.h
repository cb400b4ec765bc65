#pragma once
// Mouse tools of the 2D plots that the GDI+ 2D view offers beside the
// engine's own: a horizontal line that follows the mouse across the plot
// area and reports where it was dragged and released (MarkSignalTool), and
// a cross-hair with a tip of the data coordinates under the mouse
// (ScreenReaderTool, which still marks as the select tool does). Each
// exists once per process.
#include <memory>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include "glplot/base/OvGeometry.h"
#include "glplot/tools/PlotTools.h"

namespace OvPlot {

class GLMarker;

class MarkSignalTool : public Plot2DTool {
public:
  static MarkSignalTool& Instance();

  // Each move with the left button held inside the plot area: the line's
  // two ends.
  boost::signals2::signal<void(const OvPointF& left, const OvPointF& right)> LineDragged;
  // The left release on the followed plot: the press point and the point
  // of the last move.
  boost::signals2::signal<void(const OvPointF& pressed, const OvPointF& released)> LineReleased;

  bool MousePressEvent(Plot2DPtr plot, OvMouseEvent* event) override;
  bool MouseReleaseEvent(Plot2DPtr plot, OvMouseEvent* event) override;
  bool MouseMoveEvent(Plot2DPtr plot, OvMouseEvent* event) override;
  using Plot2DTool::MouseLeaveEvent;
  // The mouse left the view: the line goes and no plot is followed.
  virtual bool MouseLeaveEvent();

  bool IsFollowing() const { return static_cast<bool>(m_plot); }
  bool IsPressed() const { return m_pressed; }
  bool IsLineHidden() const { return m_lineHidden; }

protected:
  MarkSignalTool();

private:
  void Connect(Plot2DPtr plot);
  void ClearConnected();
  void OnRedrawn() { m_lineHidden = true; }
  void DrawSelectionLine(const OvRectF& area, bool report);

  Plot2DPtr m_plot;
  OvPoint m_press{0, 0};
  OvPoint m_current{0, 0};
  bool m_pressed = false;
  boost::signals2::scoped_connection m_drawn;
  bool m_lineHidden = true;
};

class ScreenReaderTool : public Select2DTool {
public:
  static ScreenReaderTool& Instance();
  ~ScreenReaderTool() override;

  bool MouseLeaveEvent(Plot2DPtr plot) override;
  bool MouseMoveEvent(Plot2DPtr plot, OvMouseEvent* event) override;
  bool SetCursor(Plot2DPtr plot, const OvPoint& point) override;

  // The point of the last move (negative: none).
  const OvPointF& GetLastPoint() const { return m_last; }
  // The tip's text for data coordinates (x, y) of plot.
  static std::string TipText(const Plot2D& plot, float x, float y);

protected:
  ScreenReaderTool();

private:
  void DrawCrossHair(Plot2D& plot, const OvRectF& area, const OvPointF& point);

  OvPointF m_last{-1.0f, -1.0f};
  void* m_cursor = nullptr;
  std::unique_ptr<GLMarker> m_crossHair;
};

}  // namespace OvPlot
