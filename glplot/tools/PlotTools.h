/*
 * Defines handlers that by default decline each event, so a tool overrides just the ones it uses.
 * The mark-area classes turn press, move and release into one rectangle and call virtual hooks
 * with the result, which the select and zoom classes fill in. A drag belongs to the plot it
 * started on, and moves or releases from another plot are declined. The 3D and 2D mark-area
 * classes are friends because deactivating one also cancels a drag in the other's shared instance.
 */
#pragma once
// Mouse and key tools of the plots: the two tool interfaces (3D and 2D), the
// mark-area tools that drag a rectangle, the select and zoom tools built on
// them. The plot views send every event through the tool control; a tool
// answering false hands the event back to the view.

#include "glplot/base/OvGeometry.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <string>
#include <vector>

namespace OvPlot {

// Declarations suffice here because these types are used only through pointers, references and
// shared_ptr; a source file that calls into them needs their headers.
class GLContext;
class Plot2D;
class Plot3D;
struct OvMouseEvent;
struct OvWheelEvent;
struct OvKeyEvent;

using Plot3DPtr = boost::shared_ptr<Plot3D>;
using Plot2DPtr = boost::shared_ptr<Plot2D>;

// Plots are passed as shared_ptr by value, so a plot stays alive for the length of the call even
// if the handler drops the tool's own reference.
class PlotTool {
public:
  virtual ~PlotTool() = default;
  virtual void ActivateTool() {}
  virtual void DeactivateTool() {}
  virtual bool MouseDoubleClickEvent(Plot3DPtr, OvMouseEvent*) { return false; }
  virtual bool MouseLeaveEvent() { return false; }
  virtual bool MousePressEvent(Plot3DPtr, OvMouseEvent*) { return false; }
  virtual bool MouseReleaseEvent(Plot3DPtr, OvMouseEvent*) { return false; }
  virtual bool WheelEvent(Plot3DPtr, OvWheelEvent*) { return false; }
  virtual bool MouseMoveEvent(Plot3DPtr, OvMouseEvent*) { return false; }
  virtual bool KeyPressEvent(Plot3DPtr, OvKeyEvent*) { return false; }
  virtual bool SetCursor(Plot3DPtr, const OvPoint&) { return false; }
};

// Differs from the 3D interface in more than the plot type: leaving passes the plot, and there are
// hover and tooltip handlers.
class Plot2DTool {
public:
  virtual ~Plot2DTool() = default;
  virtual void ActivateTool() {}
  virtual void DeactivateTool() {}
  virtual bool MouseDoubleClickEvent(Plot2DPtr, OvMouseEvent*) { return false; }
  virtual bool MouseLeaveEvent(Plot2DPtr) { return false; }
  virtual bool MouseHoverEvent(Plot2DPtr, OvMouseEvent*) { return false; }
  virtual bool MousePressEvent(Plot2DPtr, OvMouseEvent*) { return false; }
  virtual bool MouseReleaseEvent(Plot2DPtr, OvMouseEvent*) { return false; }
  virtual bool WheelEvent(Plot2DPtr, OvWheelEvent*) { return false; }
  virtual bool MouseMoveEvent(Plot2DPtr, OvMouseEvent*) { return false; }
  virtual bool KeyPressEvent(Plot2DPtr, OvKeyEvent*) { return false; }
  virtual bool SetCursor(Plot2DPtr, const OvPoint&) { return false; }
  // True means that the string was filled in; the default leaves it alone.
  virtual bool TooltipNotify(Plot2DPtr, const OvPoint&, std::string&) { return false; }
};

// The window system's highlight colour as 0x00RRGGBB; 0xFFFFFFFF for none.
unsigned SelectionColor();

// drag_, plot_ and drawn_ belong together: a press sets all three and CancelDrag clears all three.
// Code that changes one must keep the others in step.
class MarkAreaPlotTool : public PlotTool {
public:
  MarkAreaPlotTool() = default;
  // Copies no drag: the new tool starts without plot, connection or positions. A generated copy
  // constructor is not possible, since a scoped_connection cannot be copied.
  MarkAreaPlotTool(const MarkAreaPlotTool& o) : PlotTool(o) {}
  static MarkAreaPlotTool& Instance();

  void ActivateTool() override;
  void DeactivateTool() override;
  bool MouseLeaveEvent() override;
  bool MousePressEvent(Plot3DPtr plot, OvMouseEvent* event) override;
  bool MouseReleaseEvent(Plot3DPtr plot, OvMouseEvent* event) override;
  bool MouseMoveEvent(Plot3DPtr plot, OvMouseEvent* event) override;
  bool KeyPressEvent(Plot3DPtr plot, OvKeyEvent* event) override;
  // Called from the plot's Drawn signal during a drag, so an override has to draw and must not ask
  // for a redraw that would emit it again.
  virtual void DrawSelectionArea();
  // Called on release while the drag is still on, so GetConnectedPlot is valid inside an override.
  virtual void ReleasedMarkedArea(const OvRectF&) {}

  bool IsDragMode() const { return drag_; }
  // Null outside a drag.
  Plot3DPtr GetConnectedPlot() const { return plot_; }
  void CancelDrag();

private:
  friend class MarkAreaPlot2DTool;
  // Cancels and goes no further; a call back to the other tool's DeactivateTool would never end.
  void DeactivateToolFrom2DTool() { CancelDrag(); }

  Plot3DPtr plot_;
  bool drag_ = false;
  OvPoint current_{0, 0};
  OvPoint start_{0, 0};
  boost::signals2::scoped_connection drawn_;
};

// Runs the same sequence as the 3D tool but needs no signal connection, because it draws its band
// itself at each move.
class MarkAreaPlot2DTool : public Plot2DTool {
public:
  // BlockMark limits both directions. XMark keeps the dragged x range over the full height of the
  // plot area, YMark the dragged y range over its full width.
  enum MarkMode { BlockMark = 0, XMark = 1, YMark = 2 };

  explicit MarkAreaPlot2DTool(MarkMode mode = BlockMark) : mode_(mode) {}
  static MarkAreaPlot2DTool& Instance();

  void ActivateTool() override;
  void DeactivateTool() override;
  bool MousePressEvent(Plot2DPtr plot, OvMouseEvent* event) override;
  bool MouseReleaseEvent(Plot2DPtr plot, OvMouseEvent* event) override;
  bool MouseMoveEvent(Plot2DPtr plot, OvMouseEvent* event) override;
  bool KeyPressEvent(Plot2DPtr plot, OvKeyEvent* event) override;
  using Plot2DTool::MouseLeaveEvent;
  // A second function beside the one that takes a plot, not an override of it. Without the using
  // line above, this declaration would hide the inherited one.
  virtual bool MouseLeaveEvent();
  virtual void DrawSelectionArea(GLContext& context);
  // The rectangle is already clipped to the plot area and shaped by the mark mode.
  virtual void ReleasedMarkedArea(Plot2DPtr, const OvRectF&, OvMouseEvent*) {}
  // Called in place of the area hook when the release is at the very pixel of the press.
  virtual void ReleasedMarkedPoint(Plot2DPtr, OvMouseEvent*) {}

  // Change the mode between drags, not during one: the band is erased by working out its rectangle
  // again, and that depends on the mode.
  void SetMarkMode(MarkMode m) { mode_ = m; }
  MarkMode GetMarkMode() const { return mode_; }
  bool IsDragMode() const { return drag_; }
  Plot2DPtr GetConnectedPlot() const { return plot_; }
  void GetSelectionArea(GLContext& context, OvRectF& area) const;
  void CancelDrag();

private:
  friend class MarkAreaPlotTool;
  void DeactivateToolFrom3DTool() { CancelDrag(); }

  Plot2DPtr plot_;
  bool drag_ = false;
  OvPoint current_{0, 0};
  OvPoint start_{0, 0};
  MarkMode mode_;
};

// Takes no part in any event: all handlers are the inherited ones that answer false, which leaves
// the mouse to the view.
class SelectTool : public PlotTool {
public:
  static SelectTool& Instance();
};

class Select2DTool : public MarkAreaPlot2DTool {
public:
  explicit Select2DTool(MarkMode mode) : MarkAreaPlot2DTool(mode) {}
  static Select2DTool& Instance();
  static Select2DTool& MarkXInstance();
  static Select2DTool& MarkYInstance();

  bool MouseDoubleClickEvent(Plot2DPtr plot, OvMouseEvent* event) override;
  void ReleasedMarkedArea(Plot2DPtr plot, const OvRectF& area, OvMouseEvent* event) override;
  void ReleasedMarkedPoint(Plot2DPtr plot, OvMouseEvent* event) override;
};

class ZoomTool : public MarkAreaPlotTool {
public:
  static ZoomTool& Instance();
  bool MouseDoubleClickEvent(Plot3DPtr plot, OvMouseEvent* event) override;
  bool MouseReleaseEvent(Plot3DPtr plot, OvMouseEvent* event) override;
  bool WheelEvent(Plot3DPtr plot, OvWheelEvent* event) override;
  bool SetCursor(Plot3DPtr plot, const OvPoint& point) override;
  // Rectangles under one pixel wide or high are ignored: a pick region of
  // no size would report every symbol.
  void ReleasedMarkedArea(const OvRectF& rect) override;
  // Receives the points picked inside the dragged rectangle and zooms to the box around them.
  void OnMarkedValuesUpdated(const std::vector<unsigned>& indices);

private:
  // delta counts wheel notches, positive to zoom in.
  void ZoomDelta(Plot3DPtr plot, const OvPoint& point, float delta);
  // Filled at the first SetCursor and kept. The untyped pointer keeps the Windows headers out of
  // this one.
  void* cursor_ = nullptr;
};

class Zoom2DTool : public MarkAreaPlot2DTool {
public:
  explicit Zoom2DTool(MarkMode mode = BlockMark) : MarkAreaPlot2DTool(mode) {}
  static Zoom2DTool& Instance();
  bool MouseDoubleClickEvent(Plot2DPtr plot, OvMouseEvent* event) override;
  bool MouseReleaseEvent(Plot2DPtr plot, OvMouseEvent* event) override;
  bool WheelEvent(Plot2DPtr plot, OvWheelEvent* event) override;
  bool SetCursor(Plot2DPtr plot, const OvPoint& point) override;
  void ReleasedMarkedArea(Plot2DPtr plot, const OvRectF& area, OvMouseEvent* event) override;

protected:
  // The hook that sets the three 2D zoom tools apart for wheel and double click: those handlers
  // are inherited, and an override just chooses the dimensions.
  virtual void ZoomDelta(Plot2DPtr plot, const OvPointF& point, float delta);
  // Which dimensions a step zooms.
  void ZoomDimensions(Plot2DPtr plot, const OvPointF& point, float delta, bool x, bool y);
  bool SetCursorResource(int id);
  void* cursor_ = nullptr;
};

class ZoomX2DTool : public Zoom2DTool {
public:
  static ZoomX2DTool& Instance();
  bool SetCursor(Plot2DPtr plot, const OvPoint& point) override;
  void ReleasedMarkedArea(Plot2DPtr plot, const OvRectF& area, OvMouseEvent* event) override;

protected:
  // Protected, so that outside code gets the tool through Instance(). XMark makes the band a
  // full-height strip, matching a zoom that changes x alone.
  ZoomX2DTool() : Zoom2DTool(XMark) {}
  void ZoomDelta(Plot2DPtr plot, const OvPointF& point, float delta) override;
};

class ZoomY2DTool : public Zoom2DTool {
public:
  static ZoomY2DTool& Instance();
  bool SetCursor(Plot2DPtr plot, const OvPoint& point) override;
  void ReleasedMarkedArea(Plot2DPtr plot, const OvRectF& area, OvMouseEvent* event) override;

protected:
  // YMark gives a full-width strip, matching a zoom that changes y alone.
  ZoomY2DTool() : Zoom2DTool(YMark) {}
  void ZoomDelta(Plot2DPtr plot, const OvPointF& point, float delta) override;
};

}  // namespace OvPlot
